#pragma once
// A farm ready for collections: the schema, companies 1 and 7, their workers
// with iButtons (one dismissed), orders 12 and 44, and a time-attendance
// database of the collector's own.

#include "collection/ColetaTerminal.h"
#include "data/sql/SqlScripts.h"

#include "TestDatabase.h"
#include "TimeAttendanceTestDatabase.h"

#include <memory>

namespace drav::test {

// One line of the collected file: " " + yyyyMMddhhmmss + 10 blanks + type + value.
inline QString linhaColetada(const char *quando, char tipo, const char *valor) {
    return QStringLiteral(" %1          %2%3").arg(QLatin1String(quando), QChar(tipo), QLatin1String(valor));
}

// A line of a productivity file: " " + yyyyMMdd + "hh:mm:ss" + 7 blanks +
// iButton + " " + order (11) + " " + quantity (11).
inline QString linhaProdutividade(const char *data, const char *hora, const char *memoria, int ordem,
                                  int qtd) {
    return QStringLiteral(" %1%2       %3 %4 %5")
        .arg(QLatin1String(data), QLatin1String(hora), QLatin1String(memoria))
        .arg(ordem, 11, 10, QLatin1Char('0'))
        .arg(qtd, 11, 10, QLatin1Char('0'));
}

// A line of a certificate file: " " + yyyyMMddhhmm + 6 blanks + ddMMyyyy of
// the certificate + iButton.
inline QString linhaAtestado(const char *lancamento, const char *atestado, const char *memoria) {
    return QStringLiteral(" %1      %2%3")
        .arg(QLatin1String(lancamento), QLatin1String(atestado), QLatin1String(memoria));
}

// Companies 1 and 7 with their workers (PEDRO dismissed) and orders 12 and 44
// of company 1, on a database that has the schema.
inline void semeiaFazenda(db::Connection &conn) {
    conn.executeScript(QStringLiteral(
        "SET FOREIGN_KEY_CHECKS = 0;"
        "INSERT INTO tbempresa (idempresa, nome) VALUES (1, 'FAZENDA UM'), (7, 'FAZENDA SETE');"
        "INSERT INTO tbturma (idturma, nome, idempresa) VALUES (0, 'MENSALISTA', 1), (0, 'MENSALISTA', 7);"
        "INSERT INTO tbcolaborador (idcolaborador, nome, idempresa, idturma, memoria, demitido) VALUES "
        "(10, 'JOSE', 1, 0, 'A1B2C', 'N'), (11, 'MARIA', 1, 0, 'C0FFE', 'N'), "
        "(12, 'PEDRO', 1, 0, '0B77E', 'S'), (70, 'ANA', 7, 0, '7A7A7', 'N');"
        "INSERT INTO tbordem (idordem, idempresa, idsafra, precounit, status) VALUES "
        "(12, 1, 2024, 1.5, 'A'), (44, 1, 2024, 2, 'A');"
        "SET FOREIGN_KEY_CHECKS = 1;"));
}

class ColetaTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        conn().executeScript(data::schemaScript());
        semeiaFazenda(conn());
        ponto = std::make_unique<TimeAttendanceTestDatabase>(data::TimeAttendanceDatabase::Collector);
        principal = database->openConnection();
        opcoes.empresa = 1;
        opcoes.safra = 2024;
        opcoes.ponto = ponto->params();
    }
    void TearDown() override {
        principal.reset();
        ponto.reset();
        DbTest::TearDown();
    }

    coleta::ResultadoColeta coleta(const QStringList &linhas) {
        return coleta::gravaColeta(*principal, linhas, opcoes);
    }
    qint64 conta(const QString &sql) { return conn().query(sql).integer(0, 0); }
    qint64 contaPonto(const QString &sql) { return ponto->connection().query(sql).integer(0, 0); }
    // The stored productions, by worker, are `linhas`, the first one JOSE's
    // of the day's fixture: order 12, 5 units on 06/05/2024 at 06:05:12,
    // status "A", harvest 2024, company 1 for the entry and for the worker.
    void confereProducaoDoJose(int linhas) {
        const db::Result p = conn().query(QStringLiteral("select idordem, idcolaborador, qtdunit, data, hora, "
                                                         "status, idsafra, idempresa, idempresacolaborador "
                                                         "from tbproducao order by idcolaborador"));
        ASSERT_EQ(p.rowCount(), linhas);
        EXPECT_EQ(p.integer(0, 0), 12);
        EXPECT_EQ(p.integer(0, 1), 10);
        EXPECT_EQ(p.real(0, 2), 5.0);
        EXPECT_EQ(p.date(0, 3), QDate(2024, 5, 6));
        EXPECT_EQ(p.text(0, 4), QStringLiteral("06:05:12"));
        EXPECT_EQ(p.text(0, 5), QStringLiteral("A"));
        EXPECT_EQ(p.integer(0, 6), 2024);
        EXPECT_EQ(p.integer(0, 7), 1);
        EXPECT_EQ(p.integer(0, 8), 1);
    }

    std::unique_ptr<TimeAttendanceTestDatabase> ponto;
    std::unique_ptr<db::Connection> principal; // the program's connection
    coleta::OpcoesColeta opcoes;
};

} // namespace drav::test
