#pragma once
// Lays out the bound fields of one data source on a page: each field under
// its caption, the caption taken from the field's declared label (or given),
// one field per line unless placed beside the one before.
//
//   FolhaCampos folha(Painel, DtsPadrao);
//   folha.campo("idgleba").desabilitado();
//   folha.campo("nomegleba", {}, 3).maiusculas();
//   folha.aoLado().data("dataplantio");
//   folha.fecha();

#include "forms/CaixaConsulta.h"

#include <QString>

class QGridLayout;
class QLabel;
class QWidget;

namespace drav::ui {
class DataSource;
class DbDateEdit;
class DbEdit;
} // namespace drav::ui

// A bound line edit with its caption, set up by chained calls.
class CampoTela {
public:
    CampoTela(QLabel *rotulo, drav::ui::DbEdit *edit) : rotulo_(rotulo), edit_(edit) {}

    CampoTela &maiusculas();
    // Shown, but never focused or typed into (a code the server gives).
    CampoTela &desabilitado();
    CampoTela &direita();
    // Takes only digits and the comma (Backspace and the moving keys work):
    // documents, CEP, identity numbers.
    CampoTela &soDigitos();

    drav::ui::DbEdit *edit() const { return edit_; }
    QLabel *rotulo() const { return rotulo_; }
    operator drav::ui::DbEdit *() const { return edit_; }
    drav::ui::DbEdit *operator->() const { return edit_; }

private:
    QLabel *rotulo_;
    drav::ui::DbEdit *edit_;
};

class FolhaCampos {
public:
    FolhaCampos(QWidget *pagina, drav::ui::DataSource *fonte);

    // The next control goes on the same line as the last one.
    FolhaCampos &aoLado();
    // `colunas`: how many grid columns the control spans.
    CampoTela campo(const QString &nome, const QString &rotulo = {}, int colunas = 1);
    // A date box that allows an empty date.
    drav::ui::DbDateEdit *data(const QString &nome, const QString &rotulo = {});
    // A look-up box ("...") writing `chaves` of this source.
    CaixaConsulta *consulta(const QString &rotulo, DescricaoPesquisa pesquisa,
                            std::vector<ChaveConsulta> chaves, const QString &colunaNome, int colunas = 1);
    // Any other control under a caption (none when empty).
    QLabel *poe(QWidget *controle, const QString &rotulo = {}, int colunas = 1);
    // Pushes the lines to the top of the page.
    void fecha();

    QWidget *pagina() const { return pagina_; }
    drav::ui::DataSource *fonte() const { return fonte_; }
    QGridLayout *grade() const { return grade_; }
    // The caption of a field: its declared label, else its name.
    QString rotuloDe(const QString &nome) const;

private:
    void rotulaCampo(const QString &nome, const QString &rotulo);

    QWidget *pagina_;
    drav::ui::DataSource *fonte_;
    QGridLayout *grade_;
    int linha_ = -2;
    int coluna_ = 0;
    bool aoLado_ = false;
};
