#pragma once
// What the program needs of its database beyond what the creation script
// gave databases made by earlier versions, and the step that adds it: run
// after the connection at start (a line on the splash) and by
// `dravtolvera-lote atualiza-banco`. Every index a later change needs is one
// more line of estruturaNecessaria() (and goes into the creation script too,
// so new databases have it from the start).

#include "platform/db/SchemaUpgrade.h"

#include <functional>

namespace drav::data {

const db::SchemaRequirements &estruturaNecessaria();

// Adds what the database lacks; `progresso` gets the line to show while a
// table is changed.
db::SchemaUpgradeReport atualizaBanco(db::Connection &conexao,
                                      const std::function<void(const QString &)> &progresso = {});

// The one message for the user when something could not be added (empty when
// everything is in place): what is missing, why, and how to add it later.
QString avisoAtualizacao(const db::SchemaUpgradeReport &relatorio);

} // namespace drav::data
