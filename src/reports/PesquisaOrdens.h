#pragma once
// The service-order search of the production and listing reports, "Pesquisa
// Ordens de Serviço": the company's orders above 0 (order 0 holds the
// medical certificates), one line per order in order-number order, with the
// names of its operation and plot. Each dialog calls it from its own "..."
// and does what it needs with the chosen row (its double-click is its own):
//
//     if (const auto ordem = pesquisaOrdensServico().escolhe(this)) {
//         edOrdem->setText(ordem->value("idordem").toString());
//         edOperacao->setText(ordem->value("nomeoperacao").toString());
//     }
//
// The chosen row has `idordem`, `nomeoperacao`, `nomegleba`, and the
// order's `idoperacao` and `idgleba`.

#include "forms/DescricaoPesquisa.h"

DescricaoPesquisa pesquisaOrdensServico();
