#pragma once
// A grid in which the user types the rows (payroll entries, say), under the
// rules of the register form it lives in:
//  - typing in a cell (or F2, a double click) first starts the change through
//    the form's "Alterar" step, so the row is edited inside the form's
//    transaction;
//  - leaving the row (another row, a click elsewhere in the grid) saves it
//    through the form's "Gravar" step: the screen's checks and the shared
//    error handlers speak as in the form, and a refused row keeps the grid on
//    it;
//  - Insert, or Down on the last row, adds a row through "Incluir"; Escape
//    cancels through "Cancelar";
//  - each cell is edited by its field's type: a date under its mask, numbers
//    with digits and the decimal comma only (a fraction typed for an integer
//    is refused by the field, by name), text at most the field's size, or a
//    pick list filled from a query; joined names are not typed into.
// When it takes the focus, the form's actions act on its source.
//
//   Grade = new GradeCadastro(this, DtsLancamentos, Painel);
//   Grade->setColumns({{.fieldName = "idevento", .title = "Evento"}, {.fieldName = "valor", .title =
//   "Valor"}}); Grade->listaEscolha("idevento", "select idevento, descricao from tbeventos where idempresa =
//   :Pidempresa");

#include "platform/widgets/DbGrid.h"

#include <QStringList>

#include <map>

class TFPai;

// The items of a pick-list column: the value written and the text shown.
struct ListaEscolha {
    QStringList valores;
    QStringList textos;
};

class GradeCadastro : public drav::ui::DbGrid {
    Q_OBJECT
public:
    GradeCadastro(TFPai *form, drav::ui::DataSource *fonte, QWidget *parent = nullptr);

    // `campo` is chosen from the rows of `sql` (first column the value,
    // second the text shown); `:Pidempresa` takes the current company.
    void listaEscolha(const QString &campo, const QString &sql);
    void listaEscolha(const QString &campo, ListaEscolha lista);
    // Null when the field has no pick list.
    const ListaEscolha *listaDe(const QString &campo) const;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    bool deixaLinha();
    bool editando() const;
    bool gravavel(const QModelIndex &index) const;

    TFPai *form_;
    std::map<QString, ListaEscolha> listas_;
};
