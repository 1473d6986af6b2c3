#pragma once
// The collector terminal dialog: test the line, set the terminal's clock,
// erase it, and collect its records into the current company and harvest.
// The storing itself is coleta::gravaColeta; this window picks the options,
// calls the driver and shows the result.

#include "platform/collector/CollectorDriver.h"
#include "platform/ini/IniFile.h"

#include <QDialog>
#include <QTimer>

#include <memory>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class TdmDados;

namespace drav::ui {
class DateEdit;
}

namespace drav::coleta {
struct ResultadoColeta;
}

// Asks before the terminal is erased, with a scrolling warning.
class TFAtencao : public QDialog {
    Q_OBJECT
public:
    explicit TFAtencao(QWidget *parent = nullptr);

    void Timer1Timer();

    QLabel *LbAtencao;
    QPlainTextEdit *Memo1;
    QPushButton *BtOk;
    QPushButton *BtCancel;
    QTimer Timer1;
};

class TfmMinidravTolvera : public QDialog {
    Q_OBJECT
public:
    // `bibliotecaDriver`: the driver library; its folder also holds the
    // driver's settings, from which the port list is made.
    explicit TfmMinidravTolvera(
        TdmDados &dados, QWidget *parent = nullptr,
        QString bibliotecaDriver = drav::collector::CollectorDriver::defaultLibraryPath());
    ~TfmMinidravTolvera() override;

    void FormShow();
    void ComboBox1Change(int indice);
    void Button1Click();
    void Button3Click();
    void Button4Click();
    void Button2Click();
    void CBoxPeriodoClick();
    void RGTipoClick();

    // True while a collection runs: the buttons are off and closing waits.
    bool coletando() const { return coletando_; }

    QButtonGroup *RGTipo;
    QCheckBox *CBoxPeriodo;
    QGroupBox *GBPeriodo;
    drav::ui::DateEdit *JvDtPInicial;
    drav::ui::DateEdit *JvDtPFinal;
    QComboBox *ComboBox1;
    QPushButton *Button1;
    QPushButton *Button3;
    QPushButton *Button2;
    QPushButton *Button4;
    QPushButton *BitBtn1;
    QTabWidget *PageControl1;
    QTableWidget *StGrid;
    QTableWidget *StringPonto;
    QLabel *LbProgresso;
    // The time-attendance database the punches go to (tests use their own).
    QString BancoDravolta = QStringLiteral("dravoltaport");

protected:
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void reject() override;

private:
    void montaTela();
    void montaPeriodo(QWidget *pai);
    QWidget *montaBotoes();
    void preenchePortas();
    void limpaGrades();
    // The chosen port's number; 0 when there is none (the driver is not called).
    qint32 porta() const;
    // Runs one driver operation and shows the message of its status.
    void executa(qint32 (drav::collector::CollectorDriver::*operacao)(qint32) const, const QString &sucesso);
    std::unique_ptr<drav::collector::CollectorDriver> carregaDriver();
    void coleta();
    void mostraResultado(const drav::coleta::ResultadoColeta &resultado);
    void habilitaBotoes(bool habilitados);
    // The data module's settings file, or one of this window's own on the
    // same path before the data module read it.
    drav::IniFile &configuracao();

    TdmDados &dados_;
    QString bibliotecaDriver_;
    bool coletando_ = false;
    std::unique_ptr<drav::IniFile> configuracaoPropria_;
};
