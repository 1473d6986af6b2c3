// Importing a productivity file of 50,000 lines, a third of them stored
// already, through importa::importaProdutividade, against LOAD DATA of the
// rows it added, in one run. For comparison, the per-line way (one worker
// look-up and one duplicate query per line, one insert per row) on 5,000.

#include "collection/ImportaColeta.h"
#include "data/sql/SqlScripts.h"
#include "platform/db/Connection.h"

#include "FazendaBench.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace drav;
using bench::kColaboradores;
using bench::kOrdens;
using bench::memoria;

namespace {

const QString kBanco = QStringLiteral("drav_bench_importa");

// A field season: every line another time, workers and orders in turn, now
// and then a code nobody has.
QStringList arquivo(int quantas) {
    QStringList linhas;
    QDateTime quando(QDate(2024, 5, 6), QTime(6, 0));
    for (int n = 0; n < quantas; ++n) {
        quando = quando.addSecs(11);
        linhas << QStringLiteral(" %1       %2 %3 %4")
                      .arg(quando.toString(QStringLiteral("yyyyMMddhh:mm:ss")),
                           memoria(1 + n % (kColaboradores + 2)))
                      .arg(1 + n % kOrdens, 11, 10, QLatin1Char('0'))
                      .arg(1 + n % 37, 11, 10, QLatin1Char('0'));
    }
    return linhas;
}

importa::OpcoesImportacao opcoes() {
    importa::OpcoesImportacao o;
    o.empresa = 1;
    o.safra = 2024;
    return o;
}

double cronometra(db::Connection &conn, const QStringList &linhas,
                  importa::ResumoImportacao *resumo = nullptr) {
    QElapsedTimer t;
    t.start();
    const importa::ResultadoImportacao r = importa::importaProdutividade(conn, linhas, opcoes());
    const double ms = bench::milliseconds(t);
    if (!r.resumo.erro.isEmpty())
        std::fprintf(stderr, "erro: %s\n", qPrintable(r.resumo.erro));
    if (resumo)
        *resumo = r.resumo;
    return ms;
}

// A third of the file stored before; returns the highest id then.
qint64 preparaTerco(db::Connection &conn, const QStringList &linhas) {
    conn.execute(QStringLiteral("delete from tbproducao"));
    cronometra(conn, linhas.mid(0, linhas.size() / 3));
    return conn.query(QStringLiteral("select coalesce(max(idproducao), 0) from tbproducao")).integer(0, 0);
}

// One look-up and one duplicate query per line, one insert per row.
double linhaALinha(db::Connection &conn, const QStringList &linhas) {
    QElapsedTimer t;
    t.start();
    conn.begin();
    for (const QString &texto : linhas) {
        const importa::Lida<importa::LinhaProdutividade> l = importa::leLinhaProdutividade(texto);
        const db::Result c = conn.query(
            QStringLiteral("Select * from TbColaborador where memoria = :Pmemoria and demitido = 'N'"),
            {{QStringLiteral("Pmemoria"), l.valor->memoria}});
        const qint64 colaborador = c.rowCount() ? c.integer(0, 0) : 0;
        const db::Params p{{QStringLiteral("c"), colaborador},      {QStringLiteral("d"), l.valor->data},
                           {QStringLiteral("h"), l.valor->hora},    {QStringLiteral("q"), l.valor->qtdunit},
                           {QStringLiteral("o"), l.valor->idordem}, {QStringLiteral("e"), 1}};
        bench::gravaLinhaALinha(conn, p, colaborador != 0);
    }
    conn.commit();
    return bench::milliseconds(t);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    bench::recreateDatabase(kBanco);
    db::Connection conn;
    conn.connect(bench::server(kBanco));
    bench::semeiaFazenda(conn);
    QTemporaryDir pasta;

    // Best of three rounds each, taken in turns.
    const QStringList grande = arquivo(50000);
    importa::ResumoImportacao resumo;
    double conjunto = 1e300;
    double load = 1e300;
    for (int rodada = 0; rodada < 3; ++rodada) {
        const qint64 antes = preparaTerco(conn, grande);
        conjunto = std::min(conjunto, cronometra(conn, grande, &resumo));
        load = std::min(load, bench::recarregaProducoes(conn, antes, pasta.path()));
    }
    std::printf("importação de %lld linhas: %.1f ms (%d gravadas, %d já gravadas, %d não cadastradas)\n",
                static_cast<long long>(grande.size()), conjunto, resumo.gravadas, resumo.jaGravadas,
                resumo.naoCadastrados);
    std::printf("LOAD DATA das %d linhas novas: %.1f ms\n", resumo.gravadas, load);
    std::printf("razão importação / LOAD DATA: %.2f\n", load > 0 ? conjunto / load : 0.0);

    const QStringList pequeno = arquivo(5000);
    preparaTerco(conn, pequeno);
    const double porLinha = linhaALinha(conn, pequeno);
    preparaTerco(conn, pequeno);
    const double conjuntoPequeno = cronometra(conn, pequeno);
    std::printf("5000 linhas: linha a linha %.1f ms, em conjunto %.1f ms (razão %.1f)\n", porLinha,
                conjuntoPequeno, conjuntoPequeno > 0 ? porLinha / conjuntoPequeno : 0.0);

    conn.disconnect();
    bench::dropDatabase(kBanco);
    return 0;
}
