/*
 * Parameter screen over its own query TbVerParam, filtered by unit, company and harvest and bound
 * through DtsPadrao to a quantity box, a date box and a grid. The unit sits in two plain line
 * edits that are not data-bound; the unit search fills them, or the code is typed, and the code is
 * read from them on insert and again before each save. The tool bar's search button replaces the
 * search action: it first settles a pending edit by saving or cancelling, then runs the unit
 * search and reopens the query for the unit picked. The destructor unbinds the controls because
 * the query member is destroyed before them.
 */
#include "labour/TFParametro.h"

#include "data/ManipuladoresErro.h"
#include "data/TdmDados.h"
#include "forms/Reabre.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace ds = drav::ds;

// TbVerParam is a member built on the shared connection, and it is configured before fonte binds
// the form to it.
TFParametro::TFParametro(QWidget *parent) : TFPai(parent), TbVerParam(dmDados->ConexaoBD, "TbVerParam") {
    setObjectName("FParametro");
    titulo("Parâmetros");
    configuraTbVerParam();
    fonte(TbVerParam);
    auto *coluna = new QVBoxLayout(Painel);
    montaUnidade();
    montaParametros();
    coluna->addWidget(GroupBox1);
    coluna->addWidget(PageControl1, 1);
    trocaBotaoLocalizar();
}

TFParametro::~TFParametro() {
    // The controls go after the query, which is a member: unbind them first.
    DBGrid1->setDataSource(nullptr);
    DtsPadrao->setDataset(nullptr);
}

void TFParametro::configuraTbVerParam() {
    TbVerParam.setSql(
        "select * from tbparametro where idunidade = :Pidunidade and idempresa = :Pidempresa and "
        "idsafra = :Pidsafra");
    // The key and scope fields are hidden; company, harvest and unit are required and are filled
    // by the after-insert hook.
    TbVerParam.defineFields({
        {.name = "idparametro", .visible = false},
        {.name = "qtdlitro", .displayLabel = "Quantidade de Litros"},
        {.name = "idempresa", .required = true, .visible = false},
        {.name = "idsafra", .required = true, .visible = false},
        {.name = "datavigor", .displayLabel = "Data a vigorar"},
        {.name = "idunidade", .required = true, .visible = false},
    });
    TbVerParam.setUpdateTable("tbparametro");
    // Every new row gets its unit, company and harvest through TbVerParamAfterInsert.
    TbVerParam.setAfterInsert([this](ds::Dataset &d) { TbVerParamAfterInsert(d); });
    TbVerParam.setOnPostError(QyOnPostError);
    TbVerParam.setOnDeleteError(QyOnDeleteError);
}

// Plain boxes: the unit code may be typed by hand as well as searched.
void TFParametro::montaUnidade() {
    GroupBox1 = new QGroupBox("Informe o tipo de Unidade", Painel);
    FolhaCampos unidade(GroupBox1, DtsPadrao);
    EdtCodigo = new QLineEdit(GroupBox1);
    EdtCodigo->setObjectName("EdtCodigo");
    EdtCodigo->setMaxLength(3); // the size of a unit code
    EdtNome = new QLineEdit(GroupBox1);
    EdtNome->setObjectName("EdtNome");
    unidade.poe(EdtCodigo, "Có&digo");
    unidade.aoLado().poe(EdtNome, "&Nome");
    // Column 1 takes the extra width, so the name box stretches while the code box stays narrow.
    unidade.grade()->setColumnStretch(1, 1);
}

void TFParametro::montaParametros() {
    PageControl1 = new QTabWidget(Painel);
    TabParametros = new QWidget(PageControl1);
    PageControl1->addTab(TabParametros, "Parâmetros");
    auto *grupo = new QGroupBox(TabParametros);
    FolhaCampos campos(grupo, DtsPadrao);
    EdtQuantidade = campos.campo("qtdlitro", "Quantidade");
    EdtDataVigor = campos.aoLado().data("datavigor");

    DBGrid1 = new drav::ui::DbGrid(TabParametros);
    DBGrid1->setDataSource(DtsPadrao);
    DBGrid1->setColumns({{.fieldName = "qtdlitro", .title = "Quantidade de Litros", .width = 160},
                         {.fieldName = "datavigor", .title = "Data a vigorar", .width = 120}});
    DBGrid1->setMinimumSize(320, 160);
    auto *coluna = new QVBoxLayout(TabParametros);
    coluna->addWidget(grupo);
    coluna->addWidget(DBGrid1, 1);
}

void TFParametro::trocaBotaoLocalizar() {
    // A new action with the same icon and text takes the search action's place on the tool bar;
    // the old action is added to the window so its shortcut still works there.
    ToolButton6 = new QAction(ActLocalizar->icon(), ActLocalizar->text(), this);
    ToolBar1->insertAction(ActLocalizar, ToolButton6);
    ToolBar1->removeAction(ActLocalizar);
    addAction(ActLocalizar); // keeps its F3 in the window
    connect(ToolButton6, &QAction::triggered, this, &TFParametro::ToolButton6Click);
}

QString TFParametro::unidade() const {
    return EdtCodigo->text().trimmed();
}

// ---- handlers ----

void TFParametro::ActLocalizarExecute() {
    ToolButton6Click();
}

void TFParametro::ToolButton6Click() {
    // With an edit pending, "No" cancels and stops; "Yes" saves, and a row still in edit after
    // that means the save was refused, so the search is skipped.
    if (TbVerParam.isEditing()) {
        if (!drav::dlg::pergunta("Salvar as alterações ?", true)) {
            ActCancelarExecute();
            return;
        }
        ActGravarExecute(); // post and commit
        if (TbVerParam.isEditing())
            return; // refused: the row stays for correction
    } else {
        // With no edit pending, the query is reopened with no new parameters before the search.
        reabre(TbVerParam, {});
    }
    pesquisaUnidade();
}

void TFParametro::pesquisaUnidade() {
    const auto linha = pesquisa2("Pesquisa de Unidades", {{"Unidade", "nomeunidade", "tbunidade", "N"},
                                                          {"Código", "idunidade", "tbunidade", "N"}})
                           .escolhe(this);
    if (!linha)
        return;
    EdtNome->setText(linha->value("nomeunidade").toString());
    EdtCodigo->setText(linha->value("idunidade").toString());
    EdtQuantidade->setFocus();
    // Only Pidunidade is passed here, taken from the code just written into the box; the other
    // parameters are left to reabreNaEmpresa.
    reabreNaEmpresa(TbVerParam, {{"Pidunidade", EdtCodigo->text()}});
}

void TFParametro::ActIncluirExecute() {
    // Without a unit, inclusion does nothing and shows no warning, unlike saving.
    if (unidade().isEmpty())
        return;
    TFPai::ActIncluirExecute();
    // A new row defaults to today as the date from which it is in force.
    TbVerParam.fieldByName("datavigor").setAsDate(QDate::currentDate());
    EdtQuantidade->setFocus();
}

void TFParametro::TbVerParamAfterInsert(ds::Dataset &dataset) {
    // The unit is read from the line edit rather than from the query's parameter, so a code typed
    // by hand is used as well.
    dataset.fieldByName("idunidade").setAsString(unidade());
    dataset.fieldByName("idempresa").setAsInteger(dmDados->EmpresaAtual);
    dataset.fieldByName("idsafra").setAsInteger(dmDados->SafraAtual);
}

void TFParametro::ActGravarExecute() {
    if (unidade().isEmpty())
        return aviso("Favor informar a unidade!", EdtCodigo);
    // The code may have been typed by hand after the row was started.
    if (TbVerParam.isEditing())
        TbVerParam.fieldByName("idunidade").setAsString(unidade());
    TFPai::ActGravarExecute();
}
