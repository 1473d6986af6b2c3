/*
 * Each function names the row whose write gives a transaction its turn: either a company's own
 * tbempresa row, or the tbpais row keyed "BRA" for a turn shared by all companies.
 */
#include "data/VezDeGravar.h"

namespace drav::data {

// Company 7 gives the description "da empresa 7".
ds::SerialKey vezDaEmpresa(int empresa) {
    return {.table = QStringLiteral("tbempresa"),
            .keyColumn = QStringLiteral("idempresa"),
            .key = empresa,
            .column = QStringLiteral("nome"),
            .description = QStringLiteral("da empresa %1").arg(empresa)};
}

ds::SerialKey vezDeTodasAsEmpresas() {
    return {.table = QStringLiteral("tbpais"),
            .keyColumn = QStringLiteral("Idpais"),
            .key = QStringLiteral("BRA"),
            .column = QStringLiteral("nome"),
            .description = QStringLiteral("de todas as empresas")};
}

} // namespace drav::data
