// What the company's turn costs a storing, and that companies do not wait
// for each other:
//  - the 50,000-record collection through coleta::gravaColeta with the turn
//    against the same storing without it, rounds taken in turns (goal: within
//    1.05 times);
//  - two such storings for two companies at the same moment, on two
//    connections, against the two one after the other (goal: the pair at
//    once takes no longer).

#include "collection/ColetaTerminal.h"
#include "platform/db/Connection.h"

#include "FazendaBench.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <thread>

using namespace drav;

namespace {

const QString kBanco = QStringLiteral("drav_bench_concorrencia");
const QString kPonto = QStringLiteral("drav_bench_concorrencia_ponto");

coleta::OpcoesColeta opcoes(int empresa, bool serializa) {
    coleta::OpcoesColeta o;
    o.empresa = empresa;
    o.safra = 2024;
    o.ponto = bench::server(kPonto);
    o.serializa = serializa;
    return o;
}

void grava(db::Connection &conn, const QStringList &linhas, const coleta::OpcoesColeta &o) {
    const coleta::ResultadoColeta r = coleta::gravaColeta(conn, linhas, o);
    if (!r.resumo.erro.isEmpty())
        std::fprintf(stderr, "erro: %s\n", qPrintable(r.resumo.erro));
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    bench::BancosDaColeta bancos(kBanco, kPonto);
    db::Connection &conn = bancos.conn;
    db::Connection outra;
    outra.connect(bench::server(kBanco));
    // A second farm that stores the same file: workers of the first
    // working there.
    conn.execute(QStringLiteral("INSERT INTO tbempresa (idempresa, nome) VALUES (2, 'FAZENDA VIZINHA')"));
    const QStringList linhas = bench::arquivo(50000);

    double com = 1e300, sem = 1e300;
    for (int rodada = 0; rodada < 5; ++rodada) {
        bancos.limpa();
        com = std::min(com, bench::millis([&] { grava(conn, linhas, opcoes(1, true)); }));
        bancos.limpa();
        sem = std::min(sem, bench::millis([&] { grava(conn, linhas, opcoes(1, false)); }));
    }
    std::printf("coleta de %lld registros: com a vez da empresa %.1f ms, sem ela %.1f ms\n",
                static_cast<long long>(linhas.size()), com, sem);
    std::printf("razão com / sem a vez: %.3f (meta: até 1,05)\n", sem > 0 ? com / sem : 0.0);

    double juntas = 1e300, emSeguida = 1e300;
    for (int rodada = 0; rodada < 3; ++rodada) {
        bancos.limpa();
        emSeguida = std::min(emSeguida, bench::millis([&] {
                                 grava(conn, linhas, opcoes(1, true));
                                 grava(outra, linhas, opcoes(2, true));
                             }));
        bancos.limpa();
        juntas = std::min(juntas, bench::millis([&] {
                              std::thread segunda([&] { grava(outra, linhas, opcoes(2, true)); });
                              grava(conn, linhas, opcoes(1, true));
                              segunda.join();
                          }));
    }
    const qint64 gravadas = conn.query(QStringLiteral("select count(*) from tbproducao")).integer(0, 0);
    std::printf("duas coletas de empresas diferentes (%lld produções): ao mesmo tempo %.1f ms, uma depois da "
                "outra %.1f ms\n",
                static_cast<long long>(gravadas), juntas, emSeguida);
    std::printf("razão ao mesmo tempo / uma depois da outra: %.2f (meta: até 1,00)\n",
                emSeguida > 0 ? juntas / emSeguida : 0.0);

    outra.disconnect();
    return 0;
}
