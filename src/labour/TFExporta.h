#pragma once
// Payroll entries typed by hand ("Lançamentos para Exportação"): amounts,
// hours and references of one worker in one reference month, each under an
// event of the company, typed in a grid. The month is chosen when the screen
// opens; the worker through "...".

#include "forms/GradeCadastro.h"
#include "forms/TFPai.h"

#include <QDate>

#include <map>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

class TFExporta : public TFPai {
    Q_OBJECT
public:
    explicit TFExporta(QWidget *parent = nullptr);

    void FormShow() override;
    void ActIncluirExecute() override;
    void ActGravarExecute() override;
    void ActLocalizarExecute() override;
    void BitBtn1Click();

    QLineEdit *EdtColaborador;
    QLineEdit *EdtNome;
    QPushButton *BitBtn1;
    QLineEdit *EdtMes;
    QLineEdit *EdtAno;
    QComboBox *CbInativo;
    GradeCadastro *Grade;
    // The date new entries take, from the month and year dialog.
    QDate DataLancamento;

private:
    QWidget *montaCabecalho();
    QWidget *montaGrade();
    void escolheMesAno();
    void carregaEventos();
    void mostraColaborador(const QVariant &id, const QString &nome);
    void listaDoColaborador();
    bool deixaLancamento();
    void descreveEvento();

    std::optional<int> colaborador_;
    std::map<QString, QString> descricoes_;
};
