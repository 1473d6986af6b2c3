#pragma once
// Payroll entries typed by hand: the reference month they are listed under
// and the statements the entries screen lists them with.

#include <QString>

#include <optional>

namespace drav::db {
class Connection;
}

struct MesAno {
    int mes = 0;
    int ano = 0;
};

// The month and year typed, when both are whole numbers, the month from 1 to
// 12 and the year 2007 or later; nothing otherwise.
std::optional<MesAno> leMesAno(const QString &mes, const QString &ano);

// The entries of one worker in the reference month (:Pidcolaborador,
// :Pidempresa, :Pano, :Pmes).
QString sqlLancamentosDoColaborador();
// One entry, chosen by its number, in the reference month (:pidlancamento,
// :Pidempresa, :Pano, :Pmes).
QString sqlLancamentoEscolhido();

// Whether entries or service orders of `empresa` are paid under `evento`.
// Nothing in the schema ties them to the event, so the server would let it
// go and leave them under a code the payroll system is never told about.
bool eventoEmUso(drav::db::Connection &conexao, qint64 empresa, qint64 evento);
