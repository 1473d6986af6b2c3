#pragma once
// Running dravtolvera-lote in the test's process: a settings file in a
// program folder of the test's own, pointing at the test's databases.

#include "batch/Lote.h"
#include "data/ConfiguracaoBanco.h"
#include "platform/ini/IniFile.h"

#include "TestDatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

namespace drav::test {

struct Execucao {
    int saida = -1;
    QString resumo;
    QString mensagens;
};

// What the run printed, for a failing expectation.
inline std::string texto(const Execucao &e) {
    return ("saida " + QString::number(e.saida) + "\nresumo: " + e.resumo + "\nmensagens: " + e.mensagens)
        .toStdString();
}

// Writes BdMysql.ini into `pasta`: the main database `banco` on the test
// server (with `senha` when given) and the time-attendance server.
inline QString gravaIni(const QString &pasta, const QString &banco, const QString &senha = {}) {
    const db::ConnectParams p = serverParams();
    const QString caminho = QDir(pasta).filePath(QStringLiteral("BdMysql.ini"));
    IniFile ini(caminho);
    gravaBdados(ini, {p.host, banco, p.user, senha.isEmpty() ? p.password : senha, QString::number(p.port)},
                p.port);
    ini.writeString(QStringLiteral("DRAVOLTA"), QStringLiteral("Host"), p.host);
    ini.writeString(QStringLiteral("DRAVOLTA"), QStringLiteral("User"), p.user);
    ini.writeString(QStringLiteral("DRAVOLTA"), QStringLiteral("Password"), p.password);
    ini.writeString(QStringLiteral("DRAVOLTA"), QStringLiteral("Port"), QString::number(p.port));
    return caminho;
}

inline Execucao executaLote(const QStringList &argumentos, const lote::Ambiente &ambiente) {
    Execucao e;
    QTextStream resumo(&e.resumo);
    QTextStream mensagens(&e.mensagens);
    e.saida = lote::executa(argumentos, ambiente, resumo, mensagens);
    resumo.flush();
    mensagens.flush();
    return e;
}

// The files a folder holds, settings file aside.
inline QStringList arquivosGerados(const QString &pasta) {
    QStringList nomes = QDir(pasta).entryList(QDir::Files);
    nomes.removeAll(QStringLiteral("BdMysql.ini"));
    return nomes;
}

} // namespace drav::test
