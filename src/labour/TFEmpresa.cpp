/*
 * Builds the two-tab register of companies and harvests. The company tab edits dmDados->TbEmpresa
 * through the standard source. The harvest tab edits TbSafra, which is made a detail of TbEmpresa
 * while the screen is shown and released on close. The current tab decides what Incluir, Gravar,
 * Excluir and Localizar act on. empresaMostrada, which is 0 when no company row is current, guards
 * every harvest action. Entering the harvest tab reopens the harvests of the company shown, and
 * the label above them follows the company through currentChanged.
 */
#include "labour/TFEmpresa.h"

#include "data/TdmDados.h"
#include "forms/Reabre.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/DbEdit.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ds = drav::ds;
namespace dlg = drav::dlg;

namespace {

// These indices must match the order in which the constructor adds the tabs: company first, then
// harvest.
constexpr int AbaEmpresa = 0;
constexpr int AbaSafra = 1;

DescricaoPesquisa pesquisaEmpresas() {
    return pesquisa2("Pesquisa de Empresas", {{"Código", "idempresa", "tbempresa", "N"},
                                              {"Nome da Empresa", "nome", "tbempresa", "N"}});
}

// Listing the harvests of `empresa`, the company the tab shows.
DescricaoPesquisa pesquisaSafras(int empresa) {
    DescricaoPesquisa safras =
        pesquisa2("Pesquisa de Safras", {{"Código", "idsafra", "tbsafra", "N"},
                                         {"Nome da Safra", "descricao", "tbsafra", "N"},
                                         {"", "idempresa", "tbsafra", "N"}});
    // Limits the harvest listing to the company the tab shows.
    safras.empresa = empresa;
    return safras;
}

DescricaoPesquisa pesquisaCidades() {
    return pesquisa2("Pesquisa de Cidades", {{"Cidade", "nomecidade", "tbcidade", "N"},
                                             {"Estado", "idestado", "tbcidade", "N"},
                                             {"País", "idpais", "tbcidade", "N"},
                                             {"", "idcidade", "tbcidade", "N"}});
}

} // namespace

// DtsEmpresa is the standard DtsPadrao, so TFPai's default actions work on the companies. DtsSafra
// is a separate source for the harvest tab.
TFEmpresa::TFEmpresa(QWidget *parent)
    : TFPai(parent), DtsEmpresa(DtsPadrao), DtsSafra(new drav::ui::DataSource(this)) {
    setObjectName("FEmpresa");
    titulo("Empresa/Safra");
    fonte(dmDados->TbEmpresa);
    DtsSafra->setDataset(&dmDados->TbSafra);
    // The tabs call ActGravarExecute when the user leaves a tab with a pending edit. The same
    // field checks as the Gravar button therefore apply before the switch.
    PageControl1 = new AbasCadastro(
        ActionList1, [this] { ActGravarExecute(); }, Painel);
    PageControl1->setObjectName("PageControl1");
    (new QVBoxLayout(Painel))->addWidget(PageControl1);
    montaAbaEmpresa(PageControl1->aba("Empresa", DtsEmpresa));
    montaAbaSafra(PageControl1->aba("Safra", DtsSafra));
    connect(PageControl1, &AbasCadastro::entrou, this, [this](int aba) {
        if (aba == AbaSafra)
            entraNaSafra();
    });
    // Keeps the harvest tab's label on the name of whichever company becomes current.
    connect(DtsEmpresa, &drav::ui::DataSource::currentChanged, this, &TFEmpresa::mostraNomeEmpresa);
}

void TFEmpresa::montaAbaEmpresa(QWidget *aba) {
    TabEmpresa = aba;
    FolhaCampos folha(aba, DtsEmpresa);
    EdtCodigo = folha.campo("idempresa").desabilitado().direita();
    EdtNome = folha.campo("nome", {}, 3).maiusculas();
    EdtEndereco = folha.campo("endereco", {}, 3).maiusculas();
    Cidade = folha.consulta("Cidade", pesquisaCidades(), {{"idcidade"}}, "nomecidade");
    Cidade->setMinimumWidth(300);
    // UF and País are not stored on the company. They are read-only values that the city lookup
    // brings from its own columns.
    EdtIdCidade = Cidade->mostraCodigo();
    EdtCidade = Cidade->nome();
    Button1 = Cidade->botao();
    folha.aoLado().poe(EdtUF = Cidade->mostraTambem("idestado"), "UF");
    folha.aoLado().poe(EdtPais = Cidade->mostraTambem("idpais"), "País");
    folha.fecha();
}

void TFEmpresa::montaAbaSafra(QWidget *aba) {
    TabSafra = aba;
    FolhaCampos folha(aba, DtsSafra);
    LblEmpresa = new QLabel(aba);
    QFont negrito = LblEmpresa->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 2);
    LblEmpresa->setFont(negrito);
    LblEmpresa->setStyleSheet("color: navy;");
    // The bold company name spans two columns above the harvest fields, so the user sees whose
    // harvests are listed.
    folha.poe(LblEmpresa, {}, 2);
    EdtSafra = folha.campo("idsafra", "Nome");
    EdtDescricao = folha.campo("descricao", "Descrição", 2).maiusculas();
    // Only column 1 stretches, so the fields widen with the window and the labels keep their
    // width.
    folha.grade()->setColumnStretch(1, 1);
    folha.fecha();
}

bool TFEmpresa::naAbaEmpresa() const {
    return PageControl1->atual() == AbaEmpresa;
}

// Returns 0 when the companies are closed or no row is current. Every harvest action treats 0 as
// "no company" and stops.
int TFEmpresa::empresaMostrada() const {
    const ds::Dataset &empresa = dmDados->TbEmpresa;
    if (!empresa.isActive() || empresa.currentIndex() < 0)
        return 0;
    return int(empresa.fieldByName("idempresa").asInteger());
}

void TFEmpresa::mostraNomeEmpresa() {
    LblEmpresa->setText(empresaMostrada() ? dmDados->TbEmpresa.fieldByName("nome").asString() : QString());
}

// ---- show and close ----

void TFEmpresa::FormShow() {
    TFPai::FormShow();
    ds::Dataset &safra = dmDados->TbSafra;
    // Makes the harvests follow the current company while this screen is open.
    safra.setMaster(&dmDados->TbEmpresa);
    // The dataset is opened only when it is closed, so an already open harvest list keeps its rows
    // and position.
    if (!safra.isActive())
        safra.open();
    mostraNomeEmpresa();
}

void TFEmpresa::FormClose() {
    // The harvests are shared: they must not follow this screen's company
    // once it is gone.
    dmDados->TbSafra.setMaster(nullptr);
    TFPai::FormClose();
}

// The harvest tab always works on the harvests of the company it shows.
void TFEmpresa::entraNaSafra() {
    // When no company is current, the current working company is opened first. If that finds no
    // row, empresaMostrada stays 0 and the harvests reopen for company 0.
    if (empresaMostrada() == 0)
        reabre(dmDados->TbEmpresa, {{"pidempresa", dmDados->EmpresaAtual}});
    reabre(dmDados->TbSafra, {{"pidempresa", empresaMostrada()}});
    mostraNomeEmpresa();
}

// ---- actions ----

void TFEmpresa::ActIncluirExecute() {
    if (naAbaEmpresa()) {
        // On the company tab this is the standard insert. The focus then goes to the name, since
        // the code field is disabled.
        TFPai::ActIncluirExecute();
        EdtNome->setFocus();
        return;
    }
    const int empresa = empresaMostrada();
    if (empresa == 0)
        return; // a harvest always belongs to the company shown
    TFPai::ActIncluirExecute();
    ds::Dataset &safra = dmDados->TbSafra;
    // A new harvest always belongs to the company shown. Its code starts as the current year, and
    // the user may change it.
    safra.fieldByName("idempresa").setAsInteger(empresa);
    safra.fieldByName("idsafra").setAsInteger(QDate::currentDate().year());
    EdtDescricao->setFocus();
}

void TFEmpresa::ActGravarExecute() {
    // Checks the source of the active tab. With nothing being edited there is nothing to validate
    // or save, and no message is shown.
    if (!PageControl1->fonteAtual()->isEditing())
        return;
    if (naAbaEmpresa()) {
        // The checks run in order, and the first one that fails shows its message and stops the
        // save.
        if (vazio("nome"))
            return aviso("Favor informar o nome da empresa", EdtNome);
        // The city is checked through the lookup's name box, not through the stored code field.
        if (EdtCidade->text().isEmpty())
            return aviso("Favor informar a cidade", Button1);
    } else if (vazio("idsafra")) {
        return aviso("Favor informar o nome da safra", EdtSafra);
    }
    TFPai::ActGravarExecute();
}

void TFEmpresa::ActExcluirExecute() {
    if (naAbaEmpresa())
        excluiEmpresa();
    else
        excluiSafra();
}

void TFEmpresa::excluiEmpresa() {
    const int empresa = empresaMostrada();
    if (empresa == 0)
        return; // nothing shown: no question, no transaction
    // The harvests and the company go in one transaction: a refused company
    // delete rolls the harvests back with it.
    ds::TransactionGuard guard(dmDados->ConexaoBD);
    if (!dlg::pergunta("Confirma a Exclusão do Registro !!")) {
        // Declining also cancels any pending edit of the company.
        dmDados->TbEmpresa.cancel();
        return;
    }
    // The harvests are deleted through TbVerSafra, a separate dataset, so the TbSafra detail shown
    // on the harvest tab is not moved while rows are removed.
    ds::Dataset &safras = dmDados->TbVerSafra;
    reabre(safras, {{"Pidempresa", empresa}});
    // The first row is removed until none is left. Any number of harvests, including none, is
    // handled the same way.
    while (!safras.isEmpty()) {
        safras.first();
        safras.remove();
    }
    safras.close();
    // The company goes last, after its harvests. If this delete throws, the commit is never
    // reached.
    dmDados->TbEmpresa.remove();
    guard.commit();
}

void TFEmpresa::excluiSafra() {
    ds::Dataset &safra = dmDados->TbSafra;
    // With no harvest row current there is nothing to delete, and no question is asked.
    if (!safra.isActive() || safra.currentIndex() < 0)
        return;
    // The transaction is opened on the harvest dataset's own connection.
    ds::TransactionGuard guard(safra.connection());
    if (!dlg::pergunta("Confirma a Exclusão desta Safra !!")) {
        safra.cancel();
        return;
    }
    safra.remove();
    guard.commit();
}

void TFEmpresa::ActLocalizarExecute() {
    if (naAbaEmpresa()) {
        pesquisaEmpresa();
    } else if (empresaMostrada() != 0) {
        pesquisaSafra();
    } else {
        PageControl1->setCurrentIndex(AbaEmpresa);
        pesquisaEmpresa();
    }
}

void TFEmpresa::pesquisaEmpresa() {
    if (const auto linha = pesquisaEmpresas().escolhe(this))
        reabre(dmDados->TbEmpresa, {{"pidempresa", linha->value("idempresa")}});
}

void TFEmpresa::pesquisaSafra() {
    const int empresa = empresaMostrada();
    if (const auto linha = pesquisaSafras(empresa).escolhe(this))
        reabre(dmDados->TbSafra, {{"pidsafra", linha->value("idsafra")}, {"pidempresa", empresa}});
}
