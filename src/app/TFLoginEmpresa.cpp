/*
 * Company and harvest selection dialog that writes its choices straight into the shared TdmDados
 * session (EmpresaAtual, NomeEmpresaAtual, SafraAtual) while the user moves through the lists.
 * QyEmpresas lists the companies. Each change of its current row reloads TbVerSafra for that
 * company and takes its first harvest, and each move in TbVerSafra updates SafraAtual. Confirming
 * first makes sure team 0 and the current year's harvest exist, each in its own transaction, and
 * then accept() reopens TbEmpresa on the chosen company. Cancelling at the start disconnects and
 * ends the program; cancelling from the menu restores the session values captured in the
 * constructor.
 */
#include "app/TFLoginEmpresa.h"

#include "app/CatalogoTelas.h"
#include "data/TdmDados.h"
#include "forms/TFPesquisa.h"
#include "forms/TFPesquisa2.h"
#include "platform/SilentAbort.h"
#include "platform/dataset/Transaction.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/shell/Application.h"

#include "forms/PainelCabecalho.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using drav::ds::Dataset;
using drav::ds::TransactionGuard;

namespace {

QLineEdit *caixaLeitura() {
    auto *e = new QLineEdit;
    e->setReadOnly(true);
    return e;
}

QPushButton *botaoPesquisa() {
    auto *b = new QPushButton(QStringLiteral("..."));
    b->setFixedWidth(30);
    return b;
}

} // namespace

// The previous company, name and harvest are copied from the session in the initialiser list,
// before anything in the dialog can change them, so reject() can put them back.
TFLoginEmpresa::TFLoginEmpresa(TdmDados &dados, QWidget *parent)
    : QDialog(parent), QyEmpresas(dados.ConexaoBD, QStringLiteral("QyEmpresas")), dados_(dados),
      empresaAnterior_(dados.EmpresaAtual), nomeEmpresaAnterior_(dados.NomeEmpresaAtual),
      safraAnterior_(dados.SafraAtual) {
    setObjectName(QStringLiteral("FLoginEmpresa"));
    setWindowTitle(QStringLiteral("DravTolvera"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    encerraAplicacao = [] { drav::Application::terminate(); };
    QyEmpresas.setSql(QStringLiteral("select * from tbempresa order by nome"));
    QyEmpresas.setReadOnly(true);
    DtsEmpresas.setDataset(&QyEmpresas);
    DtsSafras.setDataset(&dados_.TbVerSafra);
    montaTela();
    // An empty list has no row to read, so selection is skipped; showEvent handles that case by
    // offering only "Nova empresa".
    connect(&QyEmpresas, &Dataset::currentChanged, this, [this] {
        if (!QyEmpresas.isEmpty())
            selecionaEmpresa();
    });
    connect(&dados_.TbVerSafra, &Dataset::currentChanged, this, [this] { selecionaSafra(); });
}

void TFLoginEmpresa::montaTela() {
    edEmpresa = caixaLeitura();
    edSafra = caixaLeitura();
    BitBtn3 = botaoPesquisa();
    BitBtn1 = botaoPesquisa();
    DBGrid1 = new drav::ui::DbGrid;
    DBGrid1->setDataSource(&DtsEmpresas);
    DBGrid1->setColumns({{.fieldName = QStringLiteral("nome"), .title = QStringLiteral("Nome"), .width = 300}});
    DBGrid2 = new drav::ui::DbGrid;
    DBGrid2->setDataSource(&DtsSafras);
    DBGrid2->setColumns({{.fieldName = QStringLiteral("idsafra"), .title = QStringLiteral("Nome"), .width = 120}});
    // The dialog filters both grids' key presses, so teclaDaGrade can move rows and handle Enter
    // before the grid itself sees the key.
    for (drav::ui::DbGrid *g : {DBGrid1, DBGrid2})
        g->installEventFilter(this);
    btNovaEmpresa = new QPushButton(QStringLiteral("Nova empresa"));
    btConfirma = new QPushButton(QStringLiteral("&OK"));
    BitBtn2 = new QPushButton(QStringLiteral("&Cancelar"));

    connect(BitBtn3, &QPushButton::clicked, this, &TFLoginEmpresa::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFLoginEmpresa::BitBtn1Click);
    connect(btConfirma, &QPushButton::clicked, this, &TFLoginEmpresa::btConfirmaClick);
    connect(btNovaEmpresa, &QPushButton::clicked, this, &TFLoginEmpresa::btNovaEmpresaClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TFLoginEmpresa::BitBtn2Click);

    auto *grupoEmpresa = new QGroupBox(QStringLiteral("Informe a Empresa"));
    auto *le = new QGridLayout(grupoEmpresa);
    le->addWidget(edEmpresa, 0, 0);
    le->addWidget(BitBtn3, 0, 1);
    le->addWidget(DBGrid1, 1, 0, 1, 2);
    auto *grupoSafra = new QGroupBox(QStringLiteral("Escolha a Safra"));
    auto *ls = new QGridLayout(grupoSafra);
    ls->addWidget(edSafra, 0, 0);
    ls->addWidget(BitBtn1, 0, 1);
    ls->addWidget(DBGrid2, 1, 0, 1, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btNovaEmpresa);
    botoes->addStretch();
    botoes->addWidget(btConfirma);
    botoes->addWidget(BitBtn2);
    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(12, 12, 12, 12);
    corpo->addWidget(grupoEmpresa, 3);
    corpo->addWidget(grupoSafra, 2);
    corpo->addLayout(botoes);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PainelCabecalho(QStringLiteral("Selecione a Empresa")));
    layout->addLayout(corpo);
    setFixedSize(420, 460);
}

// Closing before opening forces a fresh query, so a company just added by the registration screen
// appears in the list.
void TFLoginEmpresa::abreEmpresas() {
    QyEmpresas.close();
    QyEmpresas.open();
}

void TFLoginEmpresa::showEvent(QShowEvent *evento) {
    QDialog::showEvent(evento);
    // The list is reopened on every show. With no company, only "Nova empresa" is offered. With
    // some, the first row's company and its harvests are taken at once.
    abreEmpresas();
    const bool semEmpresa = QyEmpresas.isEmpty();
    btNovaEmpresa->setVisible(semEmpresa);
    btConfirma->setVisible(!semEmpresa);
    BitBtn3->setVisible(!semEmpresa);
    if (semEmpresa) {
        btNovaEmpresa->setFocus();
        return;
    }
    DBGrid1->setFocus();
    selecionaEmpresa();
}

// Reads the current row of QyEmpresas, so the query must be open and positioned. It reopens
// TbVerSafra with the new company as parameter, then selects the first harvest directly.
void TFLoginEmpresa::selecionaEmpresa() {
    edEmpresa->setText(QyEmpresas.fieldByName(QStringLiteral("nome")).asString());
    dados_.NomeEmpresaAtual = edEmpresa->text();
    dados_.EmpresaAtual = int(QyEmpresas.fieldByName(QStringLiteral("idempresa")).asInteger());
    Dataset &safras = dados_.TbVerSafra;
    safras.close();
    safras.setParam(QStringLiteral("Pidempresa"), dados_.EmpresaAtual);
    safras.open();
    // Without harvests the current one stays what it was.
    if (!safras.isEmpty()) {
        safras.first();
        selecionaSafra();
    } else {
        edSafra->clear();
    }
}

void TFLoginEmpresa::selecionaSafra() {
    const Dataset &safras = dados_.TbVerSafra;
    // Also reached from the TbVerSafra signal, which can fire while the table is closed or empty;
    // in that case the session harvest is left as it was.
    if (!safras.isActive() || safras.isEmpty())
        return;
    const qint64 safra = safras.fieldByName(QStringLiteral("idsafra")).asInteger();
    edSafra->setText(QString::number(safra));
    dados_.SafraAtual = int(safra);
}

bool TFLoginEmpresa::eventFilter(QObject *objeto, QEvent *evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto *grade = qobject_cast<drav::ui::DbGrid *>(objeto);
        // Only keys that teclaDaGrade claims are swallowed; every other key reaches the grid
        // normally.
        if (grade && teclaDaGrade(grade, static_cast<QKeyEvent *>(evento)->key()))
            return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// Up/Left and Down/Right move through the rows; Enter goes on.
bool TFLoginEmpresa::teclaDaGrade(drav::ui::DbGrid *grade, int tecla) {
    Dataset *ds = grade->dataSource()->dataset();
    switch (tecla) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        ds->prior();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Right:
        ds->next();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In the company grid, Enter first makes sure team 0 exists and only then moves focus to
        // the harvest search; if the server refused, focus stays. In the harvest grid, Enter
        // accepts when a harvest is set and ends the program when SafraAtual is 0.
        if (grade == DBGrid1) {
            if (garanteTurmaZero())
                BitBtn1->setFocus();
        } else if (dados_.SafraAtual != 0) {
            accept();
        } else {
            encerra();
        }
        return true;
    default:
        return false;
    }
}

// EmpresaAtual takes idempresa even when TbEmpresa finds no row for it; the name then keeps its
// previous value. locate moves the list to the same company so the grid matches.
void TFLoginEmpresa::tomaEmpresa(qint64 idempresa) {
    dados_.TbEmpresa.close();
    dados_.TbEmpresa.setParam(QStringLiteral("pidempresa"), idempresa);
    dados_.TbEmpresa.open();
    if (!dados_.TbEmpresa.isEmpty()) {
        edEmpresa->setText(dados_.TbEmpresa.fieldByName(QStringLiteral("nome")).asString());
        dados_.NomeEmpresaAtual = edEmpresa->text();
    }
    dados_.EmpresaAtual = int(idempresa);
    QyEmpresas.locate(QStringLiteral("idempresa"), idempresa);
}

void TFLoginEmpresa::BitBtn3Click() {
    TFPesquisa pesquisa(this);
    pesquisa.Label1->setText(QStringLiteral("Pesquisa de Empresa"));
    pesquisa.Titulos = {QStringLiteral("Empresa"), QStringLiteral("Código")};
    pesquisa.Campos = {QStringLiteral("nome"), QStringLiteral("idempresa")};
    pesquisa.Tabela = QStringLiteral("tbempresa");
    pesquisa.Prepara();
    // The result row is read whether or not the search was accepted. A cancelled search still
    // counts when its current row has a positive id, and with no row the id is 0.
    const bool ok = drav::dlg::service().execModal(&pesquisa) == QDialog::Accepted;
    const Dataset &linha = pesquisa.QyPesquisa;
    const qint64 escolhida = linha.isActive() && !linha.isEmpty()
                                 ? linha.fieldByName(QStringLiteral("idempresa")).asInteger()
                                 : 0;
    // For example, an accepted search with an empty result calls tomaEmpresa(0), which sets
    // EmpresaAtual to 0.
    if (ok || escolhida > 0)
        tomaEmpresa(escolhida);
    // This rereads the list's current row, so the session company and name end as the list row
    // shows them, overriding what tomaEmpresa wrote when locate did not move the list.
    selecionaEmpresa();
}

void TFLoginEmpresa::BitBtn1Click() {
    // A company without harvests has nothing to search, so the button does nothing.
    if (dados_.TbVerSafra.isEmpty())
        return;
    // The list row's company is made current again before the search, so TbEmpresa and the name
    // follow the grid.
    tomaEmpresa(QyEmpresas.fieldByName(QStringLiteral("idempresa")).asInteger());
    TFPesquisa2 pesquisa(this);
    pesquisa.Label1->setText(QStringLiteral("Pesquisa de Safras"));
    pesquisa.Consultas = {{QStringLiteral("Código"), QStringLiteral("idsafra"), QStringLiteral("tbsafra"), QStringLiteral("N")},
                          {QStringLiteral("Nome da Safra"), QStringLiteral("descricao"), QStringLiteral("tbsafra"),
                           QStringLiteral("N")}};
    pesquisa.Prepara();
    if (drav::dlg::service().execModal(&pesquisa) == QDialog::Accepted) {
        const qint64 safra = pesquisa.QyPesquisa.fieldByName(QStringLiteral("idsafra")).asInteger();
        edSafra->setText(QString::number(safra));
        dados_.SafraAtual = int(safra);
        // TbVerSafra is moved to the chosen harvest so the harvest grid shows the same value as
        // the edit box and the session.
        dados_.TbVerSafra.locate(QStringLiteral("idsafra"), safra);
    }
    btConfirma->setFocus();
}

// Every company has its team 0; false when the server refused it (the
// shared handler has shown why).
bool TFLoginEmpresa::garanteTurmaZero() {
    // qySQL is a shared query, and its statement is replaced here. Anyone using it afterwards must
    // set their own SQL.
    Dataset &sql = dados_.qySQL;
    sql.close();
    sql.setSql(QStringLiteral("select * from tbturma where idturma = \"0\" and idempresa = :pidempresa"));
    sql.setParam(QStringLiteral("pidempresa"), dados_.EmpresaAtual);
    sql.open();
    if (!sql.isEmpty())
        return true;
    Dataset &turma = dados_.TbTurma;
    // Only reaching commit() below keeps the new team; both catch paths leave the function without
    // it.
    TransactionGuard guarda(dados_.ConexaoBD);
    turma.close();
    turma.setParam(QStringLiteral("Pidturma"), 0);
    turma.setParam(QStringLiteral("Pidempresa"), dados_.EmpresaAtual);
    turma.open();
    turma.append();
    try {
        turma.fieldByName(QStringLiteral("idturma")).setAsInteger(0);
        turma.fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("MENSALISTA"));
        turma.fieldByName(QStringLiteral("responsavel")).setAsString(QStringLiteral("DRAVOLTA"));
        turma.post();
    } catch (const drav::SilentAbort &) {
        // A pending append would be posted again by the next OK.
        turma.cancel();
        return false;
    } catch (...) {
        turma.cancel();
        throw;
    }
    guarda.commit();
    return true;
}

// The harvest of this year for the company of the list; when it had to be
// created, the current harvest becomes the company's oldest.
bool TFLoginEmpresa::garanteSafraDoAno() {
    // The harvest id is the year itself. For example, year Y gives idsafra Y and the description
    // "SAFRA DO ANO DE Y".
    const int ano = QDate::currentDate().year();
    // The list row gives the company when the list has rows; the session company is used only when
    // the list is empty.
    const qint64 empresa = QyEmpresas.isEmpty() ? dados_.EmpresaAtual
                                                : QyEmpresas.fieldByName(QStringLiteral("idempresa")).asInteger();
    Dataset &safra = dados_.TbSafra;
    safra.close();
    safra.setParam(QStringLiteral("pidempresa"), empresa);
    safra.setParam(QStringLiteral("pidsafra"), ano);
    safra.open();
    if (!safra.isEmpty())
        return true;
    TransactionGuard guarda(dados_.ConexaoBD);
    safra.append();
    try {
        safra.fieldByName(QStringLiteral("idsafra")).setAsInteger(ano);
        safra.fieldByName(QStringLiteral("descricao")).setAsString(QStringLiteral("SAFRA DO ANO DE %1").arg(ano));
        safra.fieldByName(QStringLiteral("idempresa")).setAsInteger(empresa);
        safra.post();
    } catch (const drav::SilentAbort &) {
        safra.cancel();
        return false;
    } catch (...) {
        safra.cancel();
        throw;
    }
    guarda.commit();
    // Reloaded after the commit so the new harvest is among the rows scanned below.
    Dataset &safras = dados_.TbVerSafra;
    safras.close();
    safras.setParam(QStringLiteral("Pidempresa"), dados_.EmpresaAtual);
    safras.open();
    // Finds the minimum id, with 0 meaning none found yet. For example, ids 7, 3 and 9 leave 3. An
    // empty list leaves 0, which becomes SafraAtual.
    qint64 maisAntiga = 0;
    for (safras.first(); !safras.eof(); safras.next()) {
        const qint64 id = safras.fieldByName(QStringLiteral("idsafra")).asInteger();
        if (maisAntiga == 0 || id < maisAntiga)
            maisAntiga = id;
    }
    safras.locate(QStringLiteral("idsafra"), maisAntiga);
    dados_.SafraAtual = int(maisAntiga);
    edSafra->setText(QString::number(maisAntiga));
    return true;
}

void TFLoginEmpresa::btConfirmaClick() {
    // Team 0 is checked first, and a refusal there skips the harvest check entirely.
    if (!garanteTurmaZero() || !garanteSafraDoAno())
        return;  // the dialog stays open
    // A SafraAtual of 0 means no harvest could be chosen, and that ends the program instead of
    // accepting.
    if (dados_.SafraAtual != 0)
        accept();
    else
        encerra();
}

void TFLoginEmpresa::btNovaEmpresaClick() {
    // Without a registered TFEmpresa screen the registration step is skipped, but the list refresh
    // and confirmation below still run.
    if (const CatalogoTelas::Tela *tela = CatalogoTelas::instancia().tela(QStringLiteral("TFEmpresa")); tela && tela->cria) {
        std::unique_ptr<QDialog> cadastro = tela->cria(this);
        drav::dlg::service().execModal(cadastro.get());
    }
    // The buttons switch as if a company now exists, whatever the registration screen did; the
    // confirmation below decides what happens next.
    btNovaEmpresa->hide();
    btConfirma->show();
    BitBtn3->show();
    abreEmpresas();
    if (!QyEmpresas.isEmpty()) {
        QyEmpresas.first();
        selecionaEmpresa();
    } else {
        // With still no company, the session company is cleared before btConfirmaClick runs the
        // same checks and ending as OK.
        dados_.EmpresaAtual = 0;
        dados_.NomeEmpresaAtual.clear();
    }
    btConfirmaClick();
}

void TFLoginEmpresa::BitBtn2Click() {
    // The configuration file and the connection are dropped before the program ends. reject() at
    // the start also comes through here.
    dados_.ArquivoConfig.reset();
    dados_.ConexaoBD.disconnect();
    encerra();
}

void TFLoginEmpresa::encerra() {
    // encerraAplicacao may be empty, in which case the dialog is only closed. QDialog::reject is
    // called directly, bypassing this class's reject override, so the session values are not
    // restored.
    if (encerraAplicacao)
        encerraAplicacao();
    QDialog::reject();
}

bool TFLoginEmpresa::naPartida() const {
    // The property is set only by the main window when it opens this dialog at the start; a
    // menu-opened dialog reads false.
    return property(TelaDaPartida).toBool();
}

void TFLoginEmpresa::abreEmpresaAtual() {
    Dataset &empresa = dados_.TbEmpresa;
    empresa.close();
    empresa.setParam(QStringLiteral("pidempresa"), dados_.EmpresaAtual);
    empresa.open();
}

void TFLoginEmpresa::accept() {
    // TbEmpresa is reopened before the dialog closes, so callers find it on the chosen company.
    abreEmpresaAtual();
    QDialog::accept();
}

void TFLoginEmpresa::reject() {
    if (naPartida()) {
        BitBtn2Click();
        return;
    }
    // From the menu, the values captured at construction come back. This undoes everything
    // selecionaEmpresa, selecionaSafra and the searches wrote while the dialog was open.
    dados_.EmpresaAtual = empresaAnterior_;
    dados_.NomeEmpresaAtual = nomeEmpresaAnterior_;
    dados_.SafraAtual = safraAnterior_;
    abreEmpresaAtual();
    QDialog::reject();
}
