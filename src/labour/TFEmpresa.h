#pragma once
// The company and harvest register: the companies on the "Empresa" tab and,
// on the "Safra" tab, the harvests of the company shown. The tool bar acts on
// the dataset of the active tab; leaving a tab first saves its pending edit.

#include "forms/AbasCadastro.h"
#include "forms/TFPai.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFEmpresa : public TFPai {
    Q_OBJECT
public:
    explicit TFEmpresa(QWidget *parent = nullptr);

    void FormShow() override;
    void FormClose() override;
    void ActIncluirExecute() override;
    void ActGravarExecute() override;
    void ActExcluirExecute() override;
    void ActLocalizarExecute() override;

    AbasCadastro *PageControl1;
    QWidget *TabEmpresa;
    QWidget *TabSafra;
    drav::ui::DataSource *DtsEmpresa; // the standard source, on the companies
    drav::ui::DataSource *DtsSafra;

    drav::ui::DbEdit *EdtCodigo;
    drav::ui::DbEdit *EdtNome;
    drav::ui::DbEdit *EdtEndereco;
    CaixaConsulta *Cidade;
    drav::ui::DbEdit *EdtIdCidade;
    QLineEdit *EdtCidade;
    QPushButton *Button1;
    QLineEdit *EdtUF;
    QLineEdit *EdtPais;

    QLabel *LblEmpresa;
    drav::ui::DbEdit *EdtSafra;
    drav::ui::DbEdit *EdtDescricao;

    bool naAbaEmpresa() const;

private:
    void montaAbaEmpresa(QWidget *aba);
    void montaAbaSafra(QWidget *aba);
    void entraNaSafra();
    void excluiEmpresa();
    void excluiSafra();
    void pesquisaEmpresa();
    void pesquisaSafra();
    int empresaMostrada() const;
    void mostraNomeEmpresa();
};
