#pragma once
// Reopening a shared dataset on chosen key values: what every search of a
// register ends with. The session's company and harvest fill the parameters
// the caller did not give, so a register never shows another company's rows
// by forgetting one.
//
//   reabreNaEmpresa(dmDados->TbGleba, {{"Pidgleba", escolhida}});
//   // select ... where idgleba = :Pidgleba and idempresa = :Pidempresa

#include "platform/dataset/Dataset.h"

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

using ValoresParametros = std::vector<std::pair<QString, QVariant>>;

// Closes `dataset`, sets the parameters given (names in any letter case) and
// opens it again.
void reabre(drav::ds::Dataset &dataset, const ValoresParametros &parametros);

// The same; `Pidempresa` takes `empresa` and `Pidsafra` takes `safra` when the
// statement has them and the caller did not give them.
void reabreNaEmpresa(drav::ds::Dataset &dataset, const ValoresParametros &parametros, int empresa, int safra);

// With the current company and harvest of the session.
void reabreNaEmpresa(drav::ds::Dataset &dataset, const ValoresParametros &parametros = {});
