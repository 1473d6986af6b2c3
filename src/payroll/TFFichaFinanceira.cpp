/*
 * Dialog that shows, for one worker of the current company and a period, the datasets of a
 * ConsultasFicha in two grid tabs. The worker is picked through a search dialog and looked up in
 * the data module's shared worker table, which sets colaborador_ and the two read-only boxes. The
 * print button then opens the queries for that worker and period, or closes them when no worker is
 * set.
 */
#include "payroll/TFFichaFinanceira.h"

#include "data/TdmDados.h"
#include "forms/TFPesquisa2.h"
#include "payroll/ControlesFolha.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/DateEdit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TFFichaFinanceira::TFFichaFinanceira(TdmDados &dados, QWidget *parent)
    : QDialog(parent), Consultas(dados.ConexaoBD), dados_(dados) {
    setObjectName(QStringLiteral("FFichaFinanceira"));
    DtsExporta.setDataset(&Consultas.ZROExporta);
    DtsLancamento.setDataset(&Consultas.ZROLancamento);
    montaTela();
    // Both slots are connected after montaTela, which is where the buttons are created.
    connect(BitBtn1, &QPushButton::clicked, this, &TFFichaFinanceira::BitBtn1Click);
    connect(BtImprime, &QPushButton::clicked, this, &TFFichaFinanceira::BtImprimeClick);
}

void TFFichaFinanceira::montaTela() {
    const drav::folha::GrupoPeriodo periodo = drav::folha::criaGrupoPeriodo(this);
    JvDtPInicial = periodo.inicial;
    JvDtPFinal = periodo.final;
    const drav::folha::Botoes botoes = drav::folha::criaBotoes(this, QStringLiteral("&Imprimir"));
    BtImprime = botoes.acao;
    BtFechar = botoes.fechar;
    PageControl1 = new QTabWidget(this);
    GradeProdutividade = drav::folha::adicionaAba(PageControl1, QStringLiteral("Produtividade"), &DtsExporta);
    GradeLancamentos = drav::folha::adicionaAba(PageControl1, QStringLiteral("Lançamentos"), &DtsLancamento);
    PageControl1->setCurrentIndex(0);
    auto *corpo = new QVBoxLayout;
    corpo->addWidget(criaGrupoColaborador());
    corpo->addWidget(periodo.grupo);
    corpo->addLayout(botoes.linha);
    corpo->addWidget(PageControl1, 1);
    drav::folha::montaJanela(this, QStringLiteral("Ficha Financeira"), corpo);
    resize(640, 520);
}

QWidget *TFFichaFinanceira::criaGrupoColaborador() {
    auto *grupo = new QGroupBox(QStringLiteral("Selecione o Colaborador"), this);
    EdtColaborador = new QLineEdit(grupo);
    EdtNome = new QLineEdit(grupo);
    // Both boxes are read-only, so a worker can only be set through the search.
    for (QLineEdit *caixa : {EdtColaborador, EdtNome})
        caixa->setReadOnly(true);
    EdtColaborador->setMaximumWidth(100);
    BitBtn1 = new QPushButton(QStringLiteral("..."), grupo);
    BitBtn1->setFixedWidth(30);
    // Without auto-default, Enter pressed while "..." has focus still goes to the default
    // "&Imprimir" button instead of opening the search.
    BitBtn1->setAutoDefault(false);
    auto *linha = new QHBoxLayout(grupo);
    linha->addWidget(new QLabel(QStringLiteral("Colaborador: "), grupo));
    linha->addWidget(EdtColaborador);
    linha->addWidget(EdtNome, 1);
    linha->addWidget(BitBtn1);
    return grupo;
}

void TFFichaFinanceira::BitBtn1Click() {
    TFPesquisa2 pesquisa(this);
    pesquisa.Label1->setText(QStringLiteral("Pesquisa de Colaboradores"));
    // Dismissed workers are left out of the search.
    pesquisa.MostraDemitidos = false;
    pesquisa.Consultas = {
        {QStringLiteral("Nome do Colaborador"), QStringLiteral("nome"), QStringLiteral("tbcolaborador"),
         QStringLiteral("N")},
        {QStringLiteral("Button"), QStringLiteral("memoria"), QStringLiteral("tbcolaborador"),
         QStringLiteral("N")},
        {QString(), QStringLiteral("idcolaborador"), QStringLiteral("tbcolaborador"), QStringLiteral("N")}};
    // Prepara runs after the search is configured and before it is shown.
    pesquisa.Prepara();
    // Leaving the search without accepting keeps the current worker.
    if (drav::dlg::service().execModal(&pesquisa) != QDialog::Accepted)
        return;
    // The chosen id is read from the search's query at its current row.
    const qint64 escolhido = pesquisa.QyPesquisa.fieldByName(QStringLiteral("idcolaborador")).asInteger();
    drav::folha::executaAcao([&] { mostraColaborador(escolhido); });
}

void TFFichaFinanceira::mostraColaborador(qint64 colaborador) {
    drav::ds::Dataset &tabela = dados_.TbColaborador;
    // The shared table is closed first, because opening an open dataset does nothing and the new
    // parameters would not be used.
    tabela.close();
    tabela.setParam(QStringLiteral("pidcolaborador"), colaborador);
    // Filtering by the current company means a worker of another company is not found.
    tabela.setParam(QStringLiteral("pidempresa"), dados_.EmpresaAtual);
    tabela.open();
    // The previous worker and boxes are cleared before the emptiness test, so a lookup with no row
    // leaves no worker chosen.
    colaborador_.reset();
    EdtColaborador->clear();
    EdtNome->clear();
    if (tabela.isEmpty())
        return;
    colaborador_ = tabela.fieldByName(QStringLiteral("idcolaborador")).asInteger();
    EdtColaborador->setText(QString::number(*colaborador_));
    EdtNome->setText(tabela.fieldByName(QStringLiteral("nome")).asString());
}

void TFFichaFinanceira::BtImprimeClick() {
    drav::folha::executaAcao([this] {
        // Without a worker the queries are closed, leaving both tabs empty.
        if (!colaborador_) {
            Consultas.fecha();
            return;
        }
        // The period is read from the date edits at the moment of the click.
        Consultas.abre(dados_.EmpresaAtual, *colaborador_, JvDtPInicial->date(), JvDtPFinal->date());
    });
}
