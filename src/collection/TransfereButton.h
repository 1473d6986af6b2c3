#pragma once
// Moving the productions of one worker, in the current harvest and a period,
// to another worker of the current company: only the owner columns of the
// production rows change. No screen: the transfer dialog and the tests call
// it.

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace drav::transfere {

// One row of the list "Produções no período selecionado".
struct Producao {
    qint64 idproducao = 0;
    QDate data;
    QString nome;    // the worker's name recorded for that company
    QString memoria; // the worker's iButton
    double qtdunit = 0;
};

// The productions of worker (idcolaborador, empresa) in the harvest between
// both dates (both included), in the order of their ids.
std::vector<Producao> producoes(db::Connection &conn, int idcolaborador, int empresa, int safra,
                                const QDate &inicial, const QDate &final);

// The origin company's code as typed: a whole number, or nothing.
std::optional<int> codigoEmpresa(const QString &texto);

// Moves the listed productions to worker `idDestino` of company
// `empresaAtual`, all or none, in one transaction; returns how many rows were
// moved. Throws db::DbError when anything failed (nothing is moved then).
// `progresso` is called after each statement with the rows done so far.
int transfere(db::Connection &conn, const std::vector<qint64> &ids, int idDestino, int empresaAtual,
              const std::function<void(int feitos)> &progresso = {}, int linhasPorComando = 500);

} // namespace drav::transfere
