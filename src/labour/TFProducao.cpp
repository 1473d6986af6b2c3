/*
 * Production-per-worker screen over the shared production table; auto-edit is on, so typing starts
 * an edit. The sequence, quantity, hour and harvest boxes are read-only, and date and status are
 * disabled, unless the screen is opened with ModoLancamento: its FormShow then unlocks them and
 * starts a new row, and otherwise the include action is hidden. The worker's company column is set
 * to the current company when a worker is picked and, if it is still zero at save, to the entry's
 * own company. The production search is public and is also used by the maintenance screen.
 */
#include "labour/TFProducao.h"

#include "data/TdmDados.h"
#include "forms/Reabre.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbChoices.h"
#include "platform/widgets/DbEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

DescricaoPesquisa pesquisaColaboradores() {
    return pesquisa2("Pesquisa de Colaborador", {{"Colaborador", "nome", "tbcolaborador", "N"},
                                                 {"Código", "idcolaborador", "tbcolaborador", "N"}});
}

// Every order of the company, of any harvest and situation.
DescricaoPesquisa pesquisaOrdens() {
    return pesquisa2("Pesquisa de Ordem", {{"Ordem", "idordem", "tbordem", "N"},
                                           {"Operação", "nomeoperacao", "tboperacao", "N"},
                                           {"", "idoperacao", "tboperacao", "J", true}});
}

} // namespace

DescricaoPesquisa pesquisaProducao() {
    // Entries are searched by sequence, date or worker name; the untitled row with the true flag
    // names the worker key.
    return pesquisa2("Pesquisa de Produção", {{"Sequência", "idproducao", "tbproducao", "N"},
                                              {"Data", "data", "tbproducao", "N"},
                                              {"Colaborador", "nome", "tbcolaborador", "N"},
                                              {"", "idcolaborador", "tbcolaborador", "J", true}});
}

TFProducao::TFProducao(QWidget *parent) : TFPai(parent) {
    setObjectName("FProducao");
    titulo("Produção por Colaborador");
    fonte(dmDados->TbProducao);
    DtsPadrao->setAutoEdit(true);
    EdtSequencia = campo("idproducao", "Sequência").direita();
    EdtData = campos().aoLado().data("data", "Data");
    // The order lookup shows the order number itself as its name, which is what saving checks for.
    Ordem = campos().consulta("Ordem", pesquisaOrdens(), {{"idordem"}}, "idordem");
    EdtColaborador = campo("idcolaborador", "Colaborador").desabilitado().direita();
    Nome = campos().aoLado().consulta("Nome", pesquisaColaboradores(), {{"idcolaborador"}}, "nome", 3);
    EdtQuantidade = campo("qtdunit", "Quantidade").direita();
    CbxStatus = new drav::ui::DbComboBox(Painel);
    CbxStatus->setDataSource(DtsPadrao);
    CbxStatus->setDataField("status");
    CbxStatus->setChoices({"A", "F"}, {});
    campos().aoLado().poe(CbxStatus, "Status");
    EdtHora = campo("hora", "Hora");
    EdtSafra = campos().aoLado().campo("idsafra", "Safra").direita();
    CbxInativos = new QComboBox(Painel);
    CbxInativos->addItems({"Sim", "Não"});
    campos().aoLado().poe(CbxInativos, "Inativos");
    campos().fecha();
    for (drav::ui::DbEdit *e : {EdtSequencia, EdtQuantidade, EdtHora, EdtSafra})
        e->setDataReadOnly(true);
    EdtData->setEnabled(false);
    CbxStatus->setEnabled(false);
    // Index 0, "Sim", turns on MostraDemitidos in the worker search's criteria; "Não" turns it
    // off.
    connect(CbxInativos, &QComboBox::currentIndexChanged, this,
            [this](int i) { Nome->descricao().criterios.MostraDemitidos = i == 0; });
    // A worker is always picked from the current company.
    connect(Nome, &CaixaConsulta::escolhido, this, [] {
        dmDados->TbProducao.fieldByName("idempresacolaborador").setAsInteger(dmDados->EmpresaAtual);
    });
}

void TFProducao::liberaDigitacao() {
    for (drav::ui::DbEdit *e : {EdtSequencia, EdtQuantidade, EdtHora, EdtSafra})
        e->setDataReadOnly(false);
    EdtData->setEnabled(true);
    CbxStatus->setEnabled(true);
}

void TFProducao::FormShow() {
    TFPai::FormShow();
    // Include is shown only in entry mode, so a screen opened for viewing cannot start a new row
    // from the tool bar.
    ActIncluir->setVisible(ModoLancamento);
    if (!ModoLancamento)
        return;
    // Unlocked before the include so the new row's boxes can be typed in right away.
    liberaDigitacao();
    ActIncluirExecute();
}

void TFProducao::ActIncluirExecute() {
    TFPai::ActIncluirExecute();
    EdtSequencia->setFocus();
}

void TFProducao::ActAlterarExecute() {
    // Altering needs a found entry; with an empty table it warns, focuses nothing and stays.
    if (dmDados->TbProducao.isEmpty())
        return aviso("Para alterar algum valor, é preciso LOCALIZAR uma produção!", nullptr);
    TFPai::ActAlterarExecute();
}

void TFProducao::ActGravarExecute() {
    if (Ordem->nome()->text().isEmpty())
        return aviso("Favor informar a Ordem!", Ordem->botao());
    if (Nome->nome()->text().isEmpty())
        return aviso("Favor informar o Nome!", Nome->botao());
    drav::ds::Field &empresaColaborador = dmDados->TbProducao.fieldByName("idempresacolaborador");
    // Zero means no worker pick set the column, so the entry's own company is used: an entry of
    // company 2 gets idempresacolaborador 2.
    if (empresaColaborador.asInteger() == 0)
        empresaColaborador.setValue(dmDados->TbProducao.fieldByName("idempresa").value());
    TFPai::ActGravarExecute();
}

void TFProducao::ActLocalizarExecute() {
    if (const auto linha = pesquisaProducao().escolhe(this))
        reabreNaEmpresa(dmDados->TbProducao, {{"Pidproducao", linha->value("idproducao")}});
}
