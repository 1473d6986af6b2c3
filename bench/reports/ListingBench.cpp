// Lays out the team listing over 10,000 rows of one company as a user gets
// it, a fresh report form per preview laid out once, and compares the layout
// with the bare fetch of the same rows (Connection::query + a loop reading
// every column). Prints both times and the ratio; the target is at most 1.3,
// for the first preview of a process as for the best of the later ones.
//
// The first preview is measured in fresh processes (the benchmark starts
// itself again, DRAV_BENCH_PROCESSES times, 9 by default): one sample per
// process is at the mercy of the machine (on the machine these figures were
// taken on, a layout takes 5 ms or, in slow spells, 8-10 ms, in any round),
// so each process compares its first layout with the fetch of the same rows
// in the same process (the lower of one fetch just before it and one just
// after it), and the median of those ratios counts. The median first layout
// against the best warm fetch is printed too, as the stricter figure.
// The server comes from DRAV_TEST_HOST/PORT/USER/PASSWORD; the rows go into a
// database of the benchmark's own, dropped at the end.

#include "data/TdmDados.h"
#include "data/sql/SqlScripts.h"
#include "platform/db/Connection.h"
#include "platform/report/LayoutMemory.h"
#include "reports/ListagensCadastro.h"
#include "reports/TFormRelatorio.h"

#include "../support/BenchDados.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <sys/resource.h>

using drav::db::Connection;
using drav::db::ConnectParams;

namespace {

using drav::bench::millis;

int setting(const char *name, int fallback) {
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
}

const int kRows = 10000;
const int kRounds = setting("DRAV_BENCH_ROUNDS", 9);
const int kProcesses = setting("DRAV_BENCH_PROCESSES", 9);
// Set in the processes started for one first preview each.
const char *const kFirstPreviewOnly = "DRAV_BENCH_FIRST_PREVIEW";
const QString kDatabase = QStringLiteral("drav_bench_listing");
const QString kSelect = QStringLiteral("select * from tbturma where idempresa = 1 order by idturma;");

void createRows(Connection &conn) {
    conn.executeScript(drav::data::schemaScript());
    conn.execute(QStringLiteral("INSERT INTO tbcidade (idcidade, nomecidade, idpais, idestado)"
                                " VALUES (1, 'BELO HORIZONTE', 'BRA', 'MG')"));
    conn.execute(QStringLiteral("INSERT INTO tbempresa (idempresa, nome, endereco, idcidade)"
                                " VALUES (1, 'FAZENDA UM', 'RUA A', 1)"));
    conn.begin();
    for (int start = 1; start <= kRows; start += 1000) {
        QStringList values;
        for (int i = start; i < start + 1000; ++i)
            values << QStringLiteral("(%1, 'TURMA %1', 1, 'RESPONSÁVEL PELA TURMA %1')").arg(i);
        conn.execute(QStringLiteral("INSERT INTO tbturma (idturma, nome, idempresa, responsavel) VALUES ") +
                     values.join(u','));
    }
    conn.commit();
}

qint64 sink = 0;

void bareFetch(Connection &conn) {
    const drav::db::Result r = conn.query(kSelect);
    for (int i = 0; i < r.rowCount(); ++i)
        for (int c = 0; c < r.columnCount(); ++c)
            sink += r.text(i, c).size();
}

long pageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

struct Round {
    double fetchMs = 0, openMs = 0, layoutMs = 0;
    long faults = 0;
    int pages = 0, details = 0;
};

Round measure(Connection &conn, TdmDados &dados) {
    Round r;
    r.fetchMs = millis([&] { bareFetch(conn); });
    auto form = std::make_unique<TFormRelatorio>(dados, drav::relatorios::Turmas);
    r.openMs = millis([&] { form->abre(); });
    drav::report::Document doc;
    const long faults = pageFaults();
    r.layoutMs = millis([&] { doc = form->QuickRep1.generate(); });
    r.faults = pageFaults() - faults;
    r.pages = doc.pageCount();
    r.details = int(doc.bandsOf(drav::report::BandKind::Detail).size());
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct FirstPreviews {
    std::vector<double> layoutMs, ratios;
};

// One fresh process per first preview.
FirstPreviews firstPreviews(const QString &program) {
    FirstPreviews out;
    for (int i = 0; i < kProcesses; ++i) {
        QProcess child;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kFirstPreviewOnly), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(program, {});
        child.waitForFinished(60000);
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || figures.size() != 7) {
            std::printf("  process %d failed\n", i + 1);
            continue;
        }
        const double fetch = std::min(figures[0].toDouble(), figures[6].toDouble());
        const double layout = figures[1].toDouble();
        std::printf("  process %d: layout %5.1f ms, fetch %5.1f ms (ratio %.2f), %s page faults; warm-up %s, its start"
                    " took %.2f ms of main(), found ready %.0f ms after it\n",
                    i + 1, layout, fetch, layout / fetch, figures[2].constData(), figures[3] == "1" ? "done" : "unfinished",
                    figures[4].toDouble(), figures[5].toDouble());
        out.layoutMs.push_back(layout);
        out.ratios.push_back(layout / fetch);
    }
    return out;
}

} // namespace

int main(int argc, char **argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    drav::report::keepLayoutMemory(); // as the program's start-up does
    const double keepMs = drav::bench::milliseconds(sinceStart);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool firstPreviewOnly = qEnvironmentVariableIsSet(kFirstPreviewOnly);
    const ConnectParams p = drav::bench::server(kDatabase);
    if (!firstPreviewOnly) {
        drav::bench::recreateDatabase(kDatabase);
        Connection conn;
        conn.connect(p);
        createRows(conn);
    }
    Connection conn;
    conn.connect(p);
    drav::bench::DadosDaBancada bancada(kDatabase, 2009);

    if (firstPreviewOnly) {
        // No user reaches a report within milliseconds of the start: the
        // login and the company choice come first. Give the warm-up of the
        // heap the second they would at least take.
        while (!drav::report::layoutMemoryWarm() && sinceStart.elapsed() < 1000)
            QThread::msleep(1);
        const bool warm = drav::report::layoutMemoryWarm();
        const double warmAfterMs = drav::bench::milliseconds(sinceStart);
        const Round r = measure(conn, bancada.dados);
        // Figures for the parent, free of the locale's decimal comma.
        const double fetchAfterMs = millis([&] { bareFetch(conn); });
        std::printf("%s %s %ld %d %s %s %s\n", QByteArray::number(r.fetchMs).constData(),
                    QByteArray::number(r.layoutMs).constData(), r.faults, warm ? 1 : 0,
                    QByteArray::number(keepMs).constData(), QByteArray::number(warmAfterMs).constData(),
                    QByteArray::number(fetchAfterMs).constData());
        return r.details == kRows ? 0 : 1;
    }

    // Rounds alternate, so the server's caches favour neither side; the best
    // of each counts.
    Round best{1e18, 1e18, 1e18};
    Round last;
    for (int r = 0; r < kRounds; ++r) {
        last = measure(conn, bancada.dados);
        best.fetchMs = std::min(best.fetchMs, last.fetchMs);
        best.openMs = std::min(best.openMs, last.openMs);
        best.layoutMs = std::min(best.layoutMs, last.layoutMs);
    }
    if (last.details != kRows) {
        drav::bench::dropDatabase(kDatabase);
        std::printf("the listing printed %d rows of %d\n", last.details, kRows);
        return 1;
    }
    std::printf("%d rows, %d pages, best of %d rounds\n", kRows, last.pages, kRounds);
    std::printf("fetch (query + Result loop):   %8.1f ms\n", best.fetchMs);
    std::printf("listing query open:            %8.1f ms\n", best.openMs);
    std::printf("listing layout (generate):     %8.1f ms\n", best.layoutMs);
    std::printf("ratio layout / fetch:          %8.2f  (target <= 1.30)\n", best.layoutMs / best.fetchMs);

    std::printf("first preview of a process, %d processes:\n", kProcesses);
    FirstPreviews first = firstPreviews(QCoreApplication::applicationFilePath());
    drav::bench::dropDatabase(kDatabase);
    if (first.layoutMs.empty())
        return 1;
    std::sort(first.ratios.begin(), first.ratios.end());
    std::printf("first preview: median layout %.1f ms; ratio to the fetch of its process: median %.2f"
                " (lowest %.2f, highest %.2f)  (target <= 1.30)\n",
                median(first.layoutMs), median(first.ratios), first.ratios.front(), first.ratios.back());
    std::printf("median first layout / best warm fetch: %.2f\n", median(first.layoutMs) / best.fetchMs);
    return sink == 0 ? 1 : 0;
}
