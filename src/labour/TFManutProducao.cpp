/*
 * Lists one day's production entries of the current company in a grid, sorted by the order picked
 * with radio buttons. The list is reloaded when the screen shows, on Pré-Visualizar, and after an
 * entry is added through the production screen. Both statements come from one base query: inner
 * joins for the day list, and left joins for a single entry so that an entry lacking its worker or
 * order row still shows. The helper abre closes the shared dataset, swaps its statement and
 * rebinds the company and one parameter, so one dataset serves both queries. Deletion is hidden.
 */
#include "labour/TFManutProducao.h"

#include "data/TdmDados.h"
#include "labour/TFProducao.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbGrid.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The two lists are parallel: the id of the checked button indexes both, so id 1 "Nome" sorts by
// nome.
const QStringList Ordens{"Nº Produção", "Nome", "Data", "Hora"};
const QStringList ColunasOrdem{"idproducao", "nome", "data", "hora"};
// Index of "Hora", the option checked when the screen opens.
constexpr int OrdemHora = 3;

// The worker is joined through its own company, so entries of workers from
// other companies are listed with their names.
const QString SqlBase = QStringLiteral(
    "select p.*, c.nome from tbproducao p"
    " %1 join tbcolaborador c on c.idcolaborador = p.idcolaborador and c.idempresa = p.idempresacolaborador"
    " %1 join tbordem o on o.idordem = p.idordem and o.idempresa = p.idempresa"
    " where p.idempresa = :Pidempresa ");

// The dataset is closed first so the new statement and its parameters apply on the next open; the
// company is always EmpresaAtual.
void abre(drav::ds::Dataset &ds, const QString &sql, const QString &parametro, const QVariant &valor) {
    ds.close();
    ds.setSql(sql);
    ds.setParam("Pidempresa", dmDados->EmpresaAtual);
    ds.setParam(parametro, valor);
    ds.open();
}

} // namespace

QString sqlProducaoDoDia(int ordem) {
    // An id outside 0 to 3, such as -1 from checkedId when no button is checked, falls back to
    // ordering by hora through value's default.
    return SqlBase.arg("inner") + " and p.data = :Pdata order by " + ColunasOrdem.value(ordem, "hora");
}

QString sqlProducaoUnica() {
    return SqlBase.arg("left") + " and p.idproducao = :Pidproducao order by data,hora";
}

TFManutProducao::TFManutProducao(QWidget *parent) : TFPai(parent) {
    setObjectName("FManutProducao");
    ActExcluir->setVisible(false);
    titulo("Manutenção de Produção");
    fonte(dmDados->TbManutProducao);
    auto *periodo = new QGroupBox("Período", Painel);
    EdtData = new drav::ui::DateEdit(periodo);
    EdtData->setDate(QDate::currentDate());
    FolhaCampos folha(periodo, DtsPadrao);
    folha.poe(EdtData, "Data para manutenção");
    auto *ordem = new QGroupBox("Ordem", Painel);
    auto *opcoes = new QGridLayout(ordem);
    RgOrdem = new QButtonGroup(this);
    for (int i = 0; i < Ordens.size(); ++i) {
        auto *opcao = new QRadioButton(Ordens[i], ordem);
        RgOrdem->addButton(opcao, i);
        opcoes->addWidget(opcao, i / 2, i % 2);
    }
    RgOrdem->button(OrdemHora)->setChecked(true);
    btVerifica = new QPushButton("&Pré-Visualizar", Painel);
    connect(btVerifica, &QPushButton::clicked, this, &TFManutProducao::btVerificaClick);
    DBGrid1 = new drav::ui::DbGrid(Painel);
    DBGrid1->setDataSource(DtsPadrao);
    DBGrid1->setColumns({{.fieldName = "idproducao", .title = "Nº Produção"},
                         {.fieldName = "Nome", .title = "Nome"},
                         {.fieldName = "data", .title = "Data"},
                         {.fieldName = "hora", .title = "Hora"},
                         {.fieldName = "qtdunit", .title = "Quantidade"}});
    auto *layout = new QVBoxLayout(Painel);
    auto *topo = new QHBoxLayout;
    topo->addWidget(periodo);
    topo->addWidget(ordem);
    topo->addWidget(btVerifica);
    layout->addLayout(topo);
    layout->addWidget(DBGrid1);
}

void TFManutProducao::carregaDia() {
    // The date is bound as ISO text in the yyyy-MM-dd form.
    abre(dmDados->TbManutProducao, sqlProducaoDoDia(RgOrdem->checkedId()), "Pdata",
         EdtData->date().toString(Qt::ISODate));
}

void TFManutProducao::FormShow() {
    carregaDia();
    TFPai::FormShow();
}

void TFManutProducao::btVerificaClick() {
    // With an empty date box the list already shown stays as it is.
    if (!EdtData->isEmpty())
        carregaDia();
}

void TFManutProducao::ActIncluirExecute() {
    // The dialog lives on the stack for this call only; ModoLancamento is set before it runs, so
    // its FormShow unlocks the boxes and starts a new entry.
    TFProducao producao(this);
    producao.ModoLancamento = true;
    drav::dlg::service().execModal(&producao);
    // Reloads the day in the date box, so an entry saved with another date does not appear in the
    // list.
    carregaDia();
}

void TFManutProducao::ActLocalizarExecute() {
    const auto linha = pesquisaProducao().escolhe(this);
    if (!linha)
        return;
    drav::ds::Dataset &lista = dmDados->TbManutProducao;
    // Replaces the day list with the single entry, then moves the date box to that entry's date,
    // or to today when the number has no row; the grid shows only that entry until the day is
    // loaded again.
    abre(lista, sqlProducaoUnica(), "Pidproducao", linha->value("idproducao"));
    EdtData->setDate(lista.isEmpty() ? QDate::currentDate() : lista.fieldByName("data").asDate());
}
