#pragma once
// What the payroll export and the financial record share on screen: the
// window with its header band, the period group preset to today, the tabs
// of read-only grids and the way a failed action reaches the user.

#include "platform/widgets/DataSource.h"
#include "platform/widgets/DbGrid.h"

#include <QGroupBox>

#include <functional>
#include <vector>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace drav::ui {
class DateEdit;
}

namespace drav::folha {

// "Selecione o Período": "Inicial" and "Final", both today.
struct GrupoPeriodo {
    QGroupBox *grupo;
    ui::DateEdit *inicial;
    ui::DateEdit *final;
};
GrupoPeriodo criaGrupoPeriodo(QWidget *dono);

// The button row: the screen's action (the default button) and "&Fechar",
// which closes `janela`.
struct Botoes {
    QHBoxLayout *linha;
    QPushButton *acao;
    QPushButton *fechar;
};
Botoes criaBotoes(QDialog *janela, const QString &acao);

// A read-only grid of `fonte` on a new tab of `abas`: every visible field
// under its label.
ui::DbGrid *adicionaAba(QTabWidget *abas, const QString &titulo, ui::DataSource *fonte);

// The header band over `corpo` in `janela`'s layout.
void montaJanela(QWidget *janela, const QString &titulo, QVBoxLayout *corpo);

// Runs a button's action; a refused export, a database error or any other
// failure is shown once and ends the action.
void executaAcao(const std::function<void()> &acao);

} // namespace drav::folha
