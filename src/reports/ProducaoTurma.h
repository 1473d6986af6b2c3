#pragma once
// Daily production of one team's own workers, printed as blocks of text (no
// standard header): one block per worker, day and order, and a summary with
// the worker-days. Variants of the "Produção Diária por Turma" dialog
// (OpcaoRelatorio 1, 2, 3). Parameters: `pdataini`, `pdatafim`, `pidturma`.

#include "reports/Relatorio.h"

namespace drav::relatorios {

extern const Relatorio ProducaoDiaria;          // 1: the blocks, then the summary
extern const Relatorio OrdemProducao;           // 2: grouped per order, each on a new page
extern const Relatorio ProducaoDiariaAnalitico; // 3: with the plot, and a table of orders

// The screen names of the three report forms, by variant (empty otherwise).
QString classeProducaoTurma(int opcao);

} // namespace drav::relatorios
