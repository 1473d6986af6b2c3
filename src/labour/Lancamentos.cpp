/*
 * Builds the SQL and the checks behind the entries screen. A month and year parser takes only
 * short digit strings. Two SELECTs share one join of entries to their worker and event within the
 * same company. An existence test looks for an event in entries and service orders. The SQL texts
 * are only built here; the caller binds the named parameters and runs them.
 */
#include "labour/Lancamentos.h"

#include "platform/db/Connection.h"

#include <QRegularExpression>

namespace {

// Digits only: no sign, no separators, nothing the locale could read.
std::optional<int> inteiro(const QString &texto) {
    // Anchored to one to four digits. " 05" passes after trimming and gives 5, while "-3", "1.0"
    // and "12345" are refused. Four digits also keep toInt far from overflow.
    static const QRegularExpression digitos(QStringLiteral("^\\d{1,4}$"));
    const QString t = texto.trimmed();
    if (!digitos.match(t).hasMatch())
        return std::nullopt;
    return t.toInt();
}

// Both joins also match idempresa, so a worker or event number that another company reuses never
// pairs with this company's entries. An entry whose worker or event row is missing is left out of
// the list.
QString lancamentosComEventos() {
    return QStringLiteral(
        "Select l.*, t.nome, e.descricao from tblancamento l"
        " inner join tbcolaborador t on t.idcolaborador = l.idcolaborador and t.idempresa = l.idempresa"
        " inner join tbeventos e on e.idevento = l.idevento and e.idempresa = l.idempresa");
}

} // namespace

std::optional<MesAno> leMesAno(const QString &mes, const QString &ano) {
    const auto m = inteiro(mes);
    const auto a = inteiro(ano);
    // Both texts must parse before the ranges are checked. "13" parses but is above 12, and "2006"
    // is below the lower bound. "03" with "2010" gives {3, 2010}.
    if (!m || !a || *m < 1 || *m > 12 || *a < 2007)
        return std::nullopt;
    return MesAno{*m, *a};
}

QString sqlLancamentosDoColaborador() {
    return lancamentosComEventos() +
           QStringLiteral(" where l.idempresa = :Pidempresa and l.ano = :Pano and l.mes = :Pmes"
                          " and l.idcolaborador = :Pidcolaborador");
}

QString sqlLancamentoEscolhido() {
    return lancamentosComEventos() +
           QStringLiteral(" where l.idempresa = :Pidempresa and l.ano = :Pano and l.mes = :Pmes"
                          " and idlancamento = :pidlancamento");
}

// One round trip: the server ORs the two exists() tests and returns a single value in row 0,
// column 0. Any non-zero value means the event is in use.
bool eventoEmUso(drav::db::Connection &conexao, qint64 empresa, qint64 evento) {
    const drav::db::Params chave{{QStringLiteral("empresa"), empresa}, {QStringLiteral("evento"), evento}};
    return conexao
               .query(
                   QStringLiteral("select exists(select 1 from tblancamento where idempresa = :empresa and "
                                  "idevento = :evento) or exists(select 1 from tbordem where idempresa = "
                                  ":empresa and idevento = :evento)"),
                   chave)
               .integer(0, 0) != 0;
}
