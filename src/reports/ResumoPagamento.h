#pragma once
// The gross payment summaries: quantities produced times the order's unit
// price, per worker, per production, per order, per team, and the gross
// totals per order and per worker. One definition per variant of the
// "Resumo Pagamento Bruto" menu (OpcaoRelatorio 0 to 5).
//
// Choices reach the statements only as parameters: `pextraempresa` (0 the
// company's own workers, 1 workers of other companies; variants 0 to 3),
// and the optional conditions below with their integer parameters.

#include "reports/Filtro.h"
#include "reports/Relatorio.h"

namespace drav::relatorios {

extern const Relatorio ResumoPgtoSintetico;      // 0: one line per worker
extern const Relatorio ResumoPgtoAnalitico;      // 1: one line per production
extern const Relatorio ResumoPgtoOperacao;       // 2: one line per order
extern const Relatorio ResumoPgtoTurma;          // 3: one line per team and operation
extern const Relatorio ResumoPgtoBrutoAnalitico; // 4: every status, per operation and order
extern const Relatorio ResumoPgtoValorBruto;     // 5: every status, per worker

// The screen names of the six report forms, by variant.
QString classeResumoPagto(int opcao);

// The optional conditions of each variant (empty where it has none).
struct CondicoesResumoPagto {
    QString colaborador; // :pidcolaborador
    QString turma;       // :pidturma
    QString ordem;       // :pidordem
    QString operacao;    // :pidoperacao
};
CondicoesResumoPagto condicoesResumoPagto(int opcao);

// Variants 0 to 3: the company's own workers ("empresa", the default) or
// workers of other companies ("extra-empresa"), as `pextraempresa` 0 or 1.
Filtro filtroExtraEmpresa();

} // namespace drav::relatorios
