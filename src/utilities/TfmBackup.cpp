/*
 * A dialog that dumps the program's database into a text file. On its first show requested by the
 * program, it fills the hidden server group from the connection in force, presses Conectar itself
 * to open a connection of its own, and proposes a dated file in the folder Backup. The backup
 * controls stay disabled until that connection succeeds. Backup then runs BackupBanco with the
 * host, user and password from the hidden fields and writes to the path in edSalvar. The dialog's
 * connection is disconnected in done, the path that accept and reject take.
 */
#include "utilities/TfmBackup.h"

#include "data/TdmDados.h"
#include "forms/PainelCabecalho.h"
#include "platform/shell/Application.h"
#include "reports/CursorOcupado.h"
#include "utilities/BackupBanco.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace dlg = drav::dlg;
using drav::utilitarios::BackupBanco;
using drav::utilitarios::ErroBackup;

namespace {

// One row: `a` takes all the stretch, and `b`, when given, keeps its own width beside it.
QHBoxLayout *linhaCom(QWidget *a, QWidget *b = nullptr) {
    auto *linha = new QHBoxLayout;
    linha->addWidget(a, 1);
    if (b)
        linha->addWidget(b);
    return linha;
}

} // namespace

// With CustomizeWindowHint and only these hints, the window has a title bar, a system menu and a
// close box, but no minimize or maximize buttons.
TfmBackup::TfmBackup(TdmDados &dados, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      dados_(dados) {
    setObjectName(QStringLiteral("fmBackup"));
    setWindowTitle(QStringLiteral("DravTolvera"));
    // A save request for .txt files; its folder and proposed name are set again each time before
    // it is shown.
    SvDialog = {.title = QStringLiteral("Salvar Backup em"),
                .filter = QStringLiteral("Arquivos texto (*.txt)"),
                .save = true,
                .defaultSuffix = QStringLiteral("txt")};
    montaTela();
    connect(BitBtn5, &QPushButton::clicked, this, &TfmBackup::BitBtn5Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TfmBackup::BitBtn3Click);
    connect(btBackup, &QPushButton::clicked, this, &TfmBackup::btBackupClick);
    connect(Button1, &QPushButton::clicked, this, &QDialog::close);
    // The two access boxes exclude each other; "Local" means this machine.
    connect(ckLocal, &QCheckBox::toggled, this, [this](bool marcado) {
        // Checking Local unchecks Remoto and puts localhost in the host box; unchecking it empties
        // the box.
        if (marcado) {
            ckRemoto->setChecked(false);
            EdHost->setText(QStringLiteral("localhost"));
        } else {
            EdHost->clear();
        }
    });
    // Remoto unchecks Local and empties the host box, and the box is editable only while Remoto is
    // checked.
    connect(ckRemoto, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado) {
            ckLocal->setChecked(false);
            EdHost->clear();
        }
        EdHost->setEnabled(marcado);
    });
}

TfmBackup::~TfmBackup() = default;

void TfmBackup::montaTela() {
    GroupBox1 = new QGroupBox(QStringLiteral("Selecione o Banco"), this);
    CBoxBancos = new QComboBox(GroupBox1);
    CBoxBancos->setObjectName(QStringLiteral("CBoxBancos"));
    auto *banco = new QVBoxLayout(GroupBox1);
    banco->addWidget(CBoxBancos);
    banco->addStretch();

    RGTipo = new QGroupBox(QStringLiteral("Tipo de Backup"), this);
    RbCompleto = new QRadioButton(QStringLiteral("Backup Completo"), RGTipo);
    RbEstrutura = new QRadioButton(QStringLiteral("Estrutura do Banco"), RGTipo);
    RbDados = new QRadioButton(QStringLiteral("Somente dados"), RGTipo);
    RbCompleto->setChecked(true);
    auto *tipos = new QVBoxLayout(RGTipo);
    for (QRadioButton *r : {RbCompleto, RbEstrutura, RbDados})
        tipos->addWidget(r);
    RGTipo->setEnabled(false); // only the complete backup is offered

    GroupBox2 = new QGroupBox(QStringLiteral("Salvar Backup em"), this);
    edSalvar = new QLineEdit(GroupBox2);
    edSalvar->setObjectName(QStringLiteral("edSalvar"));
    // Read-only: the path comes only from FormShow's proposal or from the save dialog.
    edSalvar->setReadOnly(true);
    edSalvar->setMinimumWidth(460);
    BitBtn3 = new QPushButton(QStringLiteral("..."), GroupBox2);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setFixedWidth(32);
    GroupBox2->setLayout(linhaCom(edSalvar, BitBtn3));

    btBackup = new QPushButton(QStringLiteral("&Backup"), this);
    btBackup->setObjectName(QStringLiteral("btBackup"));
    Button1 = new QPushButton(QStringLiteral("&Fechar"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    lbStatus = new QLabel(this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    lbStatus->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lbStatus->setMinimumHeight(lbStatus->fontMetrics().height() + 4);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(lbStatus, 1);
    botoes->addWidget(btBackup);
    botoes->addWidget(Button1);

    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(12, 12, 12, 12);
    auto *cima = new QHBoxLayout;
    cima->addWidget(GroupBox1, 1);
    cima->addWidget(RGTipo);
    corpo->addLayout(cima);
    corpo->addWidget(GroupBox2);
    corpo->addWidget(montaServidor());
    corpo->addLayout(botoes);

    auto *janela = new QVBoxLayout(this);
    janela->setContentsMargins(0, 0, 0, 0);
    // The window takes its layout's size and cannot be resized, so the hidden server group takes
    // no room.
    janela->setSizeConstraint(QLayout::SetFixedSize);
    janela->addWidget(new PainelCabecalho(QStringLiteral("Backup do sistema"), this));
    janela->addLayout(corpo);
}

QWidget *TfmBackup::montaServidor() {
    GroupBox3 = new QGroupBox(QStringLiteral("Servidor de Dados"), this);
    GroupBox4 = new QGroupBox(QStringLiteral("Acesso"), GroupBox3);
    ckLocal = new QCheckBox(QStringLiteral("Local"), GroupBox4);
    ckRemoto = new QCheckBox(QStringLiteral("Remoto"), GroupBox4);
    auto *acesso = new QHBoxLayout(GroupBox4);
    acesso->addWidget(ckLocal);
    acesso->addWidget(ckRemoto);
    EdHost = new QLineEdit(GroupBox3);
    EdUsuario = new QLineEdit(GroupBox3);
    EdSenha = new QLineEdit(GroupBox3);
    EdSenha->setEchoMode(QLineEdit::Password);
    BitBtn5 = new QPushButton(QStringLiteral("Conectar"), GroupBox3);
    auto *campos = new QFormLayout(GroupBox3);
    campos->addRow(GroupBox4);
    campos->addRow(QStringLiteral("Endereço IP"), EdHost);
    campos->addRow(QStringLiteral("Usuário"), EdUsuario);
    campos->addRow(QStringLiteral("Senha"), EdSenha);
    campos->addRow(BitBtn5);
    // Hidden for good; its fields still hold the settings that conexaoDoBackup reads.
    GroupBox3->hide();
    return GroupBox3;
}

void TfmBackup::showEvent(QShowEvent *evento) {
    QDialog::showEvent(evento);
    // FormShow runs once, on the first show that the program asks for; spontaneous show events
    // from the window system do not run it again.
    if (!mostrada_ && !evento->spontaneous()) {
        mostrada_ = true;
        FormShow();
    }
}

void TfmBackup::done(int resultado) {
    // Releases the dialog's own connection, whichever way the dialog ends.
    Conexao.disconnect();
    QDialog::done(resultado);
}

void TfmBackup::habilitaBackup(bool sim) {
    // The controls needed to choose a file and run the backup; the server group is handled on its
    // own.
    for (QWidget *w : std::initializer_list<QWidget *>{GroupBox1, GroupBox2, CBoxBancos, BitBtn3, btBackup})
        w->setEnabled(sim);
}

// An empty result means the error has already been shown, and each caller stops.
QString TfmBackup::pastaBackup() {
    if (const std::optional<QString> pasta = BackupBanco::pastaBackup(dados_.PastaPrograma))
        return *pasta;
    drav::Application::showError(
        QStringLiteral("Não foi possível criar a Pasta para backup. Favor verificar!"));
    return {};
}

QString TfmBackup::nomeProposto() const {
    // Uses the combo's current text, so BitBtn5Click must fill the combo first. The time stamp is
    // taken on each call, so the name changes each time the save dialog opens.
    return BackupBanco::nomeArquivo(CBoxBancos->currentText(), QDateTime::currentDateTime());
}

// Port and database come from the connection in force; host, user and password come from the
// hidden fields, and a checked Local replaces the host.
drav::db::ConnectParams TfmBackup::conexaoDoBackup() const {
    const drav::db::ConnectParams &emVigor = dados_.ConexaoEmVigor();
    return {.host = ckLocal->isChecked() ? QStringLiteral("Localhost") : EdHost->text(),
            .port = emVigor.port,
            .user = EdUsuario->text(),
            .password = EdSenha->text(),
            .database = emVigor.database};
}

void TfmBackup::FormShow() {
    lbStatus->clear();
    // The backup controls stay disabled until BitBtn5Click connects.
    habilitaBackup(false);
    lbStatus->setText(QStringLiteral("Conectando com o banco de dados..."));
    const drav::db::ConnectParams &emVigor = dados_.ConexaoEmVigor();
    // Only the exact text localhost checks Local; any other host checks Remoto.
    if (emVigor.host == u"localhost")
        ckLocal->setChecked(true);
    else
        ckRemoto->setChecked(true);
    // Set after a box is checked, because the toggled handlers clear or replace the host; this
    // restores the connection's own host.
    EdHost->setText(emVigor.host);
    EdUsuario->setText(emVigor.user);
    EdSenha->setText(emVigor.password);
    // Connects synchronously. On failure the combo stays empty and a message is shown, but the
    // steps below still run.
    BitBtn5Click();
    // Index 0 is the single database added on success; on an empty combo this selects nothing.
    CBoxBancos->setCurrentIndex(0);
    lbStatus->setText(QStringLiteral("Verificando o caminho..."));
    const QString pasta = pastaBackup();
    // With no folder, the status line keeps "Verificando o caminho..." and no path is proposed, so
    // Backup will ask for one.
    if (pasta.isEmpty())
        return;
    // The proposed path is the folder and the name joined as they are; no separator is added here.
    SvDialog.directory = QDir::toNativeSeparators(pasta);
    SvDialog.proposedName = nomeProposto();
    edSalvar->setText(QDir::toNativeSeparators(pasta + SvDialog.proposedName));
    lbStatus->clear();
}

void TfmBackup::BitBtn5Click() {
    // A failed connection empties the combo and leaves the backup controls as they were, which is
    // disabled on the first show.
    try {
        Conexao.connect(conexaoDoBackup());
    } catch (const drav::db::DbError &) {
        CBoxBancos->clear();
        dlg::message(QStringLiteral("Aviso"), QStringLiteral("Erro na Conexão com o Banco"),
                     dlg::Icon::Critical, dlg::Ok);
        return;
    }
    CBoxBancos->clear();
    // Only the connection's own database is listed; the combo never offers another.
    CBoxBancos->addItem(Conexao.params().database);
    // Once connected, the server group is disabled, so its fields keep the values the backup will
    // read later.
    GroupBox3->setEnabled(false);
    habilitaBackup(true);
    BitBtn3->setFocus();
}

void TfmBackup::BitBtn3Click() {
    const QString pasta = pastaBackup();
    if (pasta.isEmpty())
        return;
    SvDialog.directory = QDir::toNativeSeparators(pasta);
    SvDialog.proposedName = nomeProposto();
    // A cancelled dialog returns an empty name, and the previous path stays.
    const QString escolhido = dlg::service().fileName(SvDialog);
    if (!escolhido.isEmpty())
        edSalvar->setText(QDir::toNativeSeparators(escolhido));
    // Locks the database choice once the save dialog has been opened, whether or not a file was
    // chosen.
    CBoxBancos->setEnabled(false);
}

void TfmBackup::btBackupClick() {
    // The path is empty only when FormShow stopped before proposing one and no file has been
    // chosen since.
    if (edSalvar->text().isEmpty()) {
        dlg::message(QStringLiteral("Aviso"), QStringLiteral("Favor escolher um local para salvar o backup"),
                     dlg::Icon::Warning, dlg::Ok);
        edSalvar->setFocus();
        return;
    }
    // Disabled during the run so that a second click cannot start another dump; it is enabled
    // again after either outcome.
    btBackup->setEnabled(false);
    lbStatus->setText(QStringLiteral("Gerando o backup..."));
    // Paints the status now, because nothing repaints while the dump runs.
    lbStatus->repaint();
    QString falha;
    {
        // The hourglass while the tool runs; the window is not repainted meanwhile.
        CursorOcupado ampulheta;
        // Builds a fresh BackupBanco from the hidden fields and converts the path back to forward
        // slashes. Only ErroBackup is caught, and its message is kept to show once the cursor is
        // restored.
        try {
            BackupBanco(conexaoDoBackup(), dados_.PastaPrograma)
                .grava(QDir::fromNativeSeparators(edSalvar->text()));
        } catch (const ErroBackup &e) {
            falha = e.mensagem();
        }
    }
    // Reached after the block closes, so the hourglass is gone before any message box appears.
    lbStatus->clear();
    if (falha.isEmpty())
        dlg::message(QStringLiteral("Aviso"), QStringLiteral("Backup realizado com sucesso"),
                     dlg::Icon::Information, dlg::Ok);
    else
        dlg::message(QStringLiteral("Aviso"), falha, dlg::Icon::Critical, dlg::Ok);
    btBackup->setEnabled(true);
}
