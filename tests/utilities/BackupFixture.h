#pragma once
// What the backup tests share: a program folder of the test's own, a
// stand-in dump tool that records how it was run, and loading a dump back
// with the server's own client, as the README tells the user to.

#include "utilities/BackupBanco.h"

#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace drav::test {

inline QByteArray conteudo(const QString &caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whether `arquivo` ends as a complete dump does.
inline bool dumpCompleto(const QString &arquivo) {
    return conteudo(arquivo).trimmed().split('\n').last().startsWith("-- Dump completed");
}

// A small table to dump: tbusuario with one user, 'ANA DA SILVA'.
inline void criaUsuarios(db::Connection &conexao) {
    conexao.execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS tbusuario (IDUSUARIO varchar(10), SENHA varchar(40), "
                       "nomeusuario varchar(40)) DEFAULT CHARSET=latin1"));
    conexao.execute(QStringLiteral("INSERT INTO tbusuario VALUES ('ANA', 'X', 'ANA DA SILVA')"));
}

inline void escreve(const QString &caminho, const QByteArray &texto) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    f.write(texto);
}

// What the stand-in tool does after recording its run.
enum class Substituta {
    Completa, // writes a short dump that ends as a complete one does, exit 0
    Falha,    // writes half a dump, an error on standard error, exit 2
    Cortada,  // writes half a dump, exit 0
};

// A stand-in "mariadb-dump" in `pasta`: it writes into `registro` its
// arguments (one a line), a copy of its option file, that file's mode and
// path, and its environment.
inline void instalaSubstituta(const QString &pasta, const QString &registro, Substituta comportamento) {
    QByteArray fim;
    switch (comportamento) {
    case Substituta::Completa:
        fim = "printf -- '-- stand-in\\nCREATE DATABASE x;\\n-- Dump completed on 2024-03-15 17:42:00\\n'\n"
              "exit 0\n";
        break;
    case Substituta::Falha:
        fim = "printf -- '-- stand-in\\nINSERT INTO t VALUES (1'\n"
              "echo \"mariadb-dump: Got error: 1045: Access denied for user 'x'@'localhost'\" >&2\n"
              "exit 2\n";
        break;
    case Substituta::Cortada:
        fim = "printf -- '-- stand-in\\nINSERT INTO t VALUES (1'\nexit 0\n";
        break;
    }
    const QString script = QDir(pasta).filePath(QStringLiteral("mariadb-dump"));
    escreve(script, "#!/bin/sh\n"
                    "R='" +
                        registro.toUtf8() +
                        "'\n"
                        "opcoes=\"${1#--defaults-file=}\"\n"
                        "printf '%s\\n' \"$@\" > \"$R/argumentos\"\n"
                        "cp \"$opcoes\" \"$R/opcoes\"\n"
                        "stat -c %a \"$opcoes\" > \"$R/modo\"\n"
                        "printf '%s' \"$opcoes\" > \"$R/caminho\"\n"
                        "env > \"$R/ambiente\"\n" +
                        fim);
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Runs the server's client on `arquivo` (as `mariadb ... < arquivo`) with the
// credentials of `conexao` in a private option file; its exit status.
inline int carregaDump(const db::ConnectParams &conexao, const QString &arquivo, QString *erro = nullptr) {
    QTemporaryFile opcoes;
    if (!opcoes.open())
        return -1;
    opcoes.write(utilitarios::BackupBanco::opcoes(conexao).toUtf8());
    opcoes.close();
    QProcess cliente;
    cliente.setStandardInputFile(arquivo);
    cliente.start(QStringLiteral("mariadb"), {QStringLiteral("--defaults-file=") + opcoes.fileName()});
    cliente.waitForFinished(-1);
    if (erro)
        *erro = QString::fromLocal8Bit(cliente.readAllStandardError());
    return cliente.exitStatus() == QProcess::NormalExit ? cliente.exitCode() : -1;
}

} // namespace drav::test
