#pragma once
// The import of the field-collection product's files: choose a file, import
// it as productivity or as certificates, see what happened to each line.
// The parsing and storing are importa::importaProdutividade and
// importa::importaAtestados; this window picks the file and shows the result.

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TdmDados;

namespace drav::importa {
struct ResultadoImportacao;
}

class TFImporta : public QDialog {
    Q_OBJECT
public:
    explicit TFImporta(TdmDados &dados, QWidget *parent = nullptr);

    void BitBtn3Click();
    void Button3Click();
    void Button2Click();
    // Closing waits while a file is imported.
    void reject() override;

    QPlainTextEdit *Memo1;
    QProgressBar *Gauge1;
    QLineEdit *edCaminho;
    QPushButton *BitBtn3;
    QPushButton *Button3;
    QPushButton *Button2;
    QPushButton *Button1;
    // The time-attendance database of the remarks (tests use their own).
    QString BancoDravolta = QStringLiteral("dravolta");

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    enum class Formato { Produtividade, Atestados };
    void montaTela();
    void importa(Formato formato);
    void mostra(const drav::importa::ResultadoImportacao &resultado);

    TdmDados &dados_;
    bool importando_ = false;
};
