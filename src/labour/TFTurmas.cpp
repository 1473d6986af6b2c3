/*
 * Maintains the teams of the current company through the shared form base, with each edit bound to
 * a column of dmDados->TbTurma. Searching reopens the table on the chosen team. Deleting is
 * refused when no row is shown or the shown team is number 0, and saving is refused until a code
 * is typed.
 */
#include "labour/TFTurmas.h"

#include "data/TdmDados.h"
#include "forms/Reabre.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/DbEdit.h"

namespace {

// Lets the user search teams in tbturma by code or by team name.
DescricaoPesquisa pesquisaTurmas() {
    return pesquisa2("Pesquisa de Turmas",
                     {{"Código", "idturma", "tbturma", "N"}, {"Nome da Turma", "nome", "tbturma", "N"}});
}

} // namespace

TFTurmas::TFTurmas(QWidget *parent) : TFPai(parent) {
    setObjectName("FTurmas");
    titulo("Turmas");
    fonte(dmDados->TbTurma);
    EdtCodigo = campo("idturma").maiusculas().direita();
    EdtNome = campo("nome").maiusculas();
    EdtResponsavel = campo("responsavel", {}, 2).maiusculas();
    campos().fecha();
}

// Nothing shown counts as team 0 too: there is nothing to delete.
bool TFTurmas::mostraTurmaZero() const {
    const drav::ds::Dataset &turma = dmDados->TbTurma;
    return !turma.isActive() || turma.isEmpty() || turma.fieldByName("idturma").asInteger() == 0;
}

void TFTurmas::ActIncluirExecute() {
    EdtCodigo->setFocus();
    TFPai::ActIncluirExecute();
}

void TFTurmas::ActGravarExecute() {
    // An empty code stops the save before the base class runs, and the focus moves to the code
    // box.
    if (vazio("idturma"))
        return aviso("Favor informar o código!", EdtCodigo);
    TFPai::ActGravarExecute();
}

void TFTurmas::ActExcluirExecute() {
    if (mostraTurmaZero())
        return drav::dlg::aviso("Este registro não pode ser excluído!", drav::dlg::Icon::Critical);
    TFPai::ActExcluirExecute();
}

void TFTurmas::ActLocalizarExecute() {
    if (const auto linha = pesquisaTurmas().escolhe(this))
        reabreNaEmpresa(dmDados->TbTurma, {{"Pidturma", linha->value("idturma")}});
    // This runs even when the search is cancelled, so the delete action reflects whatever row is
    // now shown.
    if (mostraTurmaZero())
        ActExcluir->setEnabled(false);
}
