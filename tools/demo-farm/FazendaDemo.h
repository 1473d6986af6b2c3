#pragma once
// A demo farm on a database that has the schema: two companies with their
// harvests, teams, workers with iButtons, varieties, plots, operation groups
// and operations, payroll events, service orders with unit prices, a season
// of production in daily rhythms (mostly status "A", some "F"),
// certificates and payroll entries. Deterministic for a seed. Everything is
// written through the bulk path in one transaction.

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace drav::demo {

struct Escala {
    qint64 producao = 20000; // production rows
    int colaboradores = 240; // workers of the first company
    int safra = 2024;        // the season: May to September of this year
    quint32 semente = 1;
};

struct Resumo {
    qint64 producoes = 0;
    qint64 atestados = 0;
    qint64 lancamentos = 0;
    int colaboradores = 0;
    int ordens = 0;
};

// Writes the farm; throws db::DbError (nothing stored) when the server refuses.
Resumo geraFazenda(db::Connection &conexao, const Escala &escala);

// The employees of the time-attendance company (table `arquivo`) matching
// the first company's workers, so that the worker import finds them.
void geraFuncionariosPonto(db::Connection &ponto, const Escala &escala);

// A few users of the program with their server accounts (the users form's
// own account step), for the login dialog: capitals, as it sends them.
// Users already in tbusuario are left as they are. Returns the logins added;
// throws db::DbError, or std::runtime_error for a login the server refuses.
QStringList geraUsuarios(const db::ConnectParams &conexao);

// A day of the collector terminal for the first team of the first company,
// in the collected file's layout: an order, then each worker's iButton and
// quantity, and the workers' punches.
QStringList diaDoColetor(const Escala &escala, const QDate &dia);

} // namespace drav::demo
