// gera-fazenda-demo: writes the demo farm into the database of a settings
// file (created beforehand with dravtolvera-lote cria-banco).

#include "FazendaDemo.h"

#include "data/CifraSenha.h"
#include "data/ConfiguracaoBanco.h"
#include "platform/db/DbError.h"
#include "platform/ini/IniFile.h"
#include "utilities/ContaMysql.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// Writes one line to standard error; every message of this tool goes through here.
void diz(const QString &texto) {
    std::fprintf(stderr, "%s\n", qPrintable(texto));
}

// Builds the parameters for the main database from the settings. The stored password goes through
// DecifraSenha before use.
drav::db::ConnectParams principal(const ConfiguracaoBanco &c) {
    return {.host = c.ServidorBanco,
            .port = c.PortaBanco,
            .user = c.UsuarioBanco,
            .password = DecifraSenha(c.SenhaBanco),
            .database = c.NomeBanco};
}

// Today's records of the terminal, when asked for.
int gravaColetor(const QCommandLineParser &opcoes, const drav::demo::Escala &escala) {
    // Returns 0 when the option is absent, so main can call this as its last step and use the
    // result as the exit code.
    if (!opcoes.isSet(QStringLiteral("coletor")))
        return 0;
    QFile arquivo(opcoes.value(QStringLiteral("coletor")));
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        diz(QStringLiteral("Não foi possível gravar %1").arg(arquivo.fileName()));
        return 1;
    }
    // The terminal day is always generated for today's date.
    const QStringList linhas = drav::demo::diaDoColetor(escala, QDate::currentDate());
    // Every line ends with CR LF, the last one included. The text is written as Latin-1.
    arquivo.write((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    return arquivo.flush() ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(
        QStringLiteral("Gera uma fazenda de demonstração no banco do arquivo de configuração."));
    opcoes.addHelpOption();
    opcoes.addOptions(
        {{QStringLiteral("ini"), QStringLiteral("arquivo de configuração (BdMysql.ini)"),
          QStringLiteral("ARQUIVO")},
         {QStringLiteral("producao"), QStringLiteral("linhas de produção (padrão 20000)"),
          QStringLiteral("N"), QStringLiteral("20000")},
         {QStringLiteral("colaboradores"),
          QStringLiteral("colaboradores da primeira empresa (padrão: conforme a produção)"),
          QStringLiteral("N")},
         {QStringLiteral("safra"), QStringLiteral("ano da safra (padrão 2024)"), QStringLiteral("ANO"),
          QStringLiteral("2024")},
         {QStringLiteral("ponto"), QStringLiteral("banco de funcionários do ponto a preencher (ex.: emp001)"),
          QStringLiteral("BANCO")},
         {QStringLiteral("coletor"), QStringLiteral("grava um dia de registros do coletor neste arquivo"),
          QStringLiteral("ARQUIVO")},
         {QStringLiteral("somente-coletor"),
          QStringLiteral("só grava o arquivo do coletor, sem tocar no banco")}});
    opcoes.process(app);

    drav::demo::Escala escala;
    bool ok = true;
    // --producao has the default "20000", so value() returns a number even when the option is
    // unset; ok is false only for text that is not an integer.
    escala.producao = opcoes.value(QStringLiteral("producao")).toLongLong(&ok);
    // The lambda lets okSafra be const while still parsing into escala.safra.
    const bool okSafra = [&] {
        bool b = false;
        escala.safra = opcoes.value(QStringLiteral("safra")).toInt(&b);
        return b;
    }();
    // Zero production rows are accepted; negative counts are refused.
    if (!ok || escala.producao < 0 || !okSafra) {
        diz(QStringLiteral("--producao e --safra pedem números inteiros."));
        return 1;
    }
    // About 120 working days a season: enough workers to hold the production in one.
    escala.colaboradores = opcoes.isSet(QStringLiteral("colaboradores"))
                               ? opcoes.value(QStringLiteral("colaboradores")).toInt()
                               : int(std::max<qint64>(240, escala.producao / 110));
    // A non-numeric --colaboradores gives toInt 0, which is refused here, as is a negative value.
    // The default never reaches this check: 30000 rows give 30000 / 110 = 272 workers, and below
    // 26400 rows the floor of 240 applies.
    if (escala.colaboradores <= 0) {
        diz(QStringLiteral("--colaboradores pede um número inteiro positivo."));
        return 1;
    }
    // Returns before the settings file is checked, so this mode needs no settings file and no
    // database.
    if (opcoes.isSet(QStringLiteral("somente-coletor")))
        return gravaColetor(opcoes, escala);
    const QString ini = opcoes.value(QStringLiteral("ini"));
    // --ini has no default, so it is empty when omitted.
    if (ini.isEmpty() || !QFileInfo(ini).isFile()) {
        diz(QStringLiteral("Informe o arquivo de configuração com --ini."));
        return 1;
    }
    const ConfiguracaoBanco config = ConfiguracaoBanco::ler(drav::IniFile(ini));
    // One handler covers the farm, the users and the time-attendance employees, in that order. A
    // failure at any step exits with 2 and skips the steps after it, including the collector file.
    try {
        QElapsedTimer relogio;
        relogio.start();
        drav::db::Connection conexao;
        conexao.connect(principal(config));
        const drav::demo::Resumo r = drav::demo::geraFazenda(conexao, escala);
        // The time shown covers connecting and writing the farm only, to one decimal place: 12345
        // ms prints as 12.3 s.
        diz(QStringLiteral(
                "Fazenda de demonstração: %1 colaboradores, %2 ordens, %3 produções, %4 atestados, "
                "%5 lançamentos em %6 s.")
                .arg(r.colaboradores)
                .arg(r.ordens)
                .arg(r.producoes)
                .arg(r.atestados)
                .arg(r.lancamentos)
                .arg(double(relogio.elapsed()) / 1000.0, 0, 'f', 1));
        // Returns an empty list when every user already exists, and then nothing is printed.
        const QStringList usuarios = drav::demo::geraUsuarios(principal(config));
        if (!usuarios.isEmpty())
            diz(QStringLiteral("Usuários de demonstração, com suas contas no servidor: %1.")
                    .arg(usuarios.join(QStringLiteral(", "))));
        if (opcoes.isSet(QStringLiteral("ponto"))) {
            // Server, port and account come from the Dravolta fields of the same settings file,
            // while the database name comes from the option. A port that is not numeric becomes 0.
            drav::db::ConnectParams ponto{.host = config.ServidorDravolta,
                                          .port = config.PortaDravolta.toInt(),
                                          .user = config.UsuarioDravolta,
                                          .password = config.SenhaDravolta,
                                          .database = opcoes.value(QStringLiteral("ponto"))};
            drav::db::Connection conexaoPonto;
            conexaoPonto.connect(ponto);
            drav::demo::geraFuncionariosPonto(conexaoPonto, escala);
        }
    } catch (const drav::db::DbError &e) {
        // Exit code 2 marks a failure after the options were accepted; bad options exit with 1.
        diz(QStringLiteral("Falha no banco de dados: %1").arg(e.message()));
        return 2;
    } catch (const drav::utilitarios::ErroConta &e) {
        diz(QStringLiteral("Falha ao criar as contas dos usuários: %1").arg(e.mensagemServidor()));
        return 2;
    } catch (const std::runtime_error &e) {
        // Other runtime errors, such as a login the server refuses, are printed as their text.
        diz(QString::fromUtf8(e.what()));
        return 2;
    }
    // The collector file is written only after all database work succeeded.
    return gravaColetor(opcoes, escala);
}
