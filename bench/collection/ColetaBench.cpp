// Storing a collected file: 50,000 records (productions, certificates and
// punches) through coleta::gravaColeta, against LOAD DATA of the production
// rows it produced, in one run. For comparison, the per-line way (one worker
// look-up and one duplicate query per record, one insert per row) on 5,000.

#include "collection/ColetaTerminal.h"
#include "data/sql/SqlScripts.h"
#include "platform/collector/Protocol.h"
#include "platform/db/Connection.h"

#include "FazendaBench.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace drav;

namespace {

const QString kBanco = QStringLiteral("drav_bench_coleta");
const QString kPonto = QStringLiteral("drav_bench_coleta_ponto");

using bench::arquivo;

coleta::OpcoesColeta opcoes() {
    coleta::OpcoesColeta o;
    o.empresa = 1;
    o.safra = 2024;
    o.ponto = bench::server(kPonto);
    return o;
}

double gravaEmConjunto(db::Connection &conn, const QStringList &linhas, coleta::Resumo *resumo = nullptr) {
    QElapsedTimer t;
    t.start();
    const coleta::ResultadoColeta r = coleta::gravaColeta(conn, linhas, opcoes());
    const double ms = bench::milliseconds(t);
    if (!r.resumo.erro.isEmpty())
        std::fprintf(stderr, "erro: %s\n", qPrintable(r.resumo.erro));
    if (resumo)
        *resumo = r.resumo;
    return ms;
}

// The chunks of a full memory on an 8N1 line: ten bits a byte.
double transferenciaSegundos(qsizetype registros, int baud) {
    const std::size_t chunks =
        (std::size_t(registros) + collector::kRecordsPerChunk - 1) / collector::kRecordsPerChunk;
    const std::vector<collector::Record> bloco(collector::kRecordsPerChunk,
                                               collector::Record{"20240506060000", '4', "00005"});
    const std::size_t bytes =
        chunks * (collector::kHeaderSize + encodeChunk(0, bloco).size() + collector::kCrcSize);
    return double(bytes) * 10.0 / baud;
}

// One look-up per read, one duplicate query per entry, one insert per row.
double gravaLinhaALinha(db::Connection &conn, const QStringList &linhas) {
    QElapsedTimer t;
    t.start();
    const coleta::Leitura leitura = coleta::separaLinhas(linhas);
    conn.begin();
    int ordem = 0;
    QString botao;
    for (std::size_t i = 0; i < leitura.registros.size(); ++i) {
        const coleta::TRecTexto &r = leitura.registros[i];
        const coleta::TRecTexto &proximo = leitura.registros[std::min(i + 1, leitura.registros.size() - 1)];
        if (r.tipo == u'3') {
            ordem = r.valor.toInt();
        } else if (r.tipo == u'F') {
            if (proximo.tipo == u'4')
                botao = r.valor;
            else
                conn.query(
                    QStringLiteral("Select * from tbcolaborador where memoria = :m and demitido = 'N'"),
                    {{QStringLiteral("m"), r.valor}});
        } else {
            const db::Result c = conn.query(
                QStringLiteral("Select * from tbcolaborador where memoria = :m and demitido = 'N'"),
                {{QStringLiteral("m"), botao}});
            botao.clear();
            if (c.rowCount() == 0 || ordem == 0)
                continue;
            const db::Params p{
                {QStringLiteral("c"), c.integer(0, 0)}, {QStringLiteral("d"), r.data},
                {QStringLiteral("h"), r.hora},          {QStringLiteral("q"), r.valor.toDouble()},
                {QStringLiteral("o"), ordem},           {QStringLiteral("e"), 1}};
            bench::gravaLinhaALinha(conn, p);
        }
    }
    conn.commit();
    return bench::milliseconds(t);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    bench::BancosDaColeta bancos(kBanco, kPonto);
    db::Connection &conn = bancos.conn;
    QTemporaryDir pasta;

    // Best of three rounds each, taken in turns, so neither side alone meets
    // a cold server or a busy machine.
    const QStringList grande = arquivo(50000);
    coleta::Resumo resumo;
    double conjunto = 1e300;
    double load = 1e300;
    for (int rodada = 0; rodada < 3; ++rodada) {
        bancos.limpa();
        conjunto = std::min(conjunto, gravaEmConjunto(conn, grande, &resumo));
        load = std::min(load, bench::recarregaProducoes(conn, 0, pasta.path()));
    }
    std::printf("coleta de %lld registros: %.1f ms (%d produções, %d atestados, %d pontos)\n",
                static_cast<long long>(grande.size()), conjunto, resumo.producoesGravadas,
                resumo.atestadosGravados, resumo.pontosGravados);
    std::printf("LOAD DATA das %d produções: %.1f ms\n", resumo.producoesGravadas, load);
    std::printf("razão coleta / LOAD DATA: %.2f\n", load > 0 ? conjunto / load : 0.0);

    // A full terminal against the time its records take on the line.
    const QStringList cheio = arquivo(int(collector::kTerminalCapacity));
    bancos.limpa();
    const double terminal = gravaEmConjunto(conn, cheio);
    std::printf(
        "terminal cheio (%lld linhas): gravação %.1f ms; só a transferência a 9600 baud leva %.0f s\n",
        static_cast<long long>(cheio.size()), terminal, transferenciaSegundos(cheio.size(), 9600));

    const QStringList pequeno = arquivo(5000);
    bancos.limpa();
    const double linhaALinha = gravaLinhaALinha(conn, pequeno);
    bancos.limpa();
    const double conjuntoPequeno = gravaEmConjunto(conn, pequeno);
    std::printf("5000 registros: linha a linha %.1f ms, em conjunto %.1f ms (razão %.1f)\n", linhaALinha,
                conjuntoPequeno, conjuntoPequeno > 0 ? linhaALinha / conjuntoPequeno : 0.0);

    return 0;
}
