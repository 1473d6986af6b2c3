/*
 * Builds one filter dialog that serves every payment summary variant. It holds groups for the
 * period, worker, team, a company/extra-company option, work order and operation, and each
 * selection is searched in its own table. arranja shows only the groups the current variant uses.
 * criaRelatorio picks the report form from OpcaoRelatorio. preparaConsulta tells each group
 * whether the variant uses it before the base class prepares the statement.
 */
#include "reports/TFrResumoPagto.h"

#include "data/TdmDados.h"
#include "forms/DescricaoPesquisa.h"
#include "reports/CatalogoRelatorios.h"
#include "reports/ResumoPagamento.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Workers are searched by name or by matricula (idcolaborador); a third column reads "memoria" of
// tbcolaborador under the caption "Button".
DescricaoPesquisa pesquisaColaboradores() {
    return pesquisa2(QStringLiteral("Pesquisa de Colaboradores"),
                     {{QStringLiteral("Nome da Colaborador"), QStringLiteral("nome"),
                       QStringLiteral("tbcolaborador"), QStringLiteral("N")},
                      {QStringLiteral("Matricula"), QStringLiteral("idcolaborador"),
                       QStringLiteral("tbcolaborador"), QStringLiteral("N")},
                      {QStringLiteral("Button"), QStringLiteral("memoria"), QStringLiteral("tbcolaborador"),
                       QStringLiteral("N")}});
}

DescricaoPesquisa pesquisaTurmas() {
    return pesquisa2(QStringLiteral("Pesquisa de Turma"),
                     {{QStringLiteral("Nome da Turma"), QStringLiteral("nome"), QStringLiteral("tbturma"),
                       QStringLiteral("N")},
                      {QStringLiteral("Código"), QStringLiteral("idturma"), QStringLiteral("tbturma"),
                       QStringLiteral("N")}});
}

// Work orders are searched by code only, which is why the OS group below shows idordem in both its
// id and its name slots.
DescricaoPesquisa pesquisaOrdens() {
    return pesquisa2(QStringLiteral("Pesquisa de OS"), {{QStringLiteral("Codigo"), QStringLiteral("idordem"),
                                                         QStringLiteral("tbordem"), QStringLiteral("N")}});
}

DescricaoPesquisa pesquisaOperacoes() {
    return pesquisa2(QStringLiteral("Pesquisa de Operacao"),
                     {{QStringLiteral("Codigo"), QStringLiteral("idoperacao"), QStringLiteral("tboperacao"),
                       QStringLiteral("N")},
                      {QStringLiteral("Nome"), QStringLiteral("nomeoperacao"), QStringLiteral("tboperacao"),
                       QStringLiteral("N")}});
}

} // namespace

TFrResumoPagto::TFrResumoPagto(TdmDados &dados, QWidget *dono)
    : TFormFiltro(dados, QStringLiteral("Relatório"), dono) {
    adicionaPeriodo(QStringLiteral("Período"));
    gbColaborador = adicionaSelecao(QStringLiteral("Selecione o Colaborador"));
    gbColaborador->pesquisaCom(pesquisaColaboradores(), QStringLiteral("idcolaborador"),
                               QStringLiteral("nome"));
    gbTurma = adicionaSelecao(QStringLiteral("Selecione a Turma"));
    gbTurma->pesquisaCom(pesquisaTurmas(), QStringLiteral("idturma"), QStringLiteral("nome")).mostraId();
    rgFiltro = adicionaOpcoes(QStringLiteral("Filtrar por"), drav::relatorios::filtroExtraEmpresa());
    gbOS = adicionaSelecao(QStringLiteral("Selecione a OS"), QStringLiteral("TODAS"));
    gbOS->pesquisaCom(pesquisaOrdens(), QStringLiteral("idordem"), QStringLiteral("idordem"));
    // The operation box opens on "TODOS" but a double-click brings it back to "TODAS".
    BoxOperacao = adicionaSelecao(QStringLiteral("Selecione a Operação"), QStringLiteral("TODAS"));
    BoxOperacao->pesquisaCom(pesquisaOperacoes(), QStringLiteral("idoperacao"),
                             QStringLiteral("nomeoperacao"));
    BoxOperacao->edNome->setText(QStringLiteral("TODOS"));
    // Order and operation start hidden while worker and team stay visible until arranja runs for a
    // variant.
    gbOS->hide();
    BoxOperacao->hide();
}

// Worked cases: 0 or 1 shows only the worker, 2 only the OS, 3 only the team, and 4 or more both
// OS and operation. rgFiltro is never hidden here.
void TFrResumoPagto::arranja(int opcao) {
    const bool porColaborador = opcao == 0 || opcao == 1;
    const bool porOrdem = opcao == 2 || opcao >= 4;
    gbColaborador->setVisible(porColaborador);
    gbTurma->setVisible(opcao == 3);
    gbOS->setVisible(porOrdem);
    BoxOperacao->setVisible(opcao >= 4);
    if (opcao == 3) {
        // Removing and reinserting at the worker's index puts the team right before the hidden
        // worker group. A second call with 3 lands in the same spot, so the move is stable.
        corpo()->removeWidget(gbTurma);
        corpo()->insertWidget(corpo()->indexOf(gbColaborador), gbTurma);
    }
    // Resizes the dialog to the groups now visible, so hidden groups leave no gap.
    adjustSize();
}

std::unique_ptr<TFormRelatorio> TFrResumoPagto::criaRelatorio() {
    const auto *entrada =
        drav::relatorios::entradaRelatorio(drav::relatorios::classeResumoPagto(dados().OpcaoRelatorio));
    // An unknown variant throws std::invalid_argument with its number instead of returning an
    // empty form.
    if (!entrada)
        throw std::invalid_argument("variante de resumo de pagamento desconhecida: " +
                                    std::to_string(dados().OpcaoRelatorio));
    return entrada->cria(dados());
}

// Only the variant's own choices reach its statement, each as an integer;
// the company filter goes where the variant's statement has it.
void TFrResumoPagto::preparaConsulta(TFormRelatorio &relatorio) {
    // The condition flags for this variant say which of the four groups it uses. Each group gets
    // its flag and the parameter it fills, and this happens before the base preparation is called.
    const auto condicoes = drav::relatorios::condicoesResumoPagto(dados().OpcaoRelatorio);
    gbColaborador->condicao(condicoes.colaborador, QStringLiteral("pidcolaborador"));
    gbTurma->condicao(condicoes.turma, QStringLiteral("pidturma"));
    gbOS->condicao(condicoes.ordem, QStringLiteral("pidordem"));
    BoxOperacao->condicao(condicoes.operacao, QStringLiteral("pidoperacao"));
    TFormFiltro::preparaConsulta(relatorio);
}
