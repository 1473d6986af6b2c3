// The analytic payment summary (one line per production) and the gross
// total per worker over a farm of DRAV_BENCH_ROWS productions (1,000,000 by
// default: 500 workers, 200 orders, half a year), each laid out to a page
// model on a fresh report form, against its bare report query fetched with
// the connector (Connection::query + a loop reading every column). Prints
// both times and the ratio per report; the target is at most 1.3.
// The server comes from DRAV_TEST_HOST/PORT/USER/PASSWORD; the rows go into a
// database of the benchmark's own, dropped at the end.

#include "data/TdmDados.h"
#include "data/sql/SqlScripts.h"
#include "platform/db/Connection.h"
#include "platform/report/LayoutMemory.h"
#include "reports/CatalogoRelatorios.h"
#include "reports/ResumoPagamento.h"

#include "../support/BenchDados.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

using drav::db::Connection;

namespace {

using drav::bench::millis;

// Both settings fall back to their defaults when the variable is unset.
const int kRows =
    qEnvironmentVariableIsSet("DRAV_BENCH_ROWS") ? qEnvironmentVariableIntValue("DRAV_BENCH_ROWS") : 1000000;
const int kRounds =
    qEnvironmentVariableIsSet("DRAV_BENCH_ROUNDS") ? qEnvironmentVariableIntValue("DRAV_BENCH_ROUNDS") : 3;
const QString kDatabase = QStringLiteral("drav_bench_payment");

// The reference rows go in while foreign key checks are off, and the checks are on again for the
// productions. Each production's fields come from seq. For seq 50: order 51, worker 51, qtdunit
// 5.0, date 2009-02-20, status 'F' (every 50th row); all other rows get 'A'. Order prices run from
// 1.00 to 2.50 in steps of 0.25.
void createFarm(Connection &conn) {
    conn.executeScript(drav::data::schemaScript());
    conn.executeScript(QStringLiteral(
        "SET FOREIGN_KEY_CHECKS = 0;"
        "INSERT INTO tbcidade (idcidade, nomecidade, idpais, idestado) VALUES (1, 'BELO HORIZONTE', 'BRA', "
        "'MG');"
        "INSERT INTO tbempresa (idempresa, nome, endereco, idcidade) VALUES (1, 'FAZENDA UM', 'RUA A', 1);"
        "INSERT INTO tbsafra VALUES (2009, 'SAFRA DO ANO DE 2009', 1);"
        "INSERT INTO tbturma (idturma, nome, idempresa, responsavel) VALUES (1, 'TURMA 1', 1, 'JOÃO');"
        "INSERT INTO tbgrupoopera (idgrupo, nomegrupo, idempresa) VALUES (1, 'COLHEITA', 1);"
        "INSERT INTO tboperacao (idoperacao, nomeoperacao, idempresa, idgrupo)"
        " SELECT seq, concat('OPERAÇÃO ', seq), 1, 1 FROM seq_1_to_20;"
        "INSERT INTO tbcolaborador (idcolaborador, nome, idempresa, idturma)"
        " SELECT seq, concat('COLABORADOR ', seq), 1, 1 FROM seq_1_to_500;"
        "INSERT INTO tbordem (idordem, idempresa, idturma, dataordem, idoperacao, precounit, status, idgleba,"
        " idsafra) SELECT seq, 1, 1, '2009-01-01', 1 + seq % 20, 1 + (seq % 7) * 0.25, 'A', 1, 2009"
        " FROM seq_1_to_200;"
        "SET FOREIGN_KEY_CHECKS = 1;"));
    conn.execute(
        QStringLiteral("INSERT INTO tbproducao (idempresa, idordem, idcolaborador, qtdunit, data, status,"
                       " idempresacolaborador, idsafra) SELECT 1, 1 + seq % 200, 1 + seq % 500,"
                       " (seq % 40) * 0.5, '2009-01-01' + interval (seq % 180) day,"
                       " if(seq % 50 = 0, 'F', 'A'), 1, 2009 FROM seq_1_to_%1")
            .arg(kRows));
}

// Every cell's text length is added here, so the bare fetch's reads have an effect; main fails if
// it stays 0.
qint64 sink = 0;

// The report's own statement with its parameters written in.
QString bareQuery(const drav::relatorios::Relatorio &r) {
    QString sql = r.sql + r.fim;
    // The \b after each name keeps a parameter from matching the start of a longer one; for
    // example, :pdataini is not replaced inside :pdatainix. The case-insensitive match also covers
    // :PDATAINI. The dates cover all of 2009, the same span as the report's filters.
    const std::pair<const char *, const char *> values[] = {{"pdataini", "'2009-01-01'"},
                                                            {"pdatafim", "'2009-12-31'"},
                                                            {"pidempresa", "1"},
                                                            {"pidsafra", "2009"},
                                                            {"pextraempresa", "0"}};
    for (const auto &[name, value] : values)
        sql.replace(QRegularExpression(QStringLiteral(":%1\\b").arg(QLatin1String(name)),
                                       QRegularExpression::CaseInsensitiveOption),
                    QLatin1String(value));
    return sql;
}

// Every column of every row is read as text, so the fetch pays for reading the whole result.
void bareFetch(Connection &conn, const QString &sql) {
    const drav::db::Result r = conn.query(sql);
    for (int i = 0; i < r.rowCount(); ++i)
        for (int c = 0; c < r.columnCount(); ++c)
            sink += r.text(i, c).size();
}

// Both sides run kRounds times and keep their lowest time. A report that yields no document makes
// this return false, which stops the second report from running and gives main a failing exit.
bool compare(TdmDados &dados, Connection &conn, int opcao, const drav::relatorios::Relatorio &definicao) {
    const auto &entrada = *drav::relatorios::entradaRelatorio(drav::relatorios::classeResumoPagto(opcao));
    const QString sql = bareQuery(definicao);
    double fetchMs = 1e18, reportMs = 1e18;
    int pages = 0, details = 0;
    for (int r = 0; r < kRounds; ++r) {
        // Within a round, the fetch always runs before the report.
        fetchMs = std::min(fetchMs, millis([&] { bareFetch(conn, sql); }));
        std::optional<drav::report::Document> doc;
        QVariantMap filtros{{QStringLiteral("inicio"), QDate(2009, 1, 1)},
                            {QStringLiteral("fim"), QDate(2009, 12, 31)}};
        // Only the summaries with opcao up to 3 take extraEmpresa; opcao 1 gets it and opcao 5
        // doesn't. The 0 matches :pextraempresa in the bare query.
        if (opcao <= 3)
            filtros[QStringLiteral("extraEmpresa")] = 0;
        // This time covers the report's own query and its layout together.
        reportMs = std::min(reportMs,
                            millis([&] { doc = drav::relatorios::geraRelatorio(dados, entrada, filtros); }));
        if (!doc)
            return false;
        // Pages and lines are taken from the last round's document.
        pages = doc->pageCount();
        details = int(doc->bandsOf(drav::report::BandKind::Detail).size());
    }
    std::printf("%s: %d lines, %d pages, best of %d rounds\n", qPrintable(definicao.titulo), details, pages,
                kRounds);
    std::printf("  bare query fetch:            %10.1f ms\n", fetchMs);
    std::printf("  report (query + layout):     %10.1f ms\n", reportMs);
    // For example, 1300 ms against 1000 ms prints 1.30, just within the target.
    std::printf("  ratio report / fetch:        %10.2f  (target <= 1.30)\n", reportMs / fetchMs);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    // This runs before QGuiApplication, in the same order as the program's start-up.
    drav::report::keepLayoutMemory(); // as the program's start-up does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    drav::bench::recreateDatabase(kDatabase);
    const drav::db::ConnectParams p = drav::bench::server(kDatabase);
    Connection conn;
    conn.connect(p);
    std::printf("creating %d productions...\n", kRows);
    createFarm(conn);

    drav::bench::DadosDaBancada bancada(kDatabase, 2009);
    TdmDados &dados = bancada.dados;

    const bool ok = compare(dados, conn, 1, drav::relatorios::ResumoPgtoAnalitico) &&
                    compare(dados, conn, 5, drav::relatorios::ResumoPgtoValorBruto);
    // The database is dropped before exit, whether or not the reports succeeded.
    drav::bench::dropDatabase(kDatabase);
    return ok && sink != 0 ? 0 : 1;
}
