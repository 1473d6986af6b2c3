/*
 * Lets the user type payroll entries for one worker and one reference month. FormShow first asks
 * for the month and year with TFMesAno, then opens TbLancamento with no rows and loads the event
 * pick list. The header button picks a worker and lists that worker's entries. Incluir fills a new
 * entry with month, year, worker, company, date and name. Gravar requires an event and copies its
 * description from the pick list. colaborador_ holds the worker shown, and deixaLancamento settles
 * any pending edit before the list is replaced.
 */
#include "labour/TFExporta.h"

#include "data/TdmDados.h"
#include "forms/Reabre.h"
#include "labour/Lancamentos.h"
#include "labour/TFMesAno.h"
#include "platform/dialogs/Dialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ds = drav::ds;

namespace {

DescricaoPesquisa pesquisaColaboradores(bool mostraDemitidos) {
    DescricaoPesquisa p =
        pesquisa2("Pesquisa de Colaboradores", {{"Nome da Colaborador", "nome", "tbcolaborador", "N"},
                                                {"Matricula", "idcolaborador", "tbcolaborador", "N"},
                                                {"Button", "memoria", "tbcolaborador", "N"}});
    // Dismissed workers are listed only when the "Inativo" box says "Sim".
    p.criterios.MostraDemitidos = mostraDemitidos;
    return p;
}

// Event numbers repeat from one company to the next: the join keeps each
// entry once, with its own company's event.
DescricaoPesquisa pesquisaLancamentos() {
    return pesquisa2("Pesquisa de Lançamentos", {{"Código", "idlancamento", "tblancamento", "N"},
                                                 {"Descrição", "descricao", "tbeventos", "N"},
                                                 {"", "idevento", "tbeventos", "J", true}});
}

} // namespace

TFExporta::TFExporta(QWidget *parent) : TFPai(parent) {
    setObjectName("FExporta");
    titulo("Lançamentos para Exportação");
    fonte(dmDados->TbLancamento);
    auto *coluna = new QVBoxLayout(Painel);
    coluna->addWidget(montaCabecalho());
    coluna->addWidget(montaGrade(), 1);
}

QWidget *TFExporta::montaCabecalho() {
    auto *topo = new QWidget(Painel);
    FolhaCampos folha(topo, DtsPadrao);
    // The header boxes are read-only and not bound to the dataset. They are filled only by code:
    // the worker by mostraColaborador, the month and year by escolheMesAno.
    EdtColaborador = CaixaConsulta::caixaDeLeitura(topo);
    EdtColaborador->setMaximumWidth(80);
    EdtNome = CaixaConsulta::caixaDeLeitura(topo);
    BitBtn1 = new QPushButton("...", topo);
    BitBtn1->setFixedWidth(28);
    EdtMes = CaixaConsulta::caixaDeLeitura(topo);
    EdtMes->setMaximumWidth(40);
    EdtAno = CaixaConsulta::caixaDeLeitura(topo);
    EdtAno->setMaximumWidth(60);
    CbInativo = new QComboBox(topo);
    // Index 0 is current by default, so dismissed workers are listed until the user picks "Não".
    CbInativo->addItems({"Sim", "Não"});
    auto *colaborador = new QWidget(topo);
    auto *linha = new QHBoxLayout(colaborador);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(EdtColaborador);
    linha->addWidget(EdtNome, 1);
    linha->addWidget(BitBtn1);
    folha.poe(colaborador, "Colaborador: ", 3);
    folha.aoLado().poe(EdtMes, "MÊS:");
    folha.aoLado().poe(EdtAno, "ANO:");
    folha.aoLado().poe(CbInativo, "Inativo");
    connect(BitBtn1, &QPushButton::clicked, this, &TFExporta::BitBtn1Click);
    return topo;
}

QWidget *TFExporta::montaGrade() {
    Grade = new GradeCadastro(this, DtsPadrao, Painel);
    // descricao is not a column of the entry table. It comes from the event join in the listing
    // SQL and is kept in step by descreveEvento.
    Grade->setColumns({{.fieldName = "idevento", .title = "Evento", .width = 70},
                       {.fieldName = "descricao", .title = "Descricao", .width = 240},
                       {.fieldName = "qtdhora", .title = "Hora", .width = 60},
                       {.fieldName = "referencia", .title = "Referencia", .width = 80},
                       {.fieldName = "valor", .title = "Valor", .width = 90},
                       {.fieldName = "dataref", .title = "Data Lançamento", .width = 110}});
    Grade->setMinimumSize(680, 240);
    return Grade;
}

// ---- steps ----

void TFExporta::FormShow() {
    // The month and year must be chosen first, because every later query reads its parameters back
    // from EdtMes and EdtAno.
    escolheMesAno();
    dmDados->TbLancamento.setSql(sqlLancamentosDoColaborador());
    // Never the list of a worker or a company left from an earlier use: empty
    // until a worker is chosen.
    reabreNaEmpresa(
        dmDados->TbLancamento,
        {{"Pano", EdtAno->text().toInt()}, {"Pmes", EdtMes->text().toInt()}, {"Pidcolaborador", QVariant()}});
    TFPai::FormShow();
    carregaEventos();
}

void TFExporta::escolheMesAno() {
    TFMesAno dialogo(this);
    drav::dlg::service().execModal(&dialogo);
    const MesAno escolhido = dialogo.mesAno();
    // The month is shown zero-padded, so 3 becomes "03". toInt later reads it back as 3.
    EdtMes->setText(QStringLiteral("%1").arg(escolhido.mes, 2, 10, QLatin1Char('0')));
    EdtAno->setText(QString::number(escolhido.ano));
    DataLancamento = dialogo.dataLancamento();
}

// The pick list of the event column, read on its own: the shared TbEventos
// stays on the event the register or an order shows.
void TFExporta::carregaEventos() {
    // Uses a dataset of its own, opened read-only, rather than the shared TbEventos.
    ds::Dataset eventos(dmDados->ConexaoBD, "QyEventos");
    eventos.setSql("SELECT * from tbeventos where idempresa = :Pidempresa");
    eventos.setReadOnly(true);
    eventos.setParam("Pidempresa", dmDados->EmpresaAtual);
    eventos.open();
    ListaEscolha codigos;
    // The map is cleared so that descriptions from an earlier load cannot linger. If a code
    // appears twice, the last description read wins.
    descricoes_.clear();
    for (eventos.first(); !eventos.eof(); eventos.next()) {
        const QString codigo = eventos.fieldByName("idevento").asString();
        codigos.valores << codigo;
        codigos.textos << codigo;
        descricoes_[codigo] = eventos.fieldByName("descricao").asString();
    }
    // The codes serve as both the stored values and the texts shown in the event column.
    Grade->listaEscolha("idevento", std::move(codigos));
}

void TFExporta::BitBtn1Click() {
    // If an edit stays pending, the worker is not changed and no search opens.
    if (!deixaLancamento())
        return;
    const auto linha = pesquisaColaboradores(CbInativo->currentText() == "Sim").escolhe(this);
    if (!linha)
        return;
    // Moves the shared worker dataset to the chosen worker as well as this screen's header.
    reabreNaEmpresa(dmDados->TbColaborador, {{"Pidcolaborador", linha->value("idcolaborador")}});
    mostraColaborador(linha->value("idcolaborador"), linha->value("nome").toString());
    listaDoColaborador();
}

void TFExporta::mostraColaborador(const QVariant &id, const QString &nome) {
    colaborador_ = id.toInt();
    EdtColaborador->setText(id.toString());
    EdtNome->setText(nome);
}

void TFExporta::listaDoColaborador() {
    ds::Dataset &lancamentos = dmDados->TbLancamento;
    lancamentos.setSql(sqlLancamentosDoColaborador());
    // colaborador_ is always set by mostraColaborador before this runs.
    reabreNaEmpresa(lancamentos, {{"Pano", EdtAno->text().toInt()},
                                  {"Pmes", EdtMes->text().toInt()},
                                  {"Pidcolaborador", *colaborador_}});
}

// An entry being typed is saved or dropped, as the user says, before the
// list changes under it; false while it stays.
bool TFExporta::deixaLancamento() {
    if (!dmDados->TbLancamento.isEditing())
        return true;
    // Saving can be refused, for example when no event is set. The edit then stays, and the
    // function returns false.
    if (drav::dlg::pergunta("Salvar as alterações ?", true))
        ActGravarExecute();
    else
        ActCancelarExecute();
    return !dmDados->TbLancamento.isEditing();
}

void TFExporta::ActIncluirExecute() {
    // With no worker chosen, the picker opens first. If the user still picks none, no entry is
    // started.
    if (!colaborador_)
        BitBtn1Click();
    if (!colaborador_)
        return; // no worker: no entry of nobody's
    TFPai::ActIncluirExecute();
    ds::Dataset &lancamentos = dmDados->TbLancamento;
    // TFPai may not have entered insert mode, in which case no fields are filled.
    if (!lancamentos.isEditing())
        return;
    lancamentos.fieldByName("ano").setAsInteger(EdtAno->text().toInt());
    lancamentos.fieldByName("mes").setAsInteger(EdtMes->text().toInt());
    lancamentos.fieldByName("idcolaborador").setAsInteger(*colaborador_);
    lancamentos.fieldByName("idempresa").setAsInteger(dmDados->EmpresaAtual);
    lancamentos.fieldByName("dataref").setAsDate(DataLancamento);
    // The joined name is copied in so that the new row shows the worker like the listed ones do.
    lancamentos.fieldByName("nome").setAsString(EdtNome->text());
    BitBtn1->setFocus();
}

void TFExporta::ActGravarExecute() {
    if (dmDados->TbLancamento.isEditing()) {
        if (vazio("idevento"))
            return aviso("Favor informar o Evento!", Grade);
        // The description is set before the save, so the saved row shows the event's text right
        // away.
        descreveEvento();
    }
    TFPai::ActGravarExecute();
}

// The joined description follows the event typed, so the saved row shows it.
void TFExporta::descreveEvento() {
    ds::Field &descricao = dmDados->TbLancamento.fieldByName("descricao");
    const auto it = descricoes_.find(dmDados->TbLancamento.fieldByName("idevento").asString());
    // A code that is not in the pick list gets an empty description.
    descricao.setAsString(it == descricoes_.end() ? QString() : it->second);
}

void TFExporta::ActLocalizarExecute() {
    const auto linha = pesquisaLancamentos().escolhe(this);
    if (!linha)
        return;
    ds::Dataset &lancamentos = dmDados->TbLancamento;
    // Replaces the listing SQL with the single-entry query. listaDoColaborador puts the per-worker
    // SQL back when the next worker is chosen.
    lancamentos.setSql(sqlLancamentoEscolhido());
    // The search is limited to the month shown, so an entry chosen from another month reopens with
    // no rows and the header stays as it was.
    reabreNaEmpresa(lancamentos, {{"Pano", EdtAno->text().toInt()},
                                  {"Pmes", EdtMes->text().toInt()},
                                  {"pidlancamento", linha->value("idlancamento")}});
    // The worker shown is the entry's: Incluir adds to the same worker.
    if (!lancamentos.isEmpty())
        mostraColaborador(lancamentos.fieldByName("idcolaborador").value(),
                          lancamentos.fieldByName("nome").asString());
}
