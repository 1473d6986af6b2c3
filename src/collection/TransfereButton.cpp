/*
 * Lists a worker's productions in a harvest and period, and moves chosen production ids to another
 * worker of the current company. producoes runs one parameterised select joined to the worker's
 * company row for name and memoria. transfere updates the ids in batches, each as one IN list,
 * inside a single transaction that first takes the current company's turn through ds::serialize
 * and commits only after the last batch.
 */
#include "collection/TransfereButton.h"

#include "data/VezDeGravar.h"
#include "platform/dataset/Transaction.h"

#include <QStringList>

#include <algorithm>

namespace drav::transfere {

namespace {

// Joins ids[de] up to but not including ids[ate] with commas, e.g. ids {7, 9, 12} with de 1 and
// ate 3 gives "9,12". Only numbers go into the statement text.
QString listaIds(const std::vector<qint64> &ids, std::size_t de, std::size_t ate) {
    QStringList numeros;
    for (std::size_t i = de; i < ate; ++i)
        numeros << QString::number(ids[i]);
    return numeros.join(u',');
}

} // namespace

std::vector<Producao> producoes(db::Connection &conn, int idcolaborador, int empresa, int safra,
                                const QDate &inicial, const QDate &final) {
    const db::Result r = conn.query(
        QStringLiteral(
            "select p.idproducao, p.data, c.nome, c.memoria, p.qtdunit from tbproducao p "
            "inner join tbcolaborador c on c.idcolaborador = p.idcolaborador "
            "and c.idempresa = p.idempresacolaborador "
            "where p.idcolaborador = :pidcolaborador and p.idempresacolaborador = :pidempresacolaborador "
            "and p.idsafra = :pidsafra and p.data between :pdataini and :pdatafim "
            "order by p.idproducao"),
        {{QStringLiteral("pidcolaborador"), idcolaborador},
         {QStringLiteral("pidempresacolaborador"), empresa},
         {QStringLiteral("pidsafra"), safra},
         {QStringLiteral("pdataini"), inicial},
         {QStringLiteral("pdatafim"), final}});
    std::vector<Producao> lista;
    lista.reserve(std::size_t(r.rowCount()));
    for (int i = 0; i < r.rowCount(); ++i)
        lista.push_back({r.integer(i, 0), r.date(i, 1), r.text(i, 2), r.text(i, 3), r.real(i, 4)});
    return lista;
}

std::optional<int> codigoEmpresa(const QString &texto) {
    const QString limpo = texto.trimmed();
    // The trimmed text must be non-empty and all digits: " 12 " gives 12, while "" or "1a" give
    // nothing. A digit string too large for int fails toInt and also gives nothing.
    if (limpo.isEmpty() || !std::all_of(limpo.begin(), limpo.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    bool ok = false;
    const int codigo = limpo.toInt(&ok);
    return ok ? std::optional<int>(codigo) : std::nullopt;
}

int transfere(db::Connection &conn, const std::vector<qint64> &ids, int idDestino, int empresaAtual,
              const std::function<void(int)> &progresso, int linhasPorComando) {
    // A batch size of 0 or less becomes 1, so the loop always advances. With 1200 ids and 500 per
    // statement, the batches are [0,500), [500,1000) and [1000,1200), and progress gets 500, 1000
    // and 1200.
    const std::size_t passo = std::size_t(std::max(1, linhasPorComando));
    ds::TransactionGuard guard(conn);
    ds::serialize(conn, data::vezDaEmpresa(empresaAtual));
    for (std::size_t de = 0; de < ids.size(); de += passo) {
        const std::size_t ate = std::min(ids.size(), de + passo);
        conn.execute(QStringLiteral("update tbproducao set idcolaborador = :pidDestino, "
                                    "idempresacolaborador = :pidEmpresaColaborador where idproducao in (%1)")
                         .arg(listaIds(ids, de, ate)),
                     {{QStringLiteral("pidDestino"), idDestino},
                      {QStringLiteral("pidEmpresaColaborador"), empresaAtual}});
        if (progresso)
            progresso(int(ate));
    }
    // Commit comes only after every batch; an exception from execute leaves the loop before it.
    guard.commit();
    // Returns the number of ids given, not rows reported changed; an empty list runs no update and
    // returns 0.
    return int(ids.size());
}

} // namespace drav::transfere
