#include "utilities/BackupBanco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace drav::utilitarios {

namespace {

// The last line of a complete dump starts with this.
constexpr char kFimDoDump[] = "-- Dump completed";

// The tool's own text, kept short enough for a message box.
QString textoDaFerramenta(const QByteArray &saida) {
    QString texto = QString::fromLocal8Bit(saida).trimmed();
    constexpr int kLimite = 2000;
    if (texto.size() > kLimite)
        texto = texto.left(kLimite) + QStringLiteral("…");
    return texto;
}

// A value of an option file: in double quotes, with the escapes the tools
// read back (so "#" is no comment, and quotes, backslashes and blanks stay).
QString valorOpcao(const QString &valor) {
    QString v;
    v.reserve(valor.size() + 2);
    v += u'"';
    for (const QChar c : valor) {
        switch (c.unicode()) {
        case u'\\':
            v += QStringLiteral("\\\\");
            break;
        case u'"':
            v += QStringLiteral("\\\"");
            break;
        case u'\'':
            v += QStringLiteral("\\'");
            break;
        case u'\n':
            v += QStringLiteral("\\n");
            break;
        case u'\r':
            v += QStringLiteral("\\r");
            break;
        case u'\t':
            v += QStringLiteral("\\t");
            break;
        default:
            v += c;
        }
    }
    v += u'"';
    return v;
}

bool dumpCompleto(const QString &arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 fim = f.size();
    f.seek(std::max<qint64>(0, fim - 512));
    const QByteArray cauda = f.readAll().trimmed();
    const qsizetype quebra = cauda.lastIndexOf('\n');
    return cauda.mid(quebra + 1).startsWith(kFimDoDump);
}

// The tool sees only its option file: no server or password from the
// environment of whoever started the program.
QProcessEnvironment ambienteDaFerramenta() {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char *nome : {"MYSQL_PWD", "MYSQL_HOST", "MYSQL_TCP_PORT", "MYSQL_UNIX_PORT"})
        ambiente.remove(QString::fromLatin1(nome));
    return ambiente;
}

} // namespace

ErroBackup::ErroBackup(Causa causa, const QString &detalhe)
    : std::runtime_error(detalhe.toStdString()), causa_(causa), detalhe_(detalhe) {}

QString ErroBackup::mensagem() const {
    return QStringLiteral("Falha no backup!\r\r") + detalhe_;
}

BackupBanco::BackupBanco(db::ConnectParams conexao, QString pastaPrograma)
    : conexao_(std::move(conexao)), pastaPrograma_(std::move(pastaPrograma)) {}

QString BackupBanco::nomeArquivo(const QString &banco, const QDateTime &quando) {
    QString nome = banco;
    for (QChar &c : nome)
        if (c.unicode() < 32 || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    return nome + u'_' + quando.toString(QStringLiteral("yyMMddHHmm")) + QStringLiteral(".txt");
}

std::optional<QString> BackupBanco::pastaBackup(const QString &pastaPrograma) {
    const QString pasta = pastaPrograma + QStringLiteral("Backup");
    if (!QDir().mkpath(pasta) || !QFileInfo(pasta).isDir())
        return std::nullopt;
    return pasta + u'/';
}

QString BackupBanco::ferramenta(const QString &pastaPrograma) {
    const QStringList nomes{QStringLiteral("mariadb-dump"), QStringLiteral("mysqldump")};
    for (const QString &nome : nomes) {
        const QString aqui = QStandardPaths::findExecutable(nome, {pastaPrograma});
        if (!aqui.isEmpty())
            return aqui;
    }
    for (const QString &nome : nomes) {
        const QString noCaminho = QStandardPaths::findExecutable(nome);
        if (!noCaminho.isEmpty())
            return noCaminho;
    }
    return {};
}

QString BackupBanco::opcoes(const db::ConnectParams &c) {
    // The same server the program's connection reaches: "localhost" (or no
    // host) is the local socket, unless a port is given, which means TCP on
    // this machine; port 0 or 3306 is the default port.
    const bool local =
        c.host.isEmpty() || c.host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0;
    const int porta = (c.port == 0 || c.port == 3306) ? 0 : c.port;
    QString texto = QStringLiteral("[client]\n");
    if (local && porta == 0) {
        texto += QStringLiteral("host=localhost\n");
    } else {
        texto += QStringLiteral("host=%1\n").arg(valorOpcao(local ? QStringLiteral("127.0.0.1") : c.host));
        if (porta != 0)
            texto += QStringLiteral("port=%1\n").arg(porta);
        texto += QStringLiteral("protocol=TCP\n");
    }
    texto += QStringLiteral("user=%1\n").arg(valorOpcao(c.user));
    texto += QStringLiteral("password=%1\n").arg(valorOpcao(c.password));
    return texto;
}

QStringList BackupBanco::argumentos(const QString &banco) {
    // -B: the dump creates and selects its database; -c: every INSERT names
    // its columns. One consistent snapshot and no table locks, so the other
    // offices go on writing (and a cluster node, which has no table locks,
    // can be dumped). "--" ends the options: a name may start with "-".
    return {QStringLiteral("-B"),
            QStringLiteral("-c"),
            QStringLiteral("--single-transaction"),
            QStringLiteral("--skip-lock-tables"),
            QStringLiteral("--no-tablespaces"),
            QStringLiteral("--"),
            banco};
}

void BackupBanco::confere() const {
    db::Connection conexao;
    conexao.connect(conexao_);
}

void BackupBanco::grava(const QString &destino) const {
    using Causa = ErroBackup::Causa;
    const QString programa = ferramenta(pastaPrograma_);
    if (programa.isEmpty())
        throw ErroBackup(Causa::Ferramenta,
                         QStringLiteral("O programa de backup (mariadb-dump ou mysqldump) não foi encontrado "
                                        "na pasta do programa nem no caminho de busca (PATH)."));

    const QFileInfo alvo(destino);
    const QString pasta = alvo.absolutePath();
    QTemporaryFile parcial(QDir(pasta).filePath(u'.' + alvo.fileName() + QStringLiteral(".XXXXXX")));
    if (!parcial.open())
        throw ErroBackup(Causa::Pasta, QStringLiteral("Não foi possível gravar na pasta %1: %2")
                                           .arg(QDir::toNativeSeparators(pasta), parcial.errorString()));
    parcial.close();

    QTemporaryFile arquivoOpcoes(QDir::temp().filePath(QStringLiteral("dravtolvera-XXXXXX.cnf")));
    if (!arquivoOpcoes.open())
        throw ErroBackup(Causa::Ferramenta, QStringLiteral("Não foi possível criar o arquivo de opções: %1")
                                                .arg(arquivoOpcoes.errorString()));
    arquivoOpcoes.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    arquivoOpcoes.write(opcoes(conexao_).toUtf8());
    arquivoOpcoes.close();

    QProcess processo;
    processo.setProgram(programa);
    // The option file first: --defaults-file reads only ours, so no option
    // file of the user's can point the tool at another server.
    processo.setArguments(QStringList{QStringLiteral("--defaults-file=") + arquivoOpcoes.fileName()} +
                          argumentos(conexao_.database));
    processo.setProcessEnvironment(ambienteDaFerramenta());
    processo.setStandardInputFile(QProcess::nullDevice());
    processo.setStandardOutputFile(parcial.fileName(), QIODevice::Truncate);
    processo.start();
    if (!processo.waitForStarted(-1))
        throw ErroBackup(Causa::Ferramenta,
                         QStringLiteral("Não foi possível executar %1: %2")
                             .arg(QDir::toNativeSeparators(programa), processo.errorString()));
    processo.waitForFinished(-1);
    const QString texto = textoDaFerramenta(processo.readAllStandardError());

    if (processo.exitStatus() != QProcess::NormalExit)
        throw ErroBackup(Causa::Dump, texto.isEmpty()
                                          ? QStringLiteral("O programa de backup terminou de forma "
                                                           "anormal.")
                                          : texto);
    if (processo.exitCode() != 0)
        throw ErroBackup(Causa::Dump, texto.isEmpty() ? QStringLiteral("O programa de backup terminou com o "
                                                                       "código %1.")
                                                            .arg(processo.exitCode())
                                                      : texto);
    if (!dumpCompleto(parcial.fileName()))
        throw ErroBackup(Causa::Dump,
                         QStringLiteral("O arquivo gerado está incompleto (não termina com \"%1\").")
                                 .arg(QLatin1String(kFimDoDump)) +
                             (texto.isEmpty() ? QString() : QStringLiteral("\r") + texto));

    // rename() puts the new file in place of an earlier one at once: there
    // is never a moment without either.
    if (std::rename(QFile::encodeName(parcial.fileName()).constData(),
                    QFile::encodeName(destino).constData()) != 0)
        throw ErroBackup(Causa::Pasta, QStringLiteral("Não foi possível gravar %1: %2")
                                           .arg(QDir::toNativeSeparators(destino),
                                                QString::fromLocal8Bit(std::strerror(errno))));
    parcial.setAutoRemove(false);
}

} // namespace drav::utilitarios
