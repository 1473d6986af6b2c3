// The search dialog over tens of thousands of production rows: its first
// list and a rerun after a keystroke, against the reference of listing every
// row the filter allows (what the dialog did before it listed at most
// TFPesquisaBase::LimiteLinhas). Prints both times and the ratio.

#include "../support/BenchDados.h"

#include "data/TdmDados.h"
#include "data/sql/SqlScripts.h"
#include "forms/TFPesquisa2.h"
#include "platform/widgets/DataSource.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>

using drav::db::Connection;

namespace {

using drav::bench::millis;

const int kRows = 50000;
const int kRounds = 5;
const QString kDatabase = QStringLiteral("drav_bench_pesquisa");

// Fills tbproducao with one INSERT ... SELECT from the seq_1_to_N sequence table, so ids run
// 1..kRows. Foreign key checks are off because no order or worker rows are seeded. For example,
// seq 301 gives idordem 1, idcolaborador 301 and the date 2010-06-01 plus 101 days.
void createRows(Connection &conn) {
    conn.executeScript(drav::data::schemaScript());
    conn.execute(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"));
    conn.execute(QStringLiteral("INSERT INTO tbproducao (idproducao, idempresa, idordem, idcolaborador, "
                                "qtdunit, data, status, hora, "
                                "idempresacolaborador, idsafra) SELECT seq, 1, seq MOD 300, seq MOD 900, "
                                "12.5, '2010-06-01' + INTERVAL "
                                "(seq MOD 200) DAY, 'A', '07:00', 1, 2010 FROM seq_1_to_%1")
                     .arg(kRows));
}

// Both the timed dialog and the reference get this same description, so the unlimited query lists
// the same columns over the same table.
void descreve(TFPesquisa2 &p) {
    p.Consultas = {{"Produção", "idproducao", "tbproducao", "N"},
                   {"Colaborador", "idcolaborador", "tbproducao", "N"},
                   {"Ordem", "idordem", "tbproducao", "N"},
                   {"Data", "data", "tbproducao", "N"},
                   {"Quantidade", "qtdunit", "tbproducao", "N"}};
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    drav::bench::recreateDatabase(kDatabase);
    const drav::db::ConnectParams p = drav::bench::server(kDatabase);
    Connection conn;
    conn.connect(p);
    createRows(conn);
    drav::bench::DadosDaBancada bancada(kDatabase, 0);
    TdmDados &dados = bancada.dados;

    // The minima start huge so that the first round always replaces them.
    double limitada = 1e18, rerun = 1e18, inteira = 1e18;
    int linhas = 0, todas = 0;
    for (int r = 0; r < kRounds; ++r) {
        {
            // A fresh dialog each round, destroyed when the block ends, so no round reuses
            // another's list.
            TFPesquisa2 pesquisa;
            descreve(pesquisa);
            // Prepara is timed for the first, limited list. The grid's row count after it is kept
            // for the printout and the exit status.
            limitada = std::min(limitada, millis([&] { pesquisa.Prepara(); }));
            linhas = pesquisa.DBGrid1->rowCount();
            rerun = std::min(rerun, millis([&] { pesquisa.Pesquisa(QStringLiteral("4")); }));
        }
        {
            // The reference: the same first list without the limit.
            TFPesquisa2 modelo;
            descreve(modelo);
            drav::ds::Dataset tudo(dados.ConexaoBD);
            drav::ui::DataSource fonte(&tudo);
            drav::ui::DbGrid grade;
            // The reference time covers opening the unlimited query, binding the grid and fitting
            // its columns.
            inteira = std::min(inteira, millis([&] {
                                   tudo.setSql(SqlPesquisa2(modelo.config(), 1, 0, QString()));
                                   tudo.open();
                                   grade.setDataSource(&fonte);
                                   grade.fitColumnsToContents();
                               }));
            todas = grade.rowCount();
            grade.setDataSource(nullptr);
        }
    }
    drav::bench::dropDatabase(kDatabase);
    std::printf("%d production rows, best of %d rounds\n", kRows, kRounds);
    std::printf("first list, at most %d rows (%d shown):   %8.1f ms\n", TFPesquisaBase::LimiteLinhas, linhas,
                limitada);
    std::printf("rerun after a keystroke:                    %8.1f ms\n", rerun);
    std::printf("reference, every row (%d shown):        %8.1f ms\n", todas, inteira);
    std::printf("ratio first list / reference:               %8.3f\n", limitada / inteira);
    // Exit status 0 only when the limited list showed exactly LimiteLinhas rows and the reference
    // showed all kRows rows. Anything else returns 1, even if the times printed.
    return linhas == TFPesquisaBase::LimiteLinhas && todas == kRows ? 0 : 1;
}
