#pragma once
// "Ficha Financeira": for one worker and period, the production totals per
// payroll event and the manual payroll entries, on screen only.

#include "payroll/ConsultasFolha.h"
#include "platform/widgets/DataSource.h"
#include "platform/widgets/DbGrid.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;
class QTabWidget;
class TdmDados;

namespace drav::ui {
class DateEdit;
}

class TFFichaFinanceira : public QDialog {
    Q_OBJECT
public:
    explicit TFFichaFinanceira(TdmDados &dados, QWidget *parent = nullptr);

    // "...": the worker search (dismissed workers left out).
    void BitBtn1Click();
    // "&Imprimir": the two tabs for the worker shown and the period; both
    // empty while no worker is chosen.
    void BtImprimeClick();

    drav::folha::ConsultasFicha Consultas;

    QLineEdit *EdtColaborador;
    QLineEdit *EdtNome;
    QPushButton *BitBtn1;
    drav::ui::DateEdit *JvDtPInicial;
    drav::ui::DateEdit *JvDtPFinal;
    QPushButton *BtImprime;
    QPushButton *BtFechar;
    QTabWidget *PageControl1;
    drav::ui::DbGrid *GradeProdutividade;
    drav::ui::DbGrid *GradeLancamentos;

private:
    void montaTela();
    QWidget *criaGrupoColaborador();
    // Reopens the shared worker dataset on `colaborador` of the current
    // company and shows it.
    void mostraColaborador(qint64 colaborador);

    TdmDados &dados_;
    std::optional<qint64> colaborador_;
    drav::ui::DataSource DtsExporta, DtsLancamento;
};
