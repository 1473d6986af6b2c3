// The backup of the demo farm (DRAV_BENCH_ROWS production rows, 1,000,000 by
// default) through the batch command's path -- settings read, connection
// checked, the tool run with its option file, the dump checked and renamed
// into place -- against the bare tool writing the same database into a file
// (`mariadb-dump --defaults-file=F -B -c DB > file`). The two alternate, each
// DRAV_BENCH_ROUNDS times (7); prints the median of each and the ratio; the
// target is at most 1.10. The server comes from DRAV_TEST_HOST/PORT/USER/
// PASSWORD; the farm goes into a database of the benchmark's own, dropped
// at the end.

#include "FazendaDemo.h"
#include "batch/Lote.h"
#include "data/ConfiguracaoBanco.h"
#include "data/sql/SqlScripts.h"
#include "platform/ini/IniFile.h"
#include "utilities/BackupBanco.h"

#include "support/BenchServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using drav::bench::millis;
using drav::utilitarios::BackupBanco;

const qint64 kRows =
    qEnvironmentVariableIsSet("DRAV_BENCH_ROWS") ? qEnvironmentVariableIntValue("DRAV_BENCH_ROWS") : 1000000;
const int kRounds =
    qEnvironmentVariableIsSet("DRAV_BENCH_ROUNDS") ? qEnvironmentVariableIntValue("DRAV_BENCH_ROUNDS") : 7;
const QString kDatabase = QStringLiteral("drav_bench_backup");

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

qint64 tamanho(const QString &pasta) {
    qint64 total = 0;
    for (const QFileInfo &f : QDir(pasta).entryInfoList(QDir::Files))
        total += f.size();
    return total;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    drav::bench::recreateDatabase(kDatabase);
    const drav::db::ConnectParams p = drav::bench::server(kDatabase);
    {
        drav::db::Connection conn;
        conn.connect(p);
        conn.executeScript(drav::data::schemaScript());
        std::printf("creating the demo farm with %lld productions...\n", kRows);
        drav::demo::geraFazenda(
            conn, {.producao = kRows, .colaboradores = int(std::max<qint64>(240, kRows / 110))});
    }

    // The program folder with its settings, as the batch run reads them.
    QTemporaryDir programa;
    {
        drav::IniFile ini(programa.filePath(QStringLiteral("BdMysql.ini")));
        gravaBdados(ini, {p.host, p.database, p.user, p.password, QString::number(p.port)}, p.port);
    }
    const QString pastaPrograma = programa.path() + u'/';
    QTemporaryFile opcoes;
    if (!opcoes.open())
        return 1;
    opcoes.write(BackupBanco::opcoes(p).toUtf8());
    opcoes.close();
    const QString ferramenta = BackupBanco::ferramenta(pastaPrograma);
    std::printf("tool: %s\n", qPrintable(ferramenta));

    QTemporaryDir saida;
    const QString pastaLote = saida.filePath(QStringLiteral("lote"));
    const QString pastaNua = saida.filePath(QStringLiteral("nua"));
    QDir().mkpath(pastaLote);
    QDir().mkpath(pastaNua);

    const auto limpa = [&] {
        for (const QString &f : QDir(pastaLote).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(pastaLote + u'/' + f);
    };
    const auto lote = [&] {
        QString resumo, mensagens;
        QTextStream r(&resumo), m(&mensagens);
        const int status =
            drav::lote::executa({"backup", "--pasta", pastaLote}, {.pastaPrograma = pastaPrograma}, r, m);
        if (status != drav::lote::Feito) {
            m.flush();
            std::fprintf(stderr, "backup failed: %s\n", qPrintable(mensagens));
            std::exit(1);
        }
    };
    const auto nua = [&] {
        QProcess tool;
        tool.setStandardOutputFile(pastaNua + QStringLiteral("/dump.txt"), QIODevice::Truncate);
        tool.start(ferramenta, {QStringLiteral("--defaults-file=") + opcoes.fileName(), QStringLiteral("-B"),
                                QStringLiteral("-c"), p.database});
        tool.waitForFinished(-1);
        if (tool.exitCode() != 0) {
            std::fprintf(stderr, "bare dump failed: %s\n", tool.readAllStandardError().constData());
            std::exit(1);
        }
    };

    std::vector<double> tempoLote, tempoNua;
    for (int r = 0; r < kRounds; ++r) {
        // Alternate which goes first, so neither always finds the server warm.
        limpa();
        if (r % 2 == 0) {
            tempoLote.push_back(millis(lote));
            tempoNua.push_back(millis(nua));
        } else {
            tempoNua.push_back(millis(nua));
            tempoLote.push_back(millis(lote));
        }
    }
    drav::bench::dropDatabase(kDatabase);

    const double l = median(tempoLote), n = median(tempoNua);
    std::printf("backup of %lld productions, median of %d alternating rounds\n", kRows, kRounds);
    std::printf("  bare mariadb-dump > file:        %10.1f ms  (%lld bytes)\n", n, tamanho(pastaNua));
    std::printf("  dravtolvera-lote backup:         %10.1f ms  (%lld bytes)\n", l, tamanho(pastaLote));
    std::printf("  ratio backup / bare:             %10.2f  (target <= 1.10)\n", l / n);
    return 0;
}
