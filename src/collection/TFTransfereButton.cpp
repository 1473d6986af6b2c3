/*
 * Dialog that moves a worker's productions to another worker. The origin group takes a company
 * code, typed or searched, and then a worker with productions in the current harvest for that
 * company. The destination group takes a worker of the current company, and the two dates bound
 * the period. Choosing an origin worker or editing a date reloads the table through recarrega, and
 * the table's first column is the list of production ids handed to transfere::transfere. The
 * origin company is kept in empresaOrigem_ when the worker is chosen, so later edits to the
 * company box matter only at the next worker search.
 */
#include "collection/TFTransfereButton.h"

#include "collection/TransfereButton.h"
#include "data/TdmDados.h"
#include "forms/DescricaoPesquisa.h"
#include "forms/PainelCabecalho.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/DateEdit.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

void aviso(const QString &texto) {
    drav::dlg::message(QStringLiteral("Aviso"), texto, drav::dlg::Icon::Warning);
}

// Boxes are read-only by default; only the origin's company code is created editable.
QLineEdit *caixa(QWidget *pai, bool somenteLeitura = true) {
    auto *c = new QLineEdit(pai);
    c->setReadOnly(somenteLeitura);
    return c;
}

// "Sim" is added first, so a new box starts on it and the worker searches include dismissed
// workers until "Não" is picked.
QComboBox *caixaInativo(QWidget *pai) {
    auto *c = new QComboBox(pai);
    c->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    return c;
}

QPushButton *botaoPesquisa(QWidget *pai) {
    auto *b = new QPushButton(QStringLiteral("..."), pai);
    b->setAutoDefault(false);
    return b;
}

// The worker searches: dismissed workers only when "Inativo" reads "Sim".
DescricaoPesquisa pesquisaColaboradores(TConsulta consultas, const QComboBox *inativo) {
    DescricaoPesquisa p = pesquisa2(QStringLiteral("Pesquisa de Colaboradores"), std::move(consultas));
    p.criterios.MostraDemitidos = inativo->currentText() == QLatin1String("Sim");
    return p;
}

// A column missing from the row yields an empty string, since QVariantMap::value returns an
// invalid QVariant.
QString texto(const QVariantMap &linha, const char *coluna) {
    return linha.value(QLatin1String(coluna)).toString();
}

} // namespace

TFTransfereButton::TFTransfereButton(TdmDados &dados, QWidget *parent) : QDialog(parent), dados_(dados) {
    setObjectName(QStringLiteral("FTransfereButton"));
    setWindowTitle(QStringLiteral("Transferência de Button"));
    montaTela();
}

TFTransfereButton::~TFTransfereButton() = default;

void TFTransfereButton::montaTela() {
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new PainelCabecalho(QStringLiteral("Transferência de Button"), this));
    layout->addWidget(montaOrigem());
    layout->addWidget(montaDestino());
    layout->addWidget(montaPeriodo());
    auto *lista = new QGroupBox(QStringLiteral("Produções no período selecionado"), this);
    auto *listaLayout = new QVBoxLayout(lista);
    // Column 0 holds the production id that BtTransfereClick reads back, so this column order must
    // match the cells built in recarrega.
    TbProducao = new QTableWidget(0, 4, lista);
    TbProducao->setHorizontalHeaderLabels({QStringLiteral("Produção"), QStringLiteral("Data"),
                                           QStringLiteral("Colaborador"), QStringLiteral("Button")});
    TbProducao->verticalHeader()->hide();
    TbProducao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listaLayout->addWidget(TbProducao);
    layout->addWidget(lista, 1);

    auto *botoes = new QHBoxLayout;
    BtTransfere = new QPushButton(QStringLiteral("&Transferir"), this);
    BtCancela = new QPushButton(QStringLiteral("&Fechar"), this);
    // Enter triggers Transferir, which still asks for confirmation before anything moves.
    BtTransfere->setDefault(true);
    BtCancela->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(BtTransfere);
    botoes->addWidget(BtCancela);
    layout->addLayout(botoes);
    connect(BtTransfere, &QPushButton::clicked, this, &TFTransfereButton::BtTransfereClick);
    connect(BtCancela, &QPushButton::clicked, this, &QDialog::reject);
    resize(600, 560);
}

namespace {

// The company row and the worker row of the origin and destination groups.
struct CaixasColaborador {
    QLineEdit *empresa, *nomeEmpresa, *id, *nome;
    QPushButton *pesquisa;
    QComboBox *inativo;
    QLineEdit *botao;
};

// Rows 0 and 1 hold the company's labels and boxes, rows 2 and 3 the worker's; cell 1,2 is left
// free for the origin's company search button. empresaEditavel makes the company code typeable for
// the origin only.
CaixasColaborador montaGrupo(QGroupBox *grupo, bool empresaEditavel) {
    auto *g = new QGridLayout(grupo);
    const CaixasColaborador c{caixa(grupo, !empresaEditavel), caixa(grupo),        caixa(grupo), caixa(grupo),
                              botaoPesquisa(grupo),           caixaInativo(grupo), caixa(grupo)};
    g->addWidget(new QLabel(QStringLiteral("Codigo"), grupo), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Nome da empresa"), grupo), 0, 1);
    g->addWidget(c.empresa, 1, 0);
    g->addWidget(c.nomeEmpresa, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Colaborador"), grupo), 2, 0);
    g->addWidget(new QLabel(QStringLiteral("Inativo"), grupo), 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Button"), grupo), 2, 4);
    g->addWidget(c.id, 3, 0);
    g->addWidget(c.nome, 3, 1);
    g->addWidget(c.pesquisa, 3, 2);
    g->addWidget(c.inativo, 3, 3);
    g->addWidget(c.botao, 3, 4);
    return c;
}

} // namespace

QWidget *TFTransfereButton::montaOrigem() {
    auto *grupo = new QGroupBox(QStringLiteral("Selecione o Colaborador de Origem (com produção)"), this);
    const CaixasColaborador c = montaGrupo(grupo, true);
    edEmpresaOrig = c.empresa;
    edNomeOrig = c.nomeEmpresa;
    edidOrigem = c.id;
    edNomeOrigem = c.nome;
    BitBtn2 = c.pesquisa;
    BoxInativo1 = c.inativo;
    edButtonOrigem = c.botao;
    // Only the origin has a company search; the destination always uses the current company.
    BitBtn3 = botaoPesquisa(grupo);
    static_cast<QGridLayout *>(grupo->layout())->addWidget(BitBtn3, 1, 2);
    // The filter turns a double click on the company name into edNomeOrigDblClick.
    edNomeOrig->installEventFilter(this);
    connect(BitBtn3, &QPushButton::clicked, this, &TFTransfereButton::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFTransfereButton::BitBtn2Click);
    return grupo;
}

QWidget *TFTransfereButton::montaDestino() {
    auto *grupo = new QGroupBox(QStringLiteral("Selecione o Colaborador de Destino"), this);
    const CaixasColaborador c = montaGrupo(grupo, false);
    edEmpresaDest = c.empresa;
    edNomeDest = c.nomeEmpresa;
    edidDestino = c.id;
    edNomeDestino = c.nome;
    BitBtn1 = c.pesquisa;
    BoxInativo2 = c.inativo;
    edButtonDest = c.botao;
    connect(BitBtn1, &QPushButton::clicked, this, &TFTransfereButton::BitBtn1Click);
    return grupo;
}

QWidget *TFTransfereButton::montaPeriodo() {
    auto *grupo = new QGroupBox(QStringLiteral("Período da Produção a ser transferida"), this);
    auto *h = new QHBoxLayout(grupo);
    JvDtPInicial = new drav::ui::DateEdit(grupo);
    JvDtPFinal = new drav::ui::DateEdit(grupo);
    h->addWidget(new QLabel(QStringLiteral("Inicial"), grupo));
    h->addWidget(JvDtPInicial);
    h->addWidget(new QLabel(QStringLiteral("Final"), grupo));
    h->addWidget(JvDtPFinal);
    connect(JvDtPInicial, &drav::ui::DateEdit::dateEdited, this, &TFTransfereButton::JvDtPInicialChange);
    connect(JvDtPFinal, &drav::ui::DateEdit::dateEdited, this, &TFTransfereButton::JvDtPFinalChange);
    return grupo;
}

void TFTransfereButton::showEvent(QShowEvent *evento) {
    QDialog::showEvent(evento);
    // Only shows asked for by the program reset the dates to today and the destination company; a
    // spontaneous show from the window system keeps what the user set.
    if (!evento->spontaneous())
        FormShow();
}

void TFTransfereButton::FormShow() {
    JvDtPInicial->setDate(QDate::currentDate());
    JvDtPFinal->setDate(QDate::currentDate());
    // This box is for display only: BtTransfereClick takes the destination company from
    // dados_.EmpresaAtual.
    edEmpresaDest->setText(QString::number(dados_.EmpresaAtual));
    edNomeDest->setText(dados_.NomeEmpresaAtual);
}

bool TFTransfereButton::eventFilter(QObject *objeto, QEvent *evento) {
    if (objeto == edNomeOrig && evento->type() == QEvent::MouseButtonDblClick)
        edNomeOrigDblClick();
    return QDialog::eventFilter(objeto, evento);
}

void TFTransfereButton::edNomeOrigDblClick() {
    // With the code cleared, the next worker search warns about the missing company; the worker
    // already chosen and its list stay.
    edEmpresaOrig->clear();
    edNomeOrig->clear();
}

void TFTransfereButton::BitBtn3Click() {
    const DescricaoPesquisa empresas = pesquisa2(
        QStringLiteral("Pesquisa de Empresas"),
        {{QStringLiteral("Nome"), QStringLiteral("nome"), QStringLiteral("tbempresa"), QStringLiteral("N")},
         {QStringLiteral("Código"), QStringLiteral("idempresa"), QStringLiteral("tbempresa"),
          QStringLiteral("N")}});
    if (const auto linha = empresas.escolhe(this)) {
        edEmpresaOrig->setText(texto(*linha, "idempresa"));
        edNomeOrig->setText(texto(*linha, "nome"));
    }
}

void TFTransfereButton::BitBtn2Click() {
    // Typed text never reaches the statement: only a whole number does.
    const std::optional<int> empresa = drav::transfere::codigoEmpresa(edEmpresaOrig->text());
    // A missing or non-numeric code stops the search, and focus moves to the company search
    // button.
    if (!empresa) {
        aviso(QStringLiteral("Favor informar a empresa de origem!"));
        return BitBtn3->setFocus();
    }
    DescricaoPesquisa origem = pesquisaColaboradores(
        {{QStringLiteral("Matricula"), QStringLiteral("idcolaborador"), QStringLiteral("tbcolaborador"),
          QStringLiteral("N")},
         {QStringLiteral("Nome da Colaborador"), QStringLiteral("nome"), QStringLiteral("tbcolaborador"),
          QStringLiteral("N")},
         {QStringLiteral("Button"), QStringLiteral("memoria"), QStringLiteral("tbcolaborador"),
          QStringLiteral("N")},
         {QStringLiteral("Demitido"), QStringLiteral("demitido"), QStringLiteral("tbcolaborador"),
          QStringLiteral("N")},
         {QString(), QStringLiteral("idturma"), QStringLiteral("tbcolaborador"), QStringLiteral("N")},
         {QString(), QStringLiteral("idcolaborador"), QStringLiteral("tbproducao"), QStringLiteral("J")}},
        BoxInativo1);
    origem.criterios.Distinto = true;
    // The search is limited to workers with productions in the current harvest and the origin
    // company; both values are integers, so only digits go into the condition text.
    origem.criterios.CondicaoExtra =
        QStringLiteral(" tbproducao.idsafra = %1 and tbproducao.idempresaColaborador = "
                       "%2 and ")
            .arg(dados_.SafraAtual)
            .arg(*empresa);
    const auto linha = origem.escolhe(this);
    if (!linha)
        return;
    // empresaOrigem_ changes only when a worker is actually chosen; cancelling keeps the previous
    // origin and its list.
    empresaOrigem_ = *empresa;
    edidOrigem->setText(texto(*linha, "idcolaborador"));
    edNomeOrigem->setText(texto(*linha, "nome"));
    edButtonOrigem->setText(texto(*linha, "memoria"));
    recarregaOrigem();
}

void TFTransfereButton::BitBtn1Click() {
    const DescricaoPesquisa destino = pesquisaColaboradores(
        {{QStringLiteral("Nome da Colaborador"), QStringLiteral("nome"), QStringLiteral("tbcolaborador"),
          QStringLiteral("N")},
         {QStringLiteral("Matricula"), QStringLiteral("idcolaborador"), QStringLiteral("tbcolaborador"),
          QStringLiteral("N")},
         {QStringLiteral("Button"), QStringLiteral("memoria"), QStringLiteral("tbcolaborador"),
          QStringLiteral("N")},
         {QStringLiteral("Demitido"), QStringLiteral("demitido"), QStringLiteral("tbcolaborador"),
          QStringLiteral("N")},
         {QString(), QStringLiteral("idturma"), QStringLiteral("tbcolaborador"), QStringLiteral("N")}},
        BoxInativo2);
    const auto linha = destino.escolhe(this);
    if (!linha)
        return;
    // A dismissed worker can appear when Inativo reads "Sim" but is never accepted as destination.
    if (texto(*linha, "demitido") == QLatin1String("S")) {
        aviso(QStringLiteral("Funcionário demitido, selecione outro!"));
        return BitBtn1->setFocus();
    }
    edidDestino->setText(texto(*linha, "idcolaborador"));
    edNomeDestino->setText(texto(*linha, "nome"));
    edButtonDest->setText(texto(*linha, "memoria"));
    BtTransfere->setFocus();
}

void TFTransfereButton::JvDtPInicialChange() {
    // With no origin worker there is nothing to list; either date edit reloads the list for the
    // new period.
    if (!edidOrigem->text().isEmpty())
        recarregaOrigem();
}

void TFTransfereButton::JvDtPFinalChange() {
    JvDtPInicialChange();
}

void TFTransfereButton::recarregaOrigem() {
    // Uses the company kept with the worker, not the company box, which may have been edited or
    // cleared since.
    recarrega(edidOrigem->text().toInt(), empresaOrigem_);
}

void TFTransfereButton::recarrega(int idcolaborador, int empresa) {
    const std::vector<drav::transfere::Producao> lista =
        drav::transfere::producoes(dados_.ConexaoBD, idcolaborador, empresa, dados_.SafraAtual,
                                   JvDtPInicial->date(), JvDtPFinal->date());
    // setRowCount drops rows beyond the new count, so a shorter list leaves no stale rows; the
    // table owns each new item.
    TbProducao->setRowCount(int(lista.size()));
    for (int i = 0; i < int(lista.size()); ++i) {
        const drav::transfere::Producao &p = lista[std::size_t(i)];
        const QStringList celulas{QString::number(p.idproducao),
                                  p.data.toString(QStringLiteral("dd/MM/yyyy")), p.nome, p.memoria};
        for (int c = 0; c < celulas.size(); ++c)
            TbProducao->setItem(i, c, new QTableWidgetItem(celulas[c]));
    }
}

void TFTransfereButton::BtTransfereClick() {
    // Names are checked, not ids, because the searches fill both together.
    if (edNomeOrigem->text().isEmpty()) {
        aviso(QStringLiteral("Favor informar o nome do colaborador de origem"));
        return BitBtn2->setFocus();
    }
    if (edNomeDestino->text().isEmpty()) {
        aviso(QStringLiteral("Favor informar o nome do colaborador de destino"));
        return BitBtn1->setFocus();
    }
    const QString pergunta =
        QStringLiteral("Tem certeza que deseja transferir as produções do colaborador \r\r") +
        edNomeOrigem->text() + QStringLiteral(" para o colaborador \r\r") + edNomeDestino->text() + u'?';
    if (drav::dlg::message(QStringLiteral("Aviso"), pergunta, drav::dlg::Icon::Question,
                           drav::dlg::Yes | drav::dlg::No) != drav::dlg::Yes)
        return;
    // The ids are the rows on screen, so what moves is the list the user saw for the origin and
    // period.
    std::vector<qint64> ids;
    for (int i = 0; i < TbProducao->rowCount(); ++i)
        ids.push_back(TbProducao->item(i, 0)->text().toLongLong());
    // The destination company is the current company, not the text of edEmpresaDest.
    const int destino = edidDestino->text().toInt();
    try {
        drav::transfere::transfere(dados_.ConexaoBD, ids, destino, dados_.EmpresaAtual);
    } catch (const drav::db::DbError &e) {
        recarregaOrigem();
        return aviso(QStringLiteral("Nenhuma produção foi transferida: %1").arg(e.message()));
    }
    aviso(QStringLiteral("Transferência efetuada com sucesso!"));
    // The table then lists the destination's productions in the same period; edidOrigem still
    // names the origin, so a later date edit lists the origin again.
    recarrega(destino, dados_.EmpresaAtual);
}
