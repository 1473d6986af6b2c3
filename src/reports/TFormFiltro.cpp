/*
 * Builds a report filter dialog: a navy title band, a body the caller fills with period boxes,
 * selection boxes and option groups, and Print and Cancel buttons. Each box writes itself into a
 * TFormRelatorio: periods set date parameters, selections apply a name or code filter, and option
 * groups run the chosen option. Print first checks the periods and escolhasCompletas. imprime then
 * builds the report with criaRelatorio, applies periods, selections and options under one read
 * snapshot, and generates it. It ends by showing a preview or the empty-report warning.
 */
#include "reports/TFormFiltro.h"

#include "data/TdmDados.h"
#include "forms/DescricaoPesquisa.h"
#include "platform/SilentAbort.h"
#include "platform/dataset/Transaction.h"
#include "platform/db/DbError.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/report/Preview.h"
#include "platform/shell/Application.h"
#include "platform/widgets/DateEdit.h"
#include "reports/CursorOcupado.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace rel = drav::relatorios;

namespace {

// Returns labels in option order, so widget index i stands for opcoes[i]. Any other filter type
// throws std::logic_error before a widget is built.
QStringList rotulosDe(const rel::Filtro &escolha) {
    if (escolha.tipo != rel::TipoFiltro::Escolha)
        throw std::logic_error("um grupo de opções de um filtro que não é escolha: " +
                               escolha.nome.toStdString());
    QStringList rotulos;
    for (const rel::OpcaoFiltro &o : escolha.opcoes)
        rotulos << o.rotulo;
    return rotulos;
}

// Turns the print button back on when the print ends, however it ends.
class ReligaAoSair {
public:
    // Disabling here and enabling in the destructor restores the button after a normal return, an
    // early return or an exception. Copies are deleted, so each disable pairs with one enable.
    explicit ReligaAoSair(QPushButton *botao) : botao_(botao) { botao_->setEnabled(false); }
    ~ReligaAoSair() { botao_->setEnabled(true); }
    ReligaAoSair(const ReligaAoSair &) = delete;
    ReligaAoSair &operator=(const ReligaAoSair &) = delete;

private:
    QPushButton *botao_;
};

QLabel *faixaDeTitulo(const QString &titulo, QWidget *parent) {
    auto *faixa = new QLabel(titulo, parent);
    faixa->setObjectName(QStringLiteral("lbTitulo"));
    QFont fonte = faixa->font();
    fonte.setPointSize(14);
    fonte.setBold(true);
    fonte.setItalic(true);
    faixa->setFont(fonte);
    // Without auto-fill, a QLabel paints no background and the Window colour would not show.
    faixa->setAutoFillBackground(true);
    QPalette cores = faixa->palette();
    cores.setColor(QPalette::Window, QColor(0, 0, 128));
    cores.setColor(QPalette::WindowText, Qt::white);
    faixa->setPalette(cores);
    faixa->setMargin(8);
    return faixa;
}

} // namespace

// The name field starts with the "all" text and is read-only, so it changes only through escolhe
// and limpa. The event filter lets eventFilter see double-clicks.
TGrupoSelecao::TGrupoSelecao(const QString &legenda, const QString &todos, QWidget *parent)
    : QGroupBox(legenda, parent), edNome(new QLineEdit(todos, this)), btPesquisa(new QToolButton(this)),
      todos_(todos) {
    edNome->setReadOnly(true);
    edNome->installEventFilter(this);
    btPesquisa->setText(QStringLiteral("..."));
    auto *linha = new QHBoxLayout(this);
    linha->addWidget(edNome, 1);
    linha->addWidget(btPesquisa);
    connect(btPesquisa, &QToolButton::clicked, this, &TGrupoSelecao::pesquisa);
}

// An empty fragment, as condicoesResumoPagto gives for conditions a variant lacks, removes the
// filter so aplicaCondicao does nothing. Otherwise the fragment becomes an unnamed integer filter.
TGrupoSelecao &TGrupoSelecao::condicao(const QString &fragmento, const QString &parametro) {
    if (fragmento.isEmpty())
        filtro_.reset();
    else
        filtro_ = rel::Filtro::inteiro({}, parametro, fragmento);
    return *this;
}

TGrupoSelecao &TGrupoSelecao::condicaoPorNome(const QString &fragmento, const QString &parametro) {
    return condicao(rel::Filtro::texto({}, parametro, fragmento));
}

// Only text or integer filters fit, since aplicaCondicao has only a name or a code to pass; others
// throw.
TGrupoSelecao &TGrupoSelecao::condicao(const rel::Filtro &filtro) {
    if (filtro.tipo != rel::TipoFiltro::Texto && filtro.tipo != rel::TipoFiltro::Inteiro)
        throw std::logic_error("uma seleção filtra por nome ou por código: " + filtro.nome.toStdString());
    filtro_ = filtro;
    return *this;
}

// Creates the code field only once and inserts it left of the name. It starts with the current
// code, or empty when nothing is chosen.
TGrupoSelecao &TGrupoSelecao::mostraId() {
    if (!edId) {
        edId = new QLineEdit(this);
        edId->setReadOnly(true);
        edId->setMaximumWidth(70);
        edId->setText(id_ ? QString::number(*id_) : QString());
        static_cast<QHBoxLayout *>(layout())->insertWidget(0, edId);
    }
    return *this;
}

TGrupoSelecao &TGrupoSelecao::voltaATodosComDuploClique(bool sim) {
    duploCliqueVoltaATodos_ = sim;
    return *this;
}

// Skipped with no filter or while "all" stands. A text filter gets the shown name, an integer
// filter the chosen code.
void TGrupoSelecao::aplicaCondicao(TFormRelatorio &relatorio) const {
    if (!filtro_ || todos())
        return;
    filtro_->aplica(relatorio, filtro_->tipo == rel::TipoFiltro::Texto ? QVariant(nome()) : QVariant(*id_));
}

// Wraps the description as the search callback. The chosen row supplies the name from colunaNome
// and the code, as a 64-bit integer, from colunaId; with no row chosen, it returns nothing.
TGrupoSelecao &TGrupoSelecao::pesquisaCom(const DescricaoPesquisa &descricao, const QString &colunaId,
                                          const QString &colunaNome) {
    return pesquisaCom([this, descricao, colunaId, colunaNome]() -> std::optional<Escolha> {
        const std::optional<QVariantMap> linha = descricao.escolhe(window());
        if (!linha)
            return std::nullopt;
        return Escolha{linha->value(colunaNome).toString(), linha->value(colunaId).toLongLong()};
    });
}

// A search that returns nothing leaves the current choice and emits no signal.
void TGrupoSelecao::pesquisa() {
    if (!pesquisa_)
        return;
    if (const std::optional<Escolha> escolha = pesquisa_())
        escolhe(*escolha);
}

// A blank or whitespace-only name resets to "all" instead of storing an unnamed code. escolhaFeita
// is emitted either way.
void TGrupoSelecao::escolhe(const Escolha &escolha) {
    if (escolha.nome.trimmed().isEmpty()) {
        limpa();
    } else {
        edNome->setText(escolha.nome);
        id_ = escolha.id;
        if (edId)
            edId->setText(QString::number(escolha.id));
    }
    Q_EMIT escolhaFeita();
}

// Emits nothing, so a double-click reset is not reported through escolhaFeita.
void TGrupoSelecao::limpa() {
    edNome->setText(todos_);
    id_.reset();
    if (edId)
        edId->clear();
}

QString TGrupoSelecao::nome() const {
    return edNome->text();
}

// Returning true swallows the double-click. With the option off, or for other events, the base
// class decides.
bool TGrupoSelecao::eventFilter(QObject *watched, QEvent *event) {
    if (watched == edNome && event->type() == QEvent::MouseButtonDblClick && duploCliqueVoltaATodos_) {
        limpa();
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

// The early return keeps the list style free of radio buttons. Each radio gets its position as its
// id in an exclusive group, and the first starts checked. With no labels, indice returns -1.
TGrupoOpcoes::TGrupoOpcoes(const QString &legenda, const QStringList &opcoes, Estilo estilo, QWidget *parent)
    : QGroupBox(legenda, parent) {
    auto *caixa = new QVBoxLayout(this);
    if (estilo == Estilo::Lista) {
        lista = new QComboBox(this);
        lista->addItems(opcoes);
        caixa->addWidget(lista);
        return;
    }
    auto *grupo = new QButtonGroup(this);
    for (const QString &texto : opcoes) {
        auto *botao = new QRadioButton(texto, this);
        grupo->addButton(botao, int(botoes.size()));
        botoes << botao;
        caixa->addWidget(botao);
    }
    setIndice(0);
}

// The delegated constructor builds the widgets first; then padrao is selected. For radios, a
// padrao outside the options leaves the first one checked.
TGrupoOpcoes::TGrupoOpcoes(const QString &legenda, const rel::Filtro &escolha, Estilo estilo, QWidget *parent)
    : TGrupoOpcoes(legenda, rotulosDe(escolha), estilo, parent) {
    escolha_ = escolha;
    setIndice(escolha.padrao);
}

// Null for groups built from plain labels, when nothing is chosen, or when the index lies outside
// the options.
const rel::OpcaoFiltro *TGrupoOpcoes::opcao() const {
    const int i = indice();
    if (!escolha_ || i < 0 || std::size_t(i) >= escolha_->opcoes.size())
        return nullptr;
    return &escolha_->opcoes[std::size_t(i)];
}

void TGrupoOpcoes::aplica(TFormRelatorio &relatorio) const {
    if (const rel::OpcaoFiltro *o = opcao(); o && o->aplica)
        o->aplica(relatorio);
}

int TGrupoOpcoes::indice() const {
    if (lista)
        return lista->currentIndex();
    for (qsizetype i = 0; i < botoes.size(); ++i)
        if (botoes[i]->isChecked())
            return int(i);
    return -1;
}

// Radio indexes outside the buttons are ignored.
void TGrupoOpcoes::setIndice(int indice) {
    if (lista)
        lista->setCurrentIndex(indice);
    else if (indice >= 0 && indice < botoes.size())
        botoes[indice]->setChecked(true);
}

QString TGrupoOpcoes::texto() const {
    if (lista)
        return lista->currentText();
    const int i = indice();
    return i >= 0 ? botoes[i]->text() : QString();
}

TPeriodo::TPeriodo(const QString &legenda, Opcoes opcoes, QWidget *parent)
    : QGroupBox(legenda, parent), inicial(new drav::ui::DateEdit(this)), fim(new drav::ui::DateEdit(this)),
      opcoes_(std::move(opcoes)) {
    auto *grade = new QGridLayout(this);
    grade->addWidget(new QLabel(opcoes_.rotuloInicial, this), 0, 0);
    grade->addWidget(new QLabel(opcoes_.rotuloFinal, this), 0, 1);
    grade->addWidget(inicial, 1, 0);
    grade->addWidget(fim, 1, 1);
}

// Parameters missing from the query are skipped, so one period box serves statements lacking one
// or both dates.
void TPeriodo::aplicaParametros(TFormRelatorio &relatorio) const {
    if (drav::ds::Parameter *p = relatorio.QyRelatorio.findParam(opcoes_.parametroInicial))
        p->setAsDate(inicial->date());
    if (drav::ds::Parameter *p = relatorio.QyRelatorio.findParam(opcoes_.parametroFinal))
        p->setAsDate(fim->date());
}

// corpo_ gets its parent when added to the main layout, between the title and the buttons. Print
// is the default button, so Enter prints.
TFormFiltro::TFormFiltro(TdmDados &dados, const QString &titulo, QWidget *parent)
    : QDialog(parent), lbTitulo(faixaDeTitulo(titulo, this)),
      BtImprime(new QPushButton(QStringLiteral("Imprimir"), this)),
      BtCancela(new QPushButton(QStringLiteral("Cancelar"), this)), dados_(dados), corpo_(new QVBoxLayout) {
    setWindowTitle(QStringLiteral("DravTolvera"));
    BtImprime->setObjectName(QStringLiteral("BtImprime"));
    BtCancela->setObjectName(QStringLiteral("BtCancela"));
    BtImprime->setDefault(true);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtImprime);
    botoes->addWidget(BtCancela);
    auto *tudo = new QVBoxLayout(this);
    // The dialog takes the size of its contents, growing as boxes are added.
    tudo->setSizeConstraint(QLayout::SetFixedSize);
    tudo->setContentsMargins(0, 0, 0, 8);
    tudo->addWidget(lbTitulo);
    corpo_->setContentsMargins(8, 4, 8, 4);
    tudo->addLayout(corpo_);
    botoes->setContentsMargins(8, 0, 8, 0);
    tudo->addLayout(botoes);
    connect(BtImprime, &QPushButton::clicked, this, &TFormFiltro::BtImprimeClick);
    connect(BtCancela, &QPushButton::clicked, this, &QDialog::reject);
}

TFormFiltro::~TFormFiltro() = default;

// Only the first period becomes gbPeriodo, JvDtPInicial and JvDtPFinal. Every period is listed for
// checking and parameters.
TPeriodo *TFormFiltro::adicionaPeriodo(const QString &legenda, OpcoesPeriodo opcoes) {
    auto *periodo = new TPeriodo(legenda, std::move(opcoes), this);
    if (periodos_.empty()) {
        gbPeriodo = periodo;
        JvDtPInicial = periodo->inicial;
        JvDtPFinal = periodo->fim;
        JvDtPInicial->setObjectName(QStringLiteral("JvDtPInicial"));
        JvDtPFinal->setObjectName(QStringLiteral("JvDtPFinal"));
    }
    periodos_.push_back(periodo);
    corpo_->addWidget(periodo);
    return periodo;
}

TGrupoSelecao *TFormFiltro::adicionaSelecao(const QString &legenda, const QString &todos) {
    auto *grupo = new TGrupoSelecao(legenda, todos, this);
    selecoes_.push_back(grupo);
    corpo_->addWidget(grupo);
    return grupo;
}

// Not listed, so preparaConsulta never applies groups made from plain labels.
TGrupoOpcoes *TFormFiltro::adicionaOpcoes(const QString &legenda, const QStringList &opcoes,
                                          TGrupoOpcoes::Estilo estilo) {
    auto *grupo = new TGrupoOpcoes(legenda, opcoes, estilo, this);
    corpo_->addWidget(grupo);
    return grupo;
}

TGrupoOpcoes *TFormFiltro::adicionaOpcoes(const QString &legenda, const rel::Filtro &escolha,
                                          TGrupoOpcoes::Estilo estilo) {
    auto *grupo = new TGrupoOpcoes(legenda, escolha, estilo, this);
    opcoes_.push_back(grupo);
    corpo_->addWidget(grupo);
    return grupo;
}

// Dates are reset to today on every showing, before the base show.
void TFormFiltro::showEvent(QShowEvent *event) {
    for (TPeriodo *p : periodos_)
        if (p->opcoes().hojeAoMostrar) {
            p->inicial->setDate(QDate::currentDate());
            p->fim->setDate(QDate::currentDate());
        }
    QDialog::showEvent(event);
    // Centred once the size is settled: the screen's available centre minus the dialog's own
    // centre gives its top-left corner.
    if (const QScreen *tela = screen())
        move(tela->availableGeometry().center() - rect().center());
}

// Stops at the first checked period whose end precedes its start, warns, and focuses the end date.
// Equal dates pass.
bool TFormFiltro::periodoEmOrdem() {
    for (TPeriodo *p : periodos_)
        if (p->opcoes().verifica && p->fim->date() < p->inicial->date()) {
            drav::dlg::aviso(QStringLiteral("Data final menor que data inicial!"), drav::dlg::Icon::Warning);
            p->fim->setFocus();
            return false;
        }
    return true;
}

// Periods first, then selections, then options, so option callbacks run last on the query.
void TFormFiltro::preparaConsulta(TFormRelatorio &relatorio) {
    for (const TPeriodo *p : periodos_)
        p->aplicaParametros(relatorio);
    for (const TGrupoSelecao *s : selecoes_)
        s->aplicaCondicao(relatorio);
    for (const TGrupoOpcoes *o : opcoes_)
        o->aplica(relatorio);
}

// Only the first period labels the report.
void TFormFiltro::preencheRotulos(TFormRelatorio &relatorio) {
    if (JvDtPInicial)
        relatorio.setPeriodo(JvDtPInicial->date(), JvDtPFinal->date());
}

// escolhasCompletas runs only when the periods are in order. Exceptions end here, so the dialog
// stays open.
void TFormFiltro::BtImprimeClick() {
    try {
        if (periodoEmOrdem() && escolhasCompletas())
            imprime();
    } catch (const drav::SilentAbort &) {
        // Whoever raised it has told the user already.
    } catch (const drav::db::DbError &e) {
        drav::Application::showError(e.message());
    } catch (const std::exception &e) {
        drav::Application::showError(QString::fromUtf8(e.what()));
    }
}

void TFormFiltro::imprime() {
    const ReligaAoSair religa(BtImprime);
    // Released before the button comes back, on every way out.
    const std::unique_ptr<TFormRelatorio> relatorio = criaRelatorio();
    // Stays null when abre fails, which leads to the empty-report warning.
    std::shared_ptr<const drav::report::Document> paginas;
    {
        // The busy cursor and snapshot end with this block, before any warning or preview opens.
        const CursorOcupado ocupado;
        // The report's statements (per-row look-ups, totals of a second
        // query) read the database at one moment.
        const drav::ds::ReadSnapshot instantaneo(dados_.ConexaoBD);
        preparaConsulta(*relatorio);
        if (relatorio->abre()) {
            preencheRotulos(*relatorio);
            paginas = std::make_shared<const drav::report::Document>(relatorio->QuickRep1.generate());
        }
    }
    if (!paginas) {
        drav::dlg::aviso(mensagemVazia(*relatorio), drav::dlg::Icon::Warning);
        return;
    }
    drav::report::preview(std::move(paginas), this);
}
