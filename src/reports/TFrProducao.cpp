/*
 * Builds the filter dialog of the daily production report for one team: a required team picked
 * through a search over tbturma by name or code, and a period that is neither preset when shown
 * nor checked. When printing, escolhasCompletas refuses a missing team. criaRelatorio picks the
 * report form from dados().OpcaoRelatorio through the report catalog. preparaConsulta adds the
 * team id as pidturma after the base class's own preparation.
 */
#include "reports/TFrProducao.h"

#include "data/TdmDados.h"
#include "forms/DescricaoPesquisa.h"
#include "platform/dialogs/Dialogs.h"
#include "reports/CatalogoRelatorios.h"
#include "reports/ProducaoTurma.h"

#include <QToolButton>

#include <stdexcept>
#include <string>

TFrProducao::TFrProducao(TdmDados &dados, QWidget *dono)
    : TFormFiltro(dados, QStringLiteral("Produção Diária por Turma"), dono) {
    gbTurma = adicionaSelecao(QStringLiteral("Selecione a Turma"), QString());
    gbTurma->mostraId().pesquisaCom(pesquisa2(QStringLiteral("Pesquisa de Turmas"),
                                              {{QStringLiteral("Nome da Turma"), QStringLiteral("nome"),
                                                QStringLiteral("tbturma"), QStringLiteral("N")},
                                               {QStringLiteral("Código"), QStringLiteral("idturma"),
                                                QStringLiteral("tbturma"), QStringLiteral("N")}}),
                                    QStringLiteral("idturma"), QStringLiteral("nome"));
    adicionaPeriodo(QStringLiteral("Selecione o Período"), {.verifica = false, .hojeAoMostrar = false});
}

bool TFrProducao::escolhasCompletas() {
    if (!gbTurma->todos())
        return true;
    drav::dlg::aviso(QStringLiteral("Informe a turma!"), drav::dlg::Icon::Warning);
    gbTurma->btPesquisa->setFocus();
    return false;
}

std::unique_ptr<TFormRelatorio> TFrProducao::criaRelatorio() {
    const int opcao = dados().OpcaoRelatorio;
    const auto *entrada = drav::relatorios::entradaRelatorio(drav::relatorios::classeProducaoTurma(opcao));
    // An OpcaoRelatorio with no catalog entry throws std::invalid_argument carrying the number.
    if (!entrada)
        throw std::invalid_argument("variante de produção por turma desconhecida: " + std::to_string(opcao));
    return entrada->cria(dados());
}

void TFrProducao::preparaConsulta(TFormRelatorio &relatorio) {
    TFormFiltro::preparaConsulta(relatorio);
    relatorio.QyRelatorio.setParam(QStringLiteral("pidturma"), *gbTurma->id());
}
