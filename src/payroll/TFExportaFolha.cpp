/*
 * Dialog that exports payroll data for one team: the user picks a period, a payment date, what to
 * export and a team, and the export button passes these as a filter, with the current company and
 * the program folder, to exportaFolha over this dialog's queries. Every time the dialog is shown
 * the team list is reloaded for the current company with no team selected. The three tabs show
 * grids over the export, entry and medical certificate datasets of those queries.
 */
#include "payroll/TFExportaFolha.h"

#include "data/TdmDados.h"
#include "payroll/ControlesFolha.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/DateEdit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using drav::folha::Exportar;

namespace {

// Entries are shown as this prefix plus the team number, and turmaEscolhida reads the number back
// from the text after it.
const QString kPrefixoTurma = QStringLiteral("TURMA ");

} // namespace

TFExportaFolha::TFExportaFolha(TdmDados &dados, QWidget *parent)
    : QDialog(parent), Consultas(dados.ConexaoBD), dados_(dados) {
    setObjectName(QStringLiteral("FExportaFolha"));
    // The sources are bound to the query datasets before montaTela builds the grid tabs over them.
    DtsExporta.setDataset(&Consultas.ZROExporta);
    DtsLancamento.setDataset(&Consultas.ZROLancamento);
    DtsAtestado.setDataset(&Consultas.ZRQyAtestado);
    montaTela();
    // Connected only after montaTela, since that is where BtImprime is created.
    connect(BtImprime, &QPushButton::clicked, this, &TFExportaFolha::BtImprimeClick);
}

void TFExportaFolha::montaTela() {
    const drav::folha::GrupoPeriodo periodo = drav::folha::criaGrupoPeriodo(this);
    JvDtPInicial = periodo.inicial;
    JvDtPFinal = periodo.final;
    const drav::folha::Botoes botoes = drav::folha::criaBotoes(this, QStringLiteral("&Exportar"));
    BtImprime = botoes.acao;
    BtFechar = botoes.fechar;
    auto *corpo = new QVBoxLayout;
    corpo->addWidget(periodo.grupo);
    corpo->addWidget(criaEscolhas());
    corpo->addLayout(botoes.linha);
    criaAbas();
    corpo->addWidget(PageControl1, 1);
    drav::folha::montaJanela(this, QStringLiteral("Exportação para Folha"), corpo);
    resize(640, 560);
}

QWidget *TFExportaFolha::criaEscolhas() {
    auto *escolhas = new QWidget(this);
    auto *grade = new QVBoxLayout(escolhas);
    grade->setContentsMargins(0, 0, 0, 0);
    auto *exportar = new QGroupBox(QStringLiteral("Exportar"), escolhas);
    auto *colunas = new QHBoxLayout(exportar);
    RgExportar = new QButtonGroup(this);
    const QString opcoes[] = {QStringLiteral("Produtividade"), QStringLiteral("Lançamentos"),
                              QStringLiteral("Produtividade e Lançamentos")};
    // Button ids 0, 1 and 2 follow the option order and must match the Exportar values, because
    // exporta converts the checked id straight to Exportar.
    for (int i = 0; i < 3; ++i) {
        auto *opcao = new QRadioButton(opcoes[i], exportar);
        RgExportar->addButton(opcao, i);
        colunas->addWidget(opcao);
    }
    // The group is exclusive by default, so once this option is checked the user cannot leave the
    // group with no option checked.
    RgExportar->button(int(Exportar::Produtividade))->setChecked(true);
    auto *turma = new QGroupBox(QStringLiteral("Informe a Turma"), escolhas);
    CbTurma = new QComboBox(turma);
    (new QHBoxLayout(turma))->addWidget(CbTurma);
    auto *pagamento = new QGroupBox(QStringLiteral("Informe a Data de Pagamento"), escolhas);
    JvDtPagamento = new drav::ui::DateEdit(pagamento);
    JvDtPagamento->setDate(QDate::currentDate());
    auto *linhaPagamento = new QHBoxLayout(pagamento);
    linhaPagamento->addWidget(new QLabel(QStringLiteral("Data de Pagamento"), pagamento));
    linhaPagamento->addWidget(JvDtPagamento, 1);
    auto *linha = new QHBoxLayout;
    linha->addWidget(turma, 1);
    linha->addWidget(pagamento, 1);
    grade->addWidget(exportar);
    grade->addLayout(linha);
    return escolhas;
}

void TFExportaFolha::criaAbas() {
    PageControl1 = new QTabWidget(this);
    GradeProdutividade = drav::folha::adicionaAba(PageControl1, QStringLiteral("Produtividade"), &DtsExporta);
    GradeLancamentos = drav::folha::adicionaAba(PageControl1, QStringLiteral("Lançamentos"), &DtsLancamento);
    GradeAtestados = drav::folha::adicionaAba(PageControl1, QStringLiteral("Atestado Médico"), &DtsAtestado);
}

void TFExportaFolha::showEvent(QShowEvent *evento) {
    // The base handler runs first; FormShow then refills the team list on every show, not only the
    // first.
    QDialog::showEvent(evento);
    FormShow();
}

void TFExportaFolha::FormShow() {
    PageControl1->setCurrentIndex(0);
    CbTurma->clear();
    // A failure while listing the teams is shown by executaAcao and leaves the list empty or
    // partly filled.
    drav::folha::executaAcao([this] {
        // Each item keeps the team number as data; team 12 is shown as "TURMA 12".
        for (const qint64 turma : drav::folha::turmasDaEmpresa(dados_.ConexaoBD, dados_.EmpresaAtual))
            CbTurma->addItem(kPrefixoTurma + QString::number(turma), turma);
    });
    // No team is preselected, so the user has to pick one before exporting.
    CbTurma->setCurrentIndex(-1);
}

std::optional<qint64> TFExportaFolha::turmaEscolhida() const {
    // With no entry chosen, or text not starting with the prefix, there is no team.
    if (CbTurma->currentIndex() < 0 || !CbTurma->currentText().startsWith(kPrefixoTurma))
        return std::nullopt;
    bool ok = false;
    // The number is parsed from the text after the prefix: "TURMA 12" gives 12, while text that is
    // not a number, such as "TURMA x", gives nothing.
    const qint64 turma = CbTurma->currentText().mid(kPrefixoTurma.size()).toLongLong(&ok);
    return ok ? std::optional<qint64>(turma) : std::nullopt;
}

// The team is checked before anything is created.
void TFExportaFolha::BtImprimeClick() {
    const std::optional<qint64> turma = turmaEscolhida();
    if (!turma) {
        drav::dlg::aviso(QStringLiteral("Informe a turma!"), drav::dlg::Icon::Warning);
        CbTurma->setFocus();
        return;
    }
    // A team is known here; any failure of the export itself is reported by executaAcao.
    drav::folha::executaAcao([&] { exporta(*turma); });
}

void TFExportaFolha::exporta(qint64 turma) {
    // The dates and the export kind are read at the moment of the click.
    const drav::folha::FiltroExportacao filtro{.empresa = dados_.EmpresaAtual,
                                               .turma = turma,
                                               .inicio = JvDtPInicial->date(),
                                               .fim = JvDtPFinal->date(),
                                               .pagamento = JvDtPagamento->date(),
                                               .exportar = Exportar(RgExportar->checkedId())};
    // The file goes to the program folder held by the shared data module.
    drav::folha::exportaFolha(Consultas, filtro, dados_.PastaPrograma);
}
