/*
 * Builds the service order screen. An order box holds the code, lookups for plot, operation, event
 * and unit, three dates, the unit price, situation and type combos, and a read-only harvest. A
 * disabled teams panel below is fed by its own data source over the shared team dataset, which is
 * opened on show when it is not already active. Inclusion focuses the plot lookup, saving requires
 * the code and the plot, operation and event names in that order, and the search reopens the order
 * table for the picked order number.
 */
#include "labour/TFOrdem.h"

#include "data/TdmDados.h"
#include "forms/Reabre.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbChoices.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

DescricaoPesquisa pesquisaOrdens() {
    // Shows the order number, operation name and plot name; the two untitled rows with the true
    // flag name the operation and plot keys, and Distinto is set on the criteria.
    DescricaoPesquisa p =
        pesquisa2("Pesquisa Ordens de Serviço", {{"Código", "idordem", "tbordem", "N"},
                                                 {"Nome da Operação", "nomeoperacao", "tboperacao", "N"},
                                                 {"Nome da Gleba", "nomegleba", "tbgleba", "N"},
                                                 {"", "idoperacao", "tboperacao", "J", true},
                                                 {"", "idgleba", "tbgleba", "J", true}});
    p.criterios.Distinto = true;
    return p;
}

DescricaoPesquisa pesquisaGlebas() {
    return pesquisa2("Pesquisa de Gleba",
                     {{"Gleba", "nomegleba", "tbgleba", "N"}, {"Código", "idgleba", "tbgleba", "N"}});
}

DescricaoPesquisa pesquisaOperacoes() {
    return pesquisa2("Pesquisa de Operação", {{"Operação", "nomeoperacao", "tboperacao", "N"},
                                              {"Código", "idoperacao", "tboperacao", "N"}});
}

DescricaoPesquisa pesquisaEventos() {
    return pesquisa2("Pesquisa de Eventos",
                     {{"Evento", "descricao", "tbeventos", "N"}, {"Código", "idevento", "tbeventos", "N"}});
}

DescricaoPesquisa pesquisaUnidades() {
    return pesquisa2("Pesquisa de Unidades", {{"Unidade", "nomeunidade", "tbunidade", "N"},
                                              {"Código", "idunidade", "tbunidade", "N"}});
}

// A combo bound to one field of the data source, offering a fixed list of stored values; the
// second argument to setChoices is empty.
drav::ui::DbComboBox *lista(drav::ui::DataSource *fonte, const QString &campo, const QStringList &valores,
                            QWidget *pai) {
    auto *combo = new drav::ui::DbComboBox(pai);
    combo->setDataSource(fonte);
    combo->setDataField(campo);
    combo->setChoices(valores, {});
    return combo;
}

} // namespace

TFOrdem::TFOrdem(QWidget *parent) : TFPai(parent) {
    setObjectName("FOrdem");
    titulo("Ordens de Serviço");
    fonte(dmDados->TbOrdem);
    auto *grpOrdem = new QGroupBox("Ordem", Painel);
    GrpTurmas = new QGroupBox("Turmas", Painel);
    auto *layout = new QVBoxLayout(Painel);
    layout->addWidget(grpOrdem);
    layout->addWidget(GrpTurmas);

    FolhaCampos folha(grpOrdem, DtsPadrao);
    EdtCodigo = folha.campo("idordem", "Código").direita();
    // The code is capped at six characters.
    EdtCodigo->setMaxTextLength(6);
    EdtCodigo->setFocusPolicy(Qt::ClickFocus); // Tab skips the number the screen proposes
    Gleba = folha.consulta("Gleba", pesquisaGlebas(), {{"idgleba"}}, "nomegleba", 3);
    Operacao = folha.consulta("Operação", pesquisaOperacoes(), {{"idoperacao"}}, "nomeoperacao", 3);
    Evento = folha.consulta("Evento", pesquisaEventos(), {{"idevento"}}, "descricao", 3);
    Unidade = folha.consulta("Unidade", pesquisaUnidades(), {{"idunidade"}}, "nomeunidade", 3);
    EdtEmissao = folha.data("dataordem", "Data de Emissão");
    EdtInicio = folha.aoLado().data("datainicio", "Início Trabalho");
    EdtFinal = folha.aoLado().data("datafim", "Final Trabalho");
    EdtPreco = folha.campo("precounit", "Preço Unitário").direita();
    CbxSituacao = lista(DtsPadrao, "status", {"A", "I", "C"}, grpOrdem);
    folha.aoLado().poe(CbxSituacao, "Situação");
    CbxTipo = lista(DtsPadrao, "tipopd", {"P", "D"}, grpOrdem);
    folha.aoLado().poe(CbxTipo, "Tipo");
    EdtSafra = folha.campo("idsafra", "Safra").direita();
    // The harvest is shown but read-only through the data binding.
    EdtSafra->setDataReadOnly(true);
    folha.fecha();
    montaTurmas();
}

// The order's teams, shown and never edited.
void TFOrdem::montaTurmas() {
    // The panel is disabled at the end of this method, so its buttons and grid are display-only.
    auto *painel = new QGroupBox("Turmas Presentes", GrpTurmas);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(new QPushButton("Incluir", painel));
    botoes->addWidget(new QPushButton("Excluir", painel));
    botoes->addStretch();
    // DtsTurmas belongs to the form and points at the shared TbTurmaOrdem dataset, separate from
    // DtsPadrao.
    DtsTurmas = new drav::ui::DataSource(this);
    DtsTurmas->setDataset(&dmDados->TbTurmaOrdem);
    GrdTurmas = new drav::ui::DbGrid(painel);
    GrdTurmas->setDataSource(DtsTurmas);
    GrdTurmas->setColumns({{.fieldName = "idturma", .title = "Turma"}});
    auto *colunas = new QVBoxLayout(painel);
    colunas->addLayout(botoes);
    colunas->addWidget(GrdTurmas);
    (new QVBoxLayout(GrpTurmas))->addWidget(painel);
    painel->setEnabled(false);
}

void TFOrdem::FormShow() {
    TFPai::FormShow();
    // Opened only if inactive; later shows keep the dataset in whatever state it already has.
    if (!dmDados->TbTurmaOrdem.isActive())
        dmDados->TbTurmaOrdem.open();
}

void TFOrdem::ActIncluirExecute() {
    TFPai::ActIncluirExecute();
    // Focus goes to the plot lookup's button, because the code box takes focus only by click.
    Gleba->botao()->setFocus();
}

void TFOrdem::ActGravarExecute() {
    if (vazio("idordem"))
        return aviso("Favor informar o código!", EdtCodigo);
    // Plot, operation and event are checked by their shown names, not by their ids; the unit is
    // not required.
    if (Gleba->nome()->text().isEmpty())
        return aviso("Favor informar a Gleba!", Gleba->botao());
    if (Operacao->nome()->text().isEmpty())
        return aviso("Favor informar a Operação!", Operacao->botao());
    if (Evento->nome()->text().isEmpty())
        return aviso("Favor informar o Evento!", Evento->botao());
    TFPai::ActGravarExecute();
}

void TFOrdem::ActLocalizarExecute() {
    if (const auto linha = pesquisaOrdens().escolhe(this))
        reabreNaEmpresa(dmDados->TbOrdem, {{"Pidordem", linha->value("idordem")}});
}
