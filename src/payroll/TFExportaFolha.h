#pragma once
// "Exportação para Folha": the payroll file of one team, period and payment
// date, written into the program folder; the tabs then show the rows that
// went into it. The file itself is made by ConsultasFolha / ArquivoFolha.

#include "payroll/ConsultasFolha.h"
#include "platform/widgets/DataSource.h"
#include "platform/widgets/DbGrid.h"

#include <QDialog>

#include <optional>

class QButtonGroup;
class QComboBox;
class QPushButton;
class QTabWidget;
class TdmDados;

namespace drav::ui {
class DateEdit;
}

class TFExportaFolha : public QDialog {
    Q_OBJECT
public:
    explicit TFExportaFolha(TdmDados &dados, QWidget *parent = nullptr);

    // The "Produtividade" tab and the team list "TURMA n", none chosen.
    void FormShow();
    // "&Exportar": the file, or the reason there is none.
    void BtImprimeClick();

    drav::folha::ConsultasExportacao Consultas;

    drav::ui::DateEdit *JvDtPInicial;
    drav::ui::DateEdit *JvDtPFinal;
    QButtonGroup *RgExportar; // ids follow drav::folha::Exportar
    QComboBox *CbTurma;
    drav::ui::DateEdit *JvDtPagamento;
    QPushButton *BtImprime;
    QPushButton *BtFechar;
    QTabWidget *PageControl1;
    drav::ui::DbGrid *GradeProdutividade;
    drav::ui::DbGrid *GradeLancamentos;
    drav::ui::DbGrid *GradeAtestados;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void montaTela();
    QWidget *criaEscolhas();
    void criaAbas();
    // The team number of the chosen entry; nothing when none is chosen.
    std::optional<qint64> turmaEscolhida() const;
    void exporta(qint64 turma);

    TdmDados &dados_;
    drav::ui::DataSource DtsExporta, DtsLancamento, DtsAtestado;
};
