// The worker import of 5,000 employees, in one run: read from `arquivo`,
// planned and written as workers (first run: all new; second run: all
// updated with new names), side by side with LOAD DATA LOCAL INFILE of the
// same rows (into the empty table; with REPLACE over the stored rows).
// Prints the times and the ratios; the target is at most 3.
// The server comes from DRAV_TEST_HOST/PORT/USER/PASSWORD; the rows go into a
// database of the benchmark's own, dropped at the end.

#include "data/sql/SqlScripts.h"
#include "labour/IntegraColaboradores.h"
#include "platform/dataset/Transaction.h"
#include "platform/db/Bulk.h"
#include "platform/db/Connection.h"

#include "support/BenchServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using drav::db::Connection;

namespace {

const int kEmployees = 5000;
const int kRounds = 3;
const int kEmpresa = 1;
const QString kDatabase = QStringLiteral("drav_bench_integra");

// The workers table of the schema, without the foreign keys.
void createTables(Connection &conn) {
    conn.execute(QStringLiteral(
        "CREATE TABLE tbcolaborador (idcolaborador int NOT NULL DEFAULT 0, nome varchar(40) NOT NULL DEFAULT "
        "'', "
        "idempresa int NOT NULL DEFAULT 0, idturma int NOT NULL DEFAULT 0, memoria varchar(12) DEFAULT NULL, "
        "suporte char(30) DEFAULT NULL, demitido char(1) DEFAULT NULL, PRIMARY KEY (idcolaborador, "
        "idempresa), "
        "KEY idempresa (idempresa), KEY idturma (idturma)) ENGINE=InnoDB DEFAULT CHARSET=latin1"));
    conn.executeScript(drav::data::timeAttendanceScript(drav::data::TimeAttendanceDatabase::Company));
}

QString nome(int i, int run) {
    return QStringLiteral("colaborador %1 versao %2").arg(i).arg(run);
}

void fillArquivo(Connection &conn, int run) {
    conn.execute(QStringLiteral("TRUNCATE TABLE arquivo"));
    drav::ds::TransactionGuard guard(conn);
    drav::db::BulkInsert rows(conn, QStringLiteral("arquivo"),
                              {"des_docto", "nom_user", "memoria", "provisorio"});
    for (int i = 1; i <= kEmployees; ++i)
        rows.add({QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), nome(i, run),
                  QStringLiteral("M%1").arg(i + run, 5, 10, QLatin1Char('0')), QString()});
    rows.finish();
    guard.commit();
}

// The same workers as the import of `run` writes them, for LOAD DATA.
void writeFile(const QString &path, int run) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the LOAD DATA file");
    for (int i = 1; i <= kEmployees; ++i)
        f.write(QStringLiteral("%1\t%2\t%3\t0\tM%4\tN\n")
                    .arg(i)
                    .arg(nome(i, run).toUpper())
                    .arg(kEmpresa)
                    .arg(i + run, 5, 10, QLatin1Char('0'))
                    .toUtf8());
}

double timed(Connection &conn, const std::function<void()> &work) {
    QElapsedTimer t;
    t.start();
    work();
    const double ms = drav::bench::milliseconds(t);
    if (conn.query(QStringLiteral("SELECT COUNT(*) FROM tbcolaborador")).integer(0, 0) != kEmployees)
        throw std::runtime_error("a way of writing lost rows");
    return ms;
}

void import(Connection &conn, int expectNew) {
    const auto plano = drav::labour::planoIntegracao(drav::labour::leFuncionarios(conn));
    const auto r = drav::labour::gravaColaboradores(conn, kEmpresa, plano);
    if (r.incluidos != expectNew)
        throw std::runtime_error("the import planned other rows");
}

void loadData(Connection &conn, const QString &file, bool replace) {
    drav::ds::TransactionGuard guard(conn);
    conn.execute(QStringLiteral("LOAD DATA LOCAL INFILE :f %1 INTO TABLE tbcolaborador "
                                "(idcolaborador, nome, idempresa, idturma, memoria, demitido)")
                     .arg(replace ? QStringLiteral("REPLACE") : QString()),
                 {{QStringLiteral("f"), file}});
    guard.commit();
}

struct Times {
    double firstImport = 1e18, firstLoad = 1e18, secondImport = 1e18, secondLoad = 1e18;
};

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    drav::bench::recreateDatabase(kDatabase);
    Connection conn;
    conn.connect(drav::bench::server(kDatabase));
    createTables(conn);
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("primeira.tsv"));
    const QString second = dir.filePath(QStringLiteral("segunda.tsv"));
    writeFile(first, 1);
    writeFile(second, 2);

    Times t;
    for (int r = 0; r < kRounds; ++r) {
        conn.execute(QStringLiteral("TRUNCATE TABLE tbcolaborador"));
        fillArquivo(conn, 1);
        t.firstImport = std::min(t.firstImport, timed(conn, [&] { import(conn, kEmployees); }));
        fillArquivo(conn, 2);
        t.secondImport = std::min(t.secondImport, timed(conn, [&] { import(conn, 0); }));

        conn.execute(QStringLiteral("TRUNCATE TABLE tbcolaborador"));
        t.firstLoad = std::min(t.firstLoad, timed(conn, [&] { loadData(conn, first, false); }));
        t.secondLoad = std::min(t.secondLoad, timed(conn, [&] { loadData(conn, second, true); }));
    }
    conn.disconnect();
    drav::bench::dropDatabase(kDatabase);

    std::printf("%d employees, best of %d, one transaction each\n", kEmployees, kRounds);
    std::printf(
        "first run (all new):     import %8.1f ms   LOAD DATA         %8.1f ms   ratio %5.2f (target <= 3)\n",
        t.firstImport, t.firstLoad, t.firstImport / t.firstLoad);
    std::printf("second run (all updated): import %8.1f ms   LOAD DATA REPLACE %8.1f ms   ratio %5.2f "
                "(target <= 3)\n",
                t.secondImport, t.secondLoad, t.secondImport / t.secondLoad);
    return 0;
}
