#pragma once
// Every report of the program, once: the screen name its main-menu entry
// opens, where the menu shows it, its definition (title, statement, empty
// message, layout), the filters it takes, and how its form is made. The main
// window registers the entries opened straight from the menu; a report can
// also be produced without a screen by name (geraRelatorio), as a batch
// command line does.

#include "reports/Relatorio.h"
#include "reports/TFormRelatorio.h"

#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TdmDados;

namespace drav::relatorios {

// A choice a report takes. Required ones (no `condicao`) fill the parameter;
// optional ones add their condition with the parameter only when given.
// Period ends are `pdataini` / `pdatafim` and also write the period line.
struct Filtro {
    QString nome;      // the name a batch command line gives it ("inicio", "turma")
    QString parametro; // the statement's parameter ("pdataini", "pidturma")
    QString condicao;  // an optional condition's fragment (" and p.idturma = :pidturma")
};

struct EntradaRelatorio {
    QString classe; // the screen name of its main-menu entry ("TFrTurma")
    QString menu;   // where the user finds it
    const Relatorio *definicao = nullptr;
    std::vector<Filtro> filtros;
    bool abreDoMenu = false; // a listing opened by its menu entry without a filter dialog
    // The form of one print; by default a TFormRelatorio of the definition.
    std::function<std::unique_ptr<TFormRelatorio>(TdmDados &)> fabrica;

    const QString &vazio() const { return definicao->vazio; }
    std::unique_ptr<TFormRelatorio> cria(TdmDados &dados) const;
};

const std::vector<EntradaRelatorio> &catalogoRelatorios();
// Null when no report has that screen name.
const EntradaRelatorio *entradaRelatorio(const QString &classe);

// Makes the report's form, fills the filters given by name, opens its query
// and lays it out; nothing when the result is empty (the entry's vazio()
// says why). An unknown filter name throws std::invalid_argument; database
// errors go on to the caller.
std::optional<report::Document> geraRelatorio(TdmDados &dados, const EntradaRelatorio &entrada,
                                              const QVariantMap &filtros = {});

} // namespace drav::relatorios
