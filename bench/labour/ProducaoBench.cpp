// The production screens over 200,000 entries: the maintenance list of a day
// with 2,000 entries and the production search's first list, each beside the
// bare query it runs. Prints both times and the ratio.

#include "../support/BenchDados.h"

#include "data/TdmDados.h"
#include "data/sql/SqlScripts.h"
#include "forms/TFPesquisa2.h"
#include "labour/TFManutProducao.h"
#include "labour/TFProducao.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbGrid.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

using drav::db::Connection;

namespace {

using drav::bench::millis;

// With kDays at 100, seq MOD 100 spreads the 200,000 entries evenly: every day offset from 0 to 99
// gets exactly 2,000 rows, which is the count main checks before exiting with 0.
const int kRows = 200000;
const int kDays = 100;
// Each time printed is the lowest of these rounds, not an average.
const int kRounds = 10;
const QString kDatabase = QStringLiteral("drav_bench_producao");
// This is the first day of the inserted range ('2010-06-01' plus offset 0), so the day holds the
// 2,000 entries whose seq is a multiple of 100.
const QDate kDay(2010, 6, 1);

// Foreign key checks are turned off on this connection first, so the inserts depend neither on
// table order nor on referenced rows existing. Productions point at orders by seq MOD 300 and at
// workers by seq MOD 900, which always land inside the 300 orders and 900 workers inserted here.
// The first arg() fills %1 with kRows and the second fills %2 with kDays, giving seq_1_to_200000
// and MOD 100.
void createRows(Connection &conn) {
    conn.executeScript(drav::data::schemaScript());
    conn.execute(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"));
    conn.execute(
        QStringLiteral("INSERT INTO tbcolaborador (idcolaborador, nome, idempresa, idturma, memoria, "
                       "demitido) SELECT seq, CONCAT('COLABORADOR ', seq), 1, 0, seq, 'N' "
                       "FROM seq_0_to_899"));
    conn.execute(QStringLiteral("INSERT INTO tbordem (idordem, idempresa, idturma, dataordem, idoperacao, "
                                "precounit, status, idgleba, idevento, tipopd, idsafra) SELECT seq, 1, 0, "
                                "'2010-01-01', 1, 0.375, 'A', 1, 1, 'P', 2010 FROM seq_0_to_299"));
    conn.execute(
        QStringLiteral("INSERT INTO tbproducao (idproducao, idempresa, idordem, idcolaborador, qtdunit, "
                       "data, status, hora, idempresacolaborador, idsafra) SELECT seq, 1, seq MOD 300, "
                       "seq MOD 900, 12.5, '2010-06-01' + INTERVAL (seq MOD %2) DAY, 'A', "
                       "SEC_TO_TIME(seq MOD 86400), 1, 2010 FROM seq_1_to_%1")
            .arg(kRows)
            .arg(kDays));
}

// The screen's named parameters are written in as text: :Pidempresa becomes 1 and :Pdata becomes
// '2010-06-01'. The bare query then asks for the same company and day as the form.
QString comParametros(QString sql) {
    return sql.replace(QStringLiteral(":Pidempresa"), QStringLiteral("1"))
        .replace(QStringLiteral(":Pdata"), QStringLiteral("'%1'").arg(kDay.toString(Qt::ISODate)));
}

// A ratio above 1 means the screen is slower than its bare query; for example, 30 ms against 20 ms
// prints 1.500.
void imprime(const char *oque, int linhas, double tela, int linhasRef, double referencia) {
    std::printf("%-34s %6d rows %8.1f ms | bare query %6d rows %8.1f ms | ratio %6.3f\n", oque, linhas, tela,
                linhasRef, referencia, tela / referencia);
}

} // namespace

int main(int argc, char **argv) {
    // This must be set before QApplication is built, so the forms' widgets can be created without
    // a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    drav::bench::recreateDatabase(kDatabase);
    const drav::db::ConnectParams p = drav::bench::server(kDatabase);
    Connection conn;
    conn.connect(p);
    createRows(conn);
    // The data module gets its own connection, with harvest 2010, matching the idsafra written
    // into every row.
    const drav::bench::DadosDaBancada bancada(kDatabase, 2010); // the screens' data module

    // Starting at 1e18 lets the first std::min take the first measured time.
    double lista = 1e18, listaRef = 1e18, pesquisa = 1e18, pesquisaRef = 1e18;
    int linhasLista = 0, linhasListaRef = 0, linhasPesquisa = 0, linhasPesquisaRef = 0;
    const QString sqlDia = comParametros(sqlProducaoDoDia(3));
    const DescricaoPesquisa producao = pesquisaProducao();
    // The bare search gets the same LIMIT as the dialog, so both sides fetch at most
    // TFPesquisaBase::LimiteLinhas rows.
    const QString sqlPesquisa = SqlPesquisa2(producao.criterios, 1, 0, QString()) +
                                QStringLiteral(" LIMIT %1").arg(TFPesquisaBase::LimiteLinhas);
    for (int r = 0; r < kRounds; ++r) {
        {
            // A fresh form each round, destroyed at the end of the block, so its teardown is never
            // timed and no state carries into the next round.
            TFManutProducao form;
            form.EdtData->setDate(kDay);
            // Only the button's work is timed; the grid's row count is read afterwards, outside
            // the clock.
            lista = std::min(lista, millis([&] { form.btVerificaClick(); }));
            linhasLista = form.DBGrid1->rowCount();
        }
        listaRef = std::min(listaRef, millis([&] { linhasListaRef = conn.query(sqlDia).rowCount(); }));
        // Opening is timed, closing is not: the dialog and the bare rows are
        // released after the clock stops. The two sides take turns going
        // first, so that the server's caches favour neither.
        const auto abreDialogo = [&] {
            // The dialog is declared outside the timed lambda, so it is destroyed when abreDialogo
            // returns, after its time is taken.
            std::unique_ptr<TFPesquisaBase> dialogo;
            pesquisa = std::min(pesquisa, millis([&] { dialogo = producao.cria(nullptr); }));
            linhasPesquisa = dialogo->DBGrid1->rowCount();
        };
        const auto consultaPura = [&] {
            drav::db::Result linhas;
            pesquisaRef = std::min(pesquisaRef, millis([&] { linhas = conn.query(sqlPesquisa); }));
            linhasPesquisaRef = linhas.rowCount();
        };
        // Even rounds open the dialog first and odd rounds run the query first; over 10 rounds,
        // each side goes first 5 times.
        if (r % 2 == 0) {
            abreDialogo();
            consultaPura();
        } else {
            consultaPura();
            abreDialogo();
        }
    }
    drav::bench::dropDatabase(kDatabase);
    std::printf("%d production entries, %d a day, best of %d rounds\n", kRows, kRows / kDays, kRounds);
    imprime("maintenance list of one day", linhasLista, lista, linhasListaRef, listaRef);
    imprime("production search, first list", linhasPesquisa, pesquisa, linhasPesquisaRef, pesquisaRef);
    // Only the maintenance list's counts decide the exit code: it returns 0 if the grid and the
    // bare query both give 2,000 rows. The search's counts are printed but not checked.
    return linhasLista == linhasListaRef && linhasLista == kRows / kDays ? 0 : 1;
}
