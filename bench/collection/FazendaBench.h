#pragma once
// The farm the collection benchmarks store into, and LOAD DATA of the
// production rows they wrote, the reference they are measured against.

#include "data/sql/SqlScripts.h"
#include "platform/db/Connection.h"

#include "support/BenchServer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>

namespace drav::bench {

constexpr int kColaboradores = 60;
constexpr int kOrdens = 20;

// The per-line way of storing one production, the reference the set-based
// storing is measured against: a duplicate query, then an insert when the
// row is new and `grava` allows it. Params: c, d, h, q, o, e.
inline void gravaLinhaALinha(db::Connection &conn, const db::Params &p, bool grava = true) {
    const bool nova = conn.query(QStringLiteral("Select a.* from tbproducao a where idcolaborador = :c and "
                                                "a.data = :d and a.hora = :h and a.qtdunit = :q and "
                                                "a.idordem = :o and a.idempresa = :e"),
                                 p)
                          .rowCount() == 0;
    if (nova && grava)
        conn.execute(QStringLiteral("insert into tbproducao (idcolaborador, data, hora, qtdunit, idordem, "
                                    "idempresa, idempresacolaborador, status, idsafra) values (:c, :d, :h, "
                                    ":q, :o, :e, :e, 'A', 2024)"),
                     p);
}

inline QString memoria(int i) {
    return QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0'));
}

// One line of the collector's data file.
inline QString linhaColetada(const QDateTime &quando, char tipo, const QString &valor) {
    return QStringLiteral(" %1          %2%3")
        .arg(quando.toString(QStringLiteral("yyyyMMddhhmmss")), QChar(tipo), valor);
}

// A collected file of `registros` records: field day after field day, an
// order, a run of reads with quantities, now and then a punch and a
// certificate.
inline QStringList arquivo(int registros) {
    QStringList linhas;
    QDateTime quando(QDate(2024, 5, 6), QTime(6, 0));
    int n = 0;
    while (linhas.size() < registros) {
        quando = quando.addSecs(7);
        const QString botao = memoria(1 + n % (kColaboradores + 2)); // two codes nobody has
        if (n % 40 == 0)
            linhas << linhaColetada(
                quando, '3', QStringLiteral("%1").arg(1 + (n / 40) % kOrdens, 5, 10, QLatin1Char('0')));
        else if (n % 97 == 0)
            linhas << linhaColetada(quando, 'F', botao); // a punch: an order follows or another read
        else if (n % 151 == 0)
            linhas << linhaColetada(quando, '3', QStringLiteral("00000")) << linhaColetada(quando, 'F', botao)
                   << linhaColetada(quando.addSecs(1), '4', QStringLiteral("01505"));
        else
            linhas << linhaColetada(quando, 'F', botao)
                   << linhaColetada(quando.addSecs(2), '4',
                                    QStringLiteral("%1").arg(1 + n % 37, 5, 10, QLatin1Char('0')));
        ++n;
    }
    return linhas;
}

// Company 1 with workers 1..kColaboradores (iButton memoria(i)) and orders
// 1..kOrdens, on the schema.
inline void semeiaFazenda(db::Connection &conn) {
    conn.executeScript(data::schemaScript());
    QString sql =
        QStringLiteral("SET FOREIGN_KEY_CHECKS = 0;"
                       "INSERT INTO tbempresa (idempresa, nome) VALUES (1, 'FAZENDA');"
                       "INSERT INTO tbturma (idturma, nome, idempresa) VALUES (0, 'MENSALISTA', 1);");
    for (int i = 1; i <= kColaboradores; ++i)
        sql += QStringLiteral("INSERT INTO tbcolaborador (idcolaborador, nome, idempresa, idturma, memoria, "
                              "demitido) VALUES (%1, 'COLABORADOR %1', 1, 0, '%2', 'N');")
                   .arg(i)
                   .arg(memoria(i));
    for (int o = 1; o <= kOrdens; ++o)
        sql += QStringLiteral(
                   "INSERT INTO tbordem (idordem, idempresa, idsafra, status) VALUES (%1, 1, 2024, 'A');")
                   .arg(o);
    conn.executeScript(sql + QStringLiteral("SET FOREIGN_KEY_CHECKS = 1;"));
}

// The farm's database (the schema, semeiaFazenda) and the collector's
// time-attendance database, made afresh for one benchmark and dropped when
// it ends.
struct BancosDaColeta {
    BancosDaColeta(QString banco, QString bancoPonto)
        : nome(std::move(banco)), nomePonto(std::move(bancoPonto)) {
        recreateDatabase(nome);
        recreateDatabase(nomePonto);
        conn.connect(server(nome));
        ponto.connect(server(nomePonto));
        semeiaFazenda(conn);
        ponto.executeScript(data::timeAttendanceScript(data::TimeAttendanceDatabase::Collector));
    }
    ~BancosDaColeta() {
        conn.disconnect();
        ponto.disconnect();
        dropDatabase(nome);
        dropDatabase(nomePonto);
    }
    BancosDaColeta(const BancosDaColeta &) = delete;
    BancosDaColeta &operator=(const BancosDaColeta &) = delete;

    // Empty again: no production, certificate, punch or remark.
    void limpa() {
        conn.execute(QStringLiteral("delete from tbproducao"));
        conn.execute(QStringLiteral("delete from tbatestado"));
        ponto.execute(QStringLiteral("delete from capt"));
        ponto.execute(QStringLiteral("delete from captobs"));
    }

    QString nome, nomePonto;
    db::Connection conn, ponto;
};

// The production rows with idproducao > `desde` written to a tab-separated
// file and removed; returns the milliseconds LOAD DATA takes to put them
// back (-1 when the file cannot be written).
inline double recarregaProducoes(db::Connection &conn, qint64 desde, const QString &pasta) {
    const db::Params params{{QStringLiteral("d"), desde}};
    const db::Result r =
        conn.query(QStringLiteral("select idempresa, idordem, idcolaborador, qtdunit, data, status, "
                                  "hora, idempresacolaborador, idsafra from tbproducao "
                                  "where idproducao > :d"),
                   params);
    const QString caminho = pasta + QStringLiteral("/producao.tsv");
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return -1;
    for (int i = 0; i < r.rowCount(); ++i) {
        QStringList campos;
        for (int c = 0; c < r.columnCount(); ++c)
            campos << r.text(i, c);
        f.write(campos.join(u'\t').toUtf8() + '\n');
    }
    f.close();
    conn.execute(QStringLiteral("delete from tbproducao where idproducao > :d"), params);
    QElapsedTimer t;
    t.start();
    conn.begin();
    conn.execute(
        QStringLiteral("LOAD DATA INFILE %1 INTO TABLE tbproducao (idempresa, idordem, idcolaborador, "
                       "qtdunit, data, status, hora, idempresacolaborador, idsafra)")
            .arg(conn.literal(caminho)));
    conn.commit();
    return milliseconds(t);
}

} // namespace drav::bench
