#pragma once
// Moves the productions of one worker, in the current harvest and a period,
// to another worker of the current company. The list and the move are
// transfere::producoes and transfere::transfere; this window picks the
// workers and the period and shows the list.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TdmDados;

namespace drav::ui {
class DateEdit;
}

class TFTransfereButton : public QDialog {
    Q_OBJECT
public:
    explicit TFTransfereButton(TdmDados &dados, QWidget *parent = nullptr);
    ~TFTransfereButton() override;

    void FormShow();
    void BitBtn3Click();
    void edNomeOrigDblClick();
    void BitBtn2Click();
    void BitBtn1Click();
    void JvDtPInicialChange();
    void JvDtPFinalChange();
    void BtTransfereClick();

    QLineEdit *edEmpresaOrig;
    QLineEdit *edNomeOrig;
    QPushButton *BitBtn3;
    QLineEdit *edidOrigem;
    QLineEdit *edNomeOrigem;
    QPushButton *BitBtn2;
    QComboBox *BoxInativo1;
    QLineEdit *edButtonOrigem;
    QLineEdit *edEmpresaDest;
    QLineEdit *edNomeDest;
    QLineEdit *edidDestino;
    QLineEdit *edNomeDestino;
    QPushButton *BitBtn1;
    QComboBox *BoxInativo2;
    QLineEdit *edButtonDest;
    drav::ui::DateEdit *JvDtPInicial;
    drav::ui::DateEdit *JvDtPFinal;
    QTableWidget *TbProducao;
    QPushButton *BtTransfere;
    QPushButton *BtCancela;

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montaTela();
    QWidget *montaOrigem();
    QWidget *montaDestino();
    QWidget *montaPeriodo();
    // Lists the productions of worker `idcolaborador` of `empresa`.
    void recarrega(int idcolaborador, int empresa);
    void recarregaOrigem();

    TdmDados &dados_;
    int empresaOrigem_ = 0; // of the worker listed as origin
};
