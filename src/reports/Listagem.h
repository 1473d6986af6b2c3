#pragma once
// The listings the main menu opens without a filter dialog: the report form
// is made from the catalogue entry, its query opened for the current company
// under a busy cursor, and either the entry's empty message is shown or the
// report is previewed modally. The form is released when the preview
// closes, when there are no rows, and when the query fails (the error goes
// on to the caller).

#include "reports/CatalogoRelatorios.h"

#include <QString>

#include <functional>

class QWidget;

// The busy cursor while a report's query runs and the report is laid out.
class CursorOcupado {
public:
    CursorOcupado();
    ~CursorOcupado();
    CursorOcupado(const CursorOcupado &) = delete;
    CursorOcupado &operator=(const CursorOcupado &) = delete;
};

void abreListagem(const drav::relatorios::EntradaRelatorio &entrada, QWidget *dono);

// What the main window's catalogue calls for the entry's menu item. The
// message is the entry's own; the menu's argument is not used.
std::function<void(QWidget *, const QString &)> listagemDe(const drav::relatorios::EntradaRelatorio &entrada);
