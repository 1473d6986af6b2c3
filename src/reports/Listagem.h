#pragma once
// The listings the main menu opens without a filter dialog: the report form
// is made from the catalogue entry, its query opened for the current company
// and the report laid out under a busy cursor; then either the entry's empty
// message is shown or the laid-out pages are previewed modally. The form is
// released once its pages are laid out, and when the query fails (the
// error goes on to the caller).

#include "reports/CatalogoRelatorios.h"

#include <QString>

#include <functional>

class QWidget;

void abreListagem(const drav::relatorios::EntradaRelatorio &entrada, QWidget *dono);

// What the main window's catalogue calls for the entry's menu item. The
// message is the entry's own; the menu's argument is not used.
std::function<void(QWidget *, const QString &)> listagemDe(const drav::relatorios::EntradaRelatorio &entrada);
