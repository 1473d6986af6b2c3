/*
 * Dialog that picks a text file of the field-collection product and imports it as productivity or
 * as certificates. The path box is read-only and is filled only by the chooser. importa reads the
 * lines, builds the options from the current company, harvest and connection, and runs one
 * importer on this thread, feeding the gauge through a callback. While it runs the window is
 * disabled and importando_ stops close and Escape; mostra then shows the per-line memo and either
 * the error or the closing message.
 */
#include "collection/TFImporta.h"

#include "collection/ImportaColeta.h"
#include "data/TdmDados.h"
#include "forms/PainelCabecalho.h"
#include "platform/dialogs/Dialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Every notice here is a warning box titled "Aviso", including the import's error and its closing
// text.
void aviso(const QString &texto) {
    drav::dlg::message(QStringLiteral("Aviso"), texto, drav::dlg::Icon::Warning);
}

} // namespace

TFImporta::TFImporta(TdmDados &dados, QWidget *parent) : QDialog(parent), dados_(dados) {
    setObjectName(QStringLiteral("FImporta"));
    setWindowTitle(QStringLiteral("Importação do MiniTolvera"));
    montaTela();
}

void TFImporta::montaTela() {
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new PainelCabecalho(QStringLiteral("Importação do MiniTolvera"), this));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    layout->addWidget(Memo1, 1);
    Gauge1 = new QProgressBar(this);
    Gauge1->setValue(0);
    layout->addWidget(Gauge1);

    auto *caminho = new QGroupBox(QStringLiteral("Caminho da Coleta"), this);
    auto *caminhoLayout = new QHBoxLayout(caminho);
    edCaminho = new QLineEdit(caminho);
    edCaminho->setReadOnly(true);
    BitBtn3 = new QPushButton(QStringLiteral("..."), caminho);
    caminhoLayout->addWidget(edCaminho, 1);
    caminhoLayout->addWidget(BitBtn3);
    layout->addWidget(caminho);

    auto *botoes = new QHBoxLayout;
    Button3 = new QPushButton(QStringLiteral("Importa Produtividade"), this);
    Button2 = new QPushButton(QStringLiteral("Importa Atestados"), this);
    Button1 = new QPushButton(QStringLiteral("&Fechar"), this);
    // Auto-default is off on every button so Enter neither starts an import nor closes the dialog;
    // the chooser button stays beside the path box instead of joining the bottom row.
    for (QPushButton *b : {BitBtn3, Button3, Button2, Button1}) {
        b->setAutoDefault(false);
        if (b != BitBtn3)
            botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    connect(BitBtn3, &QPushButton::clicked, this, &TFImporta::BitBtn3Click);
    connect(Button3, &QPushButton::clicked, this, &TFImporta::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &TFImporta::Button2Click);
    // Fechar goes through the overridden reject, so it is ignored during an import too.
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 480);
}

void TFImporta::BitBtn3Click() {
    const QString nome = drav::dlg::service().fileName(
        {QStringLiteral("Abrir"), edCaminho->text(), QStringLiteral("Arquivos texto (*.txt);;Todos (*)")});
    // An empty name means the chooser was cancelled, so the previous path stays.
    if (nome.isEmpty())
        return;
    // A folder is never the text file; the path chosen before stays.
    if (QFileInfo(nome).isDir()) {
        drav::dlg::message(QStringLiteral("Aviso"),
                           QStringLiteral("Problemas ao verificar caminho do arquivo txt"),
                           drav::dlg::Icon::Critical, drav::dlg::Ok);
        return;
    }
    edCaminho->setText(nome);
}

void TFImporta::Button3Click() {
    importa(Formato::Produtividade);
}

void TFImporta::Button2Click() {
    importa(Formato::Atestados);
}

void TFImporta::importa(Formato formato) {
    // With no path the chooser opens right after the warning, but the import does not run even if
    // a file is then picked; the button must be pressed again.
    if (edCaminho->text().isEmpty()) {
        aviso(QStringLiteral("Favor informar o caminho do aquivo texto!"));
        return BitBtn3Click();
    }
    Memo1->clear();
    QStringList linhas;
    try {
        // A reading error only shows a warning: the memo stays cleared and nothing is imported.
        linhas = drav::coleta::linhasDoArquivo(edCaminho->text());
    } catch (const drav::coleta::ErroColeta &e) {
        return aviso(e.mensagem());
    }
    drav::importa::OpcoesImportacao opcoes;
    opcoes.empresa = dados_.EmpresaAtual;
    opcoes.safra = dados_.SafraAtual;
    opcoes.ponto = drav::importa::conexaoDravolta(dados_.ConexaoBD.params());
    // conexaoDravolta already names "dravolta"; overriding it with BancoDravolta lets tests send
    // the remarks to their own database.
    opcoes.ponto.database = BancoDravolta;
    // The maximum is at least 1 because a 0..0 range makes QProgressBar show a busy indicator for
    // an empty file.
    Gauge1->setRange(0, int(std::max<qsizetype>(1, linhas.size())));
    Gauge1->setValue(0);
    // The importer reports its own total, so the maximum is reset on each call; processEvents
    // keeps the disabled window painting while the import runs on this thread.
    opcoes.progresso = [this](int feitos, int total) {
        Gauge1->setMaximum(std::max(1, total));
        Gauge1->setValue(feitos);
        QCoreApplication::processEvents();
    };
    // Disabling the window and setting importando_ keep a second click or a close from landing
    // while processEvents runs; the importers are declared not to throw, so both are restored
    // after the call.
    setEnabled(false);
    importando_ = true;
    const drav::importa::ResultadoImportacao resultado =
        formato == Formato::Produtividade
            ? drav::importa::importaProdutividade(dados_.ConexaoBD, linhas, opcoes)
            : drav::importa::importaAtestados(dados_.ConexaoBD, linhas, opcoes);
    importando_ = false;
    setEnabled(true);
    mostra(resultado);
}

void TFImporta::closeEvent(QCloseEvent *evento) {
    // The title-bar close is ignored only while importing.
    if (importando_)
        return evento->ignore();
    QDialog::closeEvent(evento);
}

void TFImporta::reject() {
    // Escape and Fechar both arrive here; during an import the request is dropped, not queued.
    if (!importando_)
        QDialog::reject();
}

void TFImporta::mostra(const drav::importa::ResultadoImportacao &resultado) {
    Memo1->setPlainText(resultado.memo.join(u'\n'));
    // On an error the gauge stays where progress stopped; the memo still tells what happened to
    // each line.
    if (!resultado.resumo.erro.isEmpty())
        return aviso(resultado.resumo.erro);
    // The gauge is filled even when the last callback stopped short of the maximum.
    Gauge1->setValue(Gauge1->maximum());
    aviso(drav::importa::mensagemConclusao(resultado.resumo));
}
