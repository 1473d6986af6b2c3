/*
 * Edits the payroll events of the current company over dmDados->TbEventos, using TFPai's standard
 * register actions. Saving needs both the code and the description. Deleting first asks
 * eventoEmUso, on the main connection and for EmpresaAtual, and refuses while any entry or service
 * order of that company uses the event. Localizar reopens the dataset on the chosen event within
 * the current company.
 */
#include "labour/TFEvento.h"

#include "data/TdmDados.h"
#include "forms/Reabre.h"
#include "labour/Lancamentos.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/DbEdit.h"

namespace ds = drav::ds;

namespace {

DescricaoPesquisa pesquisaEventos() {
    return pesquisa2("Pesquisa de Eventos", {{"Descrição do Evento", "descricao", "tbeventos", "N"},
                                             {"Evento", "idevento", "tbeventos", "N"}});
}

} // namespace

TFEvento::TFEvento(QWidget *parent) : TFPai(parent) {
    setObjectName("FEvento");
    titulo("Cadastro de Eventos");
    fonte(dmDados->TbEventos);
    // The event code is typed by the user, not generated, because it must match the code of the
    // outside payroll system.
    EdtCodigo = campo("idevento").maiusculas().direita();
    EdtDescricao = campo("descricao", {}, 3).maiusculas();
    campos().fecha();
}

void TFEvento::FormShow() {
    TFPai::FormShow();
    EdtCodigo->setFocus();
}

void TFEvento::ActGravarExecute() {
    // Both fields are checked, and either failure puts the focus on the description.
    if (vazio("idevento") || vazio("descricao"))
        return aviso("Favor preencher todos os campos!", EdtDescricao);
    TFPai::ActGravarExecute();
}

void TFEvento::ActExcluirExecute() {
    ds::Dataset &eventos = dmDados->TbEventos;
    // The usage check runs only when a row is current. Otherwise the standard delete is left to
    // handle the empty case.
    if (eventos.isActive() && eventos.currentIndex() >= 0 &&
        eventoEmUso(dmDados->ConexaoBD, dmDados->EmpresaAtual, eventos.fieldByName("idevento").asInteger()))
        return drav::dlg::aviso("Este registro esta ligado a outras Tabelas e não pode ser Excluído !!!");
    TFPai::ActExcluirExecute();
}

void TFEvento::ActLocalizarExecute() {
    if (const auto linha = pesquisaEventos().escolhe(this))
        reabreNaEmpresa(dmDados->TbEventos, {{"Pidevento", linha->value("idevento")}});
}
