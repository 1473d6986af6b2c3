/*
 * Drives a collector terminal through CollectorDriver from one dialog. The constructor builds the
 * widgets, fills the port list from the driver library's folder and restores the saved port index,
 * which every later change writes back to the settings file. The test, clock and erase buttons
 * each go through executa, which reads the port, loads a fresh driver and reports its status;
 * erasing asks TFAtencao first. Collecting runs Button2Click then coleta: the driver collects, the
 * data file's lines go with the chosen options to coleta::gravaColeta, and the grids show the
 * result. coletando_ blocks re-entry, closing and reject while collecting, because the progress
 * callback pumps events.
 */
#include "collection/TfmMinidravTolvera.h"

#include "collection/ColetaTerminal.h"
#include "data/TdmDados.h"
#include "forms/PainelCabecalho.h"
#include "platform/collector/CollectorPorts.h"
#include "platform/dataset/DatasetError.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/shell/Application.h"
#include "platform/widgets/DateEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using drav::collector::CollectorDriver;

namespace {

// Section and key of the settings file that hold the chosen index in the port list.
const QString kSecao = QStringLiteral("MINIDRAVO");
const QString kChave = QStringLiteral("COM");

// Every error of this window is shown as a warning box titled "Aviso".
void erro(const QString &texto) {
    drav::dlg::message(QStringLiteral("Aviso"), texto, drav::dlg::Icon::Warning);
}

// A Done status with a success text shows that text. kFalhaLocal goes out as a warning through
// erro. Any other status, including Done with an empty success text, shows mensagemStatus only
// when it gives a non-empty message, so a status without a message passes silently.
void mostraStatus(qint32 status, const QString &sucesso) {
    if (status == drav::collector::status::Done && !sucesso.isEmpty())
        drav::dlg::aviso(sucesso);
    else if (status == drav::coleta::kFalhaLocal)
        erro(drav::coleta::mensagemStatus(status));
    else if (const QString mensagem = drav::coleta::mensagemStatus(status); !mensagem.isEmpty())
        drav::dlg::aviso(mensagem);
}

// Builds a read-only table with one column per title and no row header. A width of 0 or less keeps
// the default width, as the "Quant." column of StGrid does with its 0.
QTableWidget *grade(const QStringList &titulos, const std::vector<int> &larguras, QWidget *pai) {
    auto *g = new QTableWidget(0, int(titulos.size()), pai);
    g->setHorizontalHeaderLabels(titulos);
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < int(larguras.size()); ++i)
        if (larguras[std::size_t(i)] > 0)
            g->setColumnWidth(i, larguras[std::size_t(i)]);
    return g;
}

// Appends one row at the bottom and fills it left to right; the table takes ownership of each new
// item.
void acrescenta(QTableWidget *g, const QStringList &celulas) {
    const int linha = g->rowCount();
    g->insertRow(linha);
    for (int c = 0; c < celulas.size(); ++c)
        g->setItem(linha, c, new QTableWidgetItem(celulas[c]));
}

} // namespace

// The warning label starts with 27 spaces in front of the word, so the rotation in Timer1Timer
// scrolls the word across the label. The timer starts here at 185 ms, so scrolling begins as soon
// as the dialog exists; it is a member and stops with it.
TFAtencao::TFAtencao(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FAtencao"));
    setWindowTitle(QStringLiteral("DravTolvera"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new PainelCabecalho(QStringLiteral("Mini Tolvera"), this));
    auto *painel = new QWidget(this);
    painel->setAutoFillBackground(true);
    painel->setStyleSheet(QStringLiteral("background-color: black;"));
    auto *painelLayout = new QVBoxLayout(painel);
    LbAtencao = new QLabel(QString(27, u' ') + QStringLiteral("ATENÇÃO"), painel);
    LbAtencao->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 20pt;"));
    painelLayout->addWidget(LbAtencao);
    layout->addWidget(painel);
    Memo1 = new QPlainTextEdit(QStringLiteral("Deseja Apagar todos os dados do \nMini-Dravolta?"), this);
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(60);
    layout->addWidget(Memo1);
    auto *botoes = new QHBoxLayout;
    BtOk = new QPushButton(QStringLiteral("&Ok"), this);
    BtCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    connect(BtOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtCancel, &QPushButton::clicked, this, &QDialog::reject);
    botoes->addStretch();
    botoes->addWidget(BtOk);
    botoes->addWidget(BtCancel);
    layout->addLayout(botoes);
    Timer1.setInterval(185);
    connect(&Timer1, &QTimer::timeout, this, &TFAtencao::Timer1Timer);
    Timer1.start();
}

// Moves the first character to the end on each tick, e.g. "  ATENÇÃO" becomes " ATENÇÃO ". An
// empty text is left alone, since at(0) would have no character to take.
void TFAtencao::Timer1Timer() {
    const QString texto = LbAtencao->text();
    if (!texto.isEmpty())
        LbAtencao->setText(texto.mid(1) + texto.at(0));
}

// montaTela must come before preenchePortas, which fills ComboBox1 created there.
TfmMinidravTolvera::TfmMinidravTolvera(TdmDados &dados, QWidget *parent, QString bibliotecaDriver)
    : QDialog(parent), dados_(dados), bibliotecaDriver_(std::move(bibliotecaDriver)) {
    setObjectName(QStringLiteral("fmMinidravTolvera"));
    montaTela();
    preenchePortas();
}

TfmMinidravTolvera::~TfmMinidravTolvera() = default;

// Everything is parented to this dialog or its children, so Qt frees the widgets with it; the raw
// pointer members are not deleted by hand.
void TfmMinidravTolvera::montaTela() {
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new PainelCabecalho(QStringLiteral("Coletar Dados"), this));

    auto *tipo = new QGroupBox(QStringLiteral("Tipo de Coleta"), this);
    auto *tipoLayout = new QGridLayout(tipo);
    RGTipo = new QButtonGroup(this);
    const QStringList itens{QStringLiteral("Coletar Produtividade, Ponto e Atestado"),
                            QStringLiteral("Coletar Produtividade e Atestado"),
                            QStringLiteral("Coletar Ponto")};
    // Each radio button's id is its index, and coleta casts that id to TipoColeta. The grid cell
    // is row i / 3, column i % 3, so the three items sit side by side in row 0.
    for (int i = 0; i < itens.size(); ++i) {
        auto *item = new QRadioButton(itens[i], tipo);
        RGTipo->addButton(item, i);
        tipoLayout->addWidget(item, i / 3, i % 3);
    }
    // idClicked comes only from user clicks, not from setChecked, so FormShow sets the tab itself
    // when it checks the first option.
    connect(RGTipo, &QButtonGroup::idClicked, this, [this] { RGTipoClick(); });
    layout->addWidget(tipo);

    // montaPeriodo creates CBoxPeriodo and GBPeriodo, so they can be added only after this call.
    montaPeriodo(this);
    layout->addWidget(CBoxPeriodo);
    layout->addWidget(GBPeriodo);

    auto *rotuloPorta = new QLabel(QStringLiteral("&Porta de comunicação"), this);
    ComboBox1 = new QComboBox(this);
    rotuloPorta->setBuddy(ComboBox1);
    layout->addWidget(rotuloPorta);
    layout->addWidget(ComboBox1);
    layout->addWidget(montaBotoes());

    // Tab 0 holds production and certificates, tab 1 the punches; RGTipoClick and FormShow rely on
    // this order.
    PageControl1 = new QTabWidget(this);
    StGrid = grade({QStringLiteral("Ordem"), QStringLiteral("Matrícula"), QStringLiteral("Colaborador"),
                    QStringLiteral("Quant."), QStringLiteral("Data"), QStringLiteral("Hora")},
                   {45, 70, 250, 0, 80, 80}, PageControl1);
    StringPonto = grade({QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("Matrícula"),
                         QStringLiteral("Colaborador")},
                        {80, 70, 70, 250}, PageControl1);
    PageControl1->addTab(StGrid, QStringLiteral("Produtividade e Atestado"));
    PageControl1->addTab(StringPonto, QStringLiteral("Pontos"));
    layout->addWidget(PageControl1, 1);
    LbProgresso = new QLabel(this);
    layout->addWidget(LbProgresso);
    resize(620, 560);
}

// The period box starts disabled and follows the check box through CBoxPeriodoClick.
void TfmMinidravTolvera::montaPeriodo(QWidget *pai) {
    CBoxPeriodo = new QCheckBox(QStringLiteral("Escolher Período de Coleta"), pai);
    connect(CBoxPeriodo, &QCheckBox::clicked, this, &TfmMinidravTolvera::CBoxPeriodoClick);
    GBPeriodo = new QGroupBox(QStringLiteral("Período"), pai);
    auto *periodo = new QHBoxLayout(GBPeriodo);
    JvDtPInicial = new drav::ui::DateEdit(GBPeriodo);
    JvDtPFinal = new drav::ui::DateEdit(GBPeriodo);
    periodo->addWidget(new QLabel(QStringLiteral("Inicial"), GBPeriodo));
    periodo->addWidget(JvDtPInicial);
    periodo->addWidget(new QLabel(QStringLiteral("Final"), GBPeriodo));
    periodo->addWidget(JvDtPFinal);
    GBPeriodo->setEnabled(false);
}

QWidget *TfmMinidravTolvera::montaBotoes() {
    auto *barra = new QWidget(this);
    auto *botoes = new QHBoxLayout(barra);
    Button1 = new QPushButton(QStringLiteral("&Testar Comunicação"), barra);
    Button3 = new QPushButton(QStringLiteral("&Enviar Data/Hora"), barra);
    Button2 = new QPushButton(QStringLiteral("&Coletar Dados"), barra);
    Button4 = new QPushButton(QStringLiteral("&Apagar Dados"), barra);
    BitBtn1 = new QPushButton(QStringLiteral("&Fechar"), barra);
    // With autoDefault off, none of these buttons becomes the dialog's default button, so Enter
    // does not trigger a terminal operation.
    for (QPushButton *b : {Button1, Button3, Button2, Button4, BitBtn1}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    connect(Button1, &QPushButton::clicked, this, &TfmMinidravTolvera::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TfmMinidravTolvera::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &TfmMinidravTolvera::Button2Click);
    connect(Button4, &QPushButton::clicked, this, &TfmMinidravTolvera::Button4Click);
    // Fechar goes through reject, which is overridden to do nothing while a collection runs.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    return barra;
}

// The port names come from the folder of the driver library, not from the working directory.
void TfmMinidravTolvera::preenchePortas() {
    ComboBox1->addItems(drav::collector::collectorPortNames(QFileInfo(bibliotecaDriver_).absolutePath()));
    // The saved index is set before the signal is connected, so restoring it does not write the
    // same value back.
    ComboBox1->setCurrentIndex(configuracao().readInteger(kSecao, kChave, 0));
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TfmMinidravTolvera::ComboBox1Change);
}

// Saves on every change of selection, so the next opening starts on the same port.
void TfmMinidravTolvera::ComboBox1Change(int indice) {
    configuracao().writeInteger(kSecao, kChave, indice);
}

// Uses the data module's settings object when it has one. Otherwise it creates a private one on
// PastaPrograma + "BdMysql.ini" the first time and reuses it on later calls.
drav::IniFile &TfmMinidravTolvera::configuracao() {
    if (dados_.ArquivoConfig)
        return *dados_.ArquivoConfig;
    if (!configuracaoPropria_)
        configuracaoPropria_ =
            std::make_unique<drav::IniFile>(dados_.PastaPrograma + QStringLiteral("BdMysql.ini"));
    return *configuracaoPropria_;
}

// Spontaneous show events come from the window system, e.g. restoring a minimised window. Only the
// program's own show resets the form, so restoring keeps the collected rows.
void TfmMinidravTolvera::showEvent(QShowEvent *evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

// Resets the form for a new session: first tab, first collection type, no period, empty grids and
// progress line.
void TfmMinidravTolvera::FormShow() {
    setWindowTitle(drav::Application::title());
    PageControl1->setCurrentIndex(0);
    RGTipo->button(0)->setChecked(true);
    CBoxPeriodo->setChecked(false);
    GBPeriodo->setEnabled(false);
    limpaGrades();
}

void TfmMinidravTolvera::CBoxPeriodoClick() {
    GBPeriodo->setEnabled(CBoxPeriodo->isChecked());
}

void TfmMinidravTolvera::RGTipoClick() {
    // The Ponto type brings up the punches tab (index 1); every other type shows tab 0.
    PageControl1->setCurrentIndex(RGTipo->checkedId() == int(drav::coleta::TipoColeta::Ponto) ? 1 : 0);
}

void TfmMinidravTolvera::limpaGrades() {
    StGrid->setRowCount(0);
    StringPonto->setRowCount(0);
    LbProgresso->clear();
}

qint32 TfmMinidravTolvera::porta() const {
    return drav::collector::portNumberFromName(ComboBox1->currentText());
}

// A new driver is loaded from the library on each call and freed when the returned pointer goes
// out of scope. A load failure shows its message and returns null, so callers just stop.
std::unique_ptr<CollectorDriver> TfmMinidravTolvera::carregaDriver() {
    try {
        return std::make_unique<CollectorDriver>(bibliotecaDriver_);
    } catch (const drav::collector::DriverLoadError &e) {
        erro(e.message());
        return nullptr;
    }
}

// A port number of 0 or less returns without loading the driver or showing anything. The operation
// is called through the member pointer on the loaded driver, and its status goes to mostraStatus
// with this button's success text.
void TfmMinidravTolvera::executa(qint32 (CollectorDriver::*operacao)(qint32) const, const QString &sucesso) {
    const qint32 numero = porta();
    if (numero <= 0)
        return;
    if (const auto driver = carregaDriver())
        mostraStatus(((*driver).*operacao)(numero), sucesso);
}

void TfmMinidravTolvera::Button1Click() {
    executa(&CollectorDriver::testaComunicacao,
            QStringLiteral("Teste de comunicação com sucesso! O relógio está respondendo"));
}

void TfmMinidravTolvera::Button3Click() {
    executa(&CollectorDriver::enviaDataHora, QStringLiteral("Envio de data/hora realizado com sucesso!"));
}

// The driver's erase runs only when the warning dialog is accepted; Cancel or closing it does
// nothing.
void TfmMinidravTolvera::Button4Click() {
    TFAtencao atencao(this);
    if (drav::dlg::service().execModal(&atencao) == QDialog::Accepted)
        executa(&CollectorDriver::apagaDados, QStringLiteral("Dados do Minidravo Apagados com sucesso!"));
}

// The flag stops a second collection from starting while processEvents in the progress callback
// delivers events. On any exception the buttons and flag are restored before it is rethrown, so
// the window is never left locked.
void TfmMinidravTolvera::Button2Click() {
    if (coletando_)
        return;
    coletando_ = true;
    habilitaBotoes(false);
    try {
        coleta();
    } catch (...) {
        habilitaBotoes(true);
        coletando_ = false;
        throw;
    }
    habilitaBotoes(true);
    coletando_ = false;
}

void TfmMinidravTolvera::habilitaBotoes(bool habilitados) {
    for (QPushButton *b : {Button1, Button3, Button2, Button4, BitBtn1})
        b->setEnabled(habilitados);
}

// The grids are cleared first, so an early return never leaves rows from an earlier collection on
// screen.
void TfmMinidravTolvera::coleta() {
    limpaGrades();
    const qint32 numero = porta();
    if (numero <= 0)
        return;
    const auto driver = carregaDriver();
    if (!driver)
        return;
    // A status other than Done is reported with no success text, and nothing is read or stored.
    const qint32 status = driver->coletaDados(numero);
    if (status != drav::collector::status::Done)
        return mostraStatus(status, {});

    drav::coleta::OpcoesColeta opcoes;
    // The checked radio id maps to TipoColeta by position: 0 for all three kinds, 1 for production
    // and certificates, 2 for punches.
    opcoes.tipo = drav::coleta::TipoColeta(RGTipo->checkedId());
    QStringList linhas;
    // The period and the file reading share one try, so an ErroColeta or DatasetError from either
    // ends with a warning before anything is stored.
    try {
        if (CBoxPeriodo->isChecked())
            opcoes.periodo = drav::coleta::Periodo{JvDtPInicial->date(), JvDtPFinal->date()};
        linhas = drav::coleta::linhasDoArquivo(driver->dataFilePath());
    } catch (const drav::coleta::ErroColeta &e) {
        return erro(e.mensagem());
    } catch (const drav::ds::DatasetError &e) {
        return erro(QString::fromUtf8(e.what()));
    }
    opcoes.empresa = dados_.EmpresaAtual;
    opcoes.safra = dados_.SafraAtual;
    // [DRAVOLTA] is kept by hand: read afresh before connecting.
    const ConfiguracaoBanco config = ConfiguracaoBanco::ler(drav::IniFile(configuracao().path()));
    // The punch database name always comes from BancoDravolta, whatever conexaoPonto put in.
    opcoes.ponto = drav::coleta::conexaoPonto(config.ServidorDravolta, config.UsuarioDravolta,
                                              config.SenhaDravolta, config.PortaDravolta);
    opcoes.ponto.database = BancoDravolta;
    // Shows e.g. "120 de 450" and lets the window repaint during the storing; this event pumping
    // is why closing and reject check coletando_.
    opcoes.progresso = [this](int feitos, int total) {
        LbProgresso->setText(QStringLiteral("%1 de %2").arg(feitos).arg(total));
        QCoreApplication::processEvents();
    };
    const drav::coleta::ResultadoColeta resultado =
        drav::coleta::gravaColeta(dados_.ConexaoBD, linhas, opcoes);
    // The grids are filled from the result before any error is shown, so rows handled before a
    // failure stay visible.
    mostraResultado(resultado);
    // The data file is copied to the backup with the current time only when its main part was
    // stored, even if a later part failed.
    if (resultado.resumo.principalGravado)
        drav::coleta::copiaParaBackup(driver->dataFilePath(), dados_.PastaPrograma,
                                      QDateTime::currentDateTime());
    if (!resultado.resumo.erro.isEmpty())
        return erro(resultado.resumo.erro);
    drav::dlg::aviso(drav::coleta::mensagemSucesso(resultado.resumo));
}

// The two grids take their columns in different orders, matching the titles given in montaTela.
void TfmMinidravTolvera::mostraResultado(const drav::coleta::ResultadoColeta &resultado) {
    for (const drav::coleta::LinhaProducao &l : resultado.producao)
        acrescenta(StGrid, {l.ordem, l.matricula, l.colaborador, l.quantidade, l.data, l.hora});
    for (const drav::coleta::LinhaPonto &l : resultado.pontos)
        acrescenta(StringPonto, {l.data, l.hora, l.matricula, l.colaborador});
}

// While collecting, the close request is refused and the window stays open.
void TfmMinidravTolvera::closeEvent(QCloseEvent *evento) {
    if (coletando_)
        return evento->ignore();
    QDialog::closeEvent(evento);
}

// Esc and the Fechar button both go through here, so neither closes the dialog during a
// collection.
void TfmMinidravTolvera::reject() {
    if (!coletando_)
        QDialog::reject();
}
