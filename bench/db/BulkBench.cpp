// 50,000 production rows written inside one transaction three ways, in one
// run: the bulk path (BulkInsert: chunked multi-row INSERTs with the values
// through the connection's conversion), LOAD DATA LOCAL INFILE of the same
// rows from a file written beforehand (the file's writing is not timed), and
// one INSERT per row. Prints the three times and the ratios to LOAD DATA;
// the target for the bulk path is at most 2.
// The server comes from DRAV_TEST_HOST/PORT/USER/PASSWORD; the rows go into a
// database of the benchmark's own, dropped at the end.

#include "platform/dataset/Transaction.h"
#include "platform/db/Bulk.h"
#include "platform/db/Connection.h"

#include "../support/BenchServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using drav::db::BulkInsert;
using drav::db::Connection;
using drav::ds::TransactionGuard;

namespace {

const int kRows = 50000;
const int kRounds = 3;
const QString kDatabase = QStringLiteral("drav_bench_bulk");
const QStringList kColumns = {QStringLiteral("idempresa"), QStringLiteral("idordem"),
                              QStringLiteral("idcolaborador"), QStringLiteral("qtdunit"),
                              QStringLiteral("data"), QStringLiteral("status"),
                              QStringLiteral("hora"), QStringLiteral("idempresacolaborador"),
                              QStringLiteral("idsafra")};

using Row = std::vector<QVariant>;

// The production table of the schema, without the foreign keys.
void createTable(Connection &conn) {
    conn.execute(QStringLiteral(
        "CREATE TABLE tbproducao (idproducao INT NOT NULL AUTO_INCREMENT, idempresa INT NOT NULL DEFAULT 0, "
        "idordem INT NOT NULL DEFAULT 0, idcolaborador INT NOT NULL DEFAULT 0, "
        "qtdunit FLOAT(15,2) NOT NULL DEFAULT 0.00, data DATE NOT NULL DEFAULT '0000-00-00', "
        "status ENUM('A','F') DEFAULT NULL, hora VARCHAR(10) DEFAULT NULL, idempresacolaborador INT DEFAULT NULL, "
        "idsafra INT NOT NULL, PRIMARY KEY (idproducao), KEY idcolaborador (idcolaborador), KEY idordem (idordem), "
        "KEY idempresa (idempresa)) ENGINE=InnoDB DEFAULT CHARSET=latin1"));
}

std::vector<Row> productionRows() {
    std::vector<Row> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        rows.push_back({1, 1 + i % 40, 1 + i % 350, 10.5 + i % 90, QDate(2009, 3, 1).addDays(i % 120),
                        QStringLiteral("A"), QTime(6, 0).addSecs(i % 36000).toString(QStringLiteral("HH:mm:ss")),
                        1, 2009});
    return rows;
}

// The same rows as a tab-separated file for LOAD DATA.
void writeFile(const QString &path, const std::vector<Row> &rows) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the LOAD DATA file");
    for (const Row &r : rows) {
        QByteArray line;
        for (std::size_t c = 0; c < r.size(); ++c) {
            if (c)
                line += '\t';
            const QVariant &v = r[c];
            line += v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate).toLatin1()
                                                    : drav::db::plainLiteral(v).remove(u'\'').toUtf8();
        }
        line += '\n';
        f.write(line);
    }
}

// Milliseconds of the best of `rounds`, each in one transaction on an empty table.
double best(Connection &conn, int rounds, const std::function<void()> &write) {
    double ms = 1e18;
    for (int r = 0; r < rounds; ++r) {
        conn.execute(QStringLiteral("TRUNCATE TABLE tbproducao"));
        QElapsedTimer t;
        t.start();
        TransactionGuard guard(conn);
        write();
        guard.commit();
        ms = std::min(ms, drav::bench::milliseconds(t));
        if (conn.query(QStringLiteral("SELECT COUNT(*) FROM tbproducao")).integer(0, 0) != kRows)
            throw std::runtime_error("a way of writing lost rows");
    }
    return ms;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    drav::bench::recreateDatabase(kDatabase);
    Connection conn;
    conn.connect(drav::bench::server(kDatabase));
    createTable(conn);
    const std::vector<Row> rows = productionRows();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("producao.tsv"));
    writeFile(file, rows);

    const double bulk = best(conn, kRounds, [&] {
        BulkInsert insert(conn, QStringLiteral("tbproducao"), kColumns);
        for (const Row &r : rows)
            insert.add(r);
        insert.finish();
    });
    const double load = best(conn, kRounds, [&] {
        conn.execute(QStringLiteral("LOAD DATA LOCAL INFILE :f INTO TABLE tbproducao (%1)").arg(kColumns.join(u',')),
                     {{QStringLiteral("f"), file}});
    });
    const QString single = QStringLiteral("INSERT INTO tbproducao (%1) VALUES (:idempresa, :idordem, :idcolaborador, "
                                          ":qtdunit, :data, :status, :hora, :idempresacolaborador, :idsafra)")
                               .arg(kColumns.join(u','));
    const double perRow = best(conn, 1, [&] {
        drav::db::Params params(kColumns.size());
        for (const Row &r : rows) {
            for (std::size_t c = 0; c < r.size(); ++c)
                params[c] = {kColumns[qsizetype(c)], r[c]};
            conn.execute(single, params);
        }
    });
    conn.disconnect();
    drav::bench::dropDatabase(kDatabase);

    std::printf("%d production rows, one transaction each way\n", kRows);
    std::printf("bulk path (BulkInsert)        %9.1f ms\n", bulk);
    std::printf("LOAD DATA LOCAL INFILE        %9.1f ms\n", load);
    std::printf("one INSERT per row            %9.1f ms\n", perRow);
    std::printf("ratio bulk / LOAD DATA        %9.2f (target <= 2)\n", bulk / load);
    std::printf("ratio one per row / LOAD DATA %9.2f\n", perRow / load);
    return 0;
}
