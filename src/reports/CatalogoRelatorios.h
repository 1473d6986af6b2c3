#pragma once
// Every report of the program, once: the screen name its main-menu entry
// opens, where the menu shows it, its definition (title, statement, empty
// message, layout), the filters it takes, and how its form is made. The main
// window registers the entries opened straight from the menu; a report can
// also be produced without a screen by name (geraRelatorio), as a batch
// command line does.

#include "reports/Filtro.h"
#include "reports/Relatorio.h"
#include "reports/TFormRelatorio.h"

#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TdmDados;

namespace drav::relatorios {

struct EntradaRelatorio {
    QString classe; // the screen name of its main-menu entry ("TFrTurma")
    QString menu;   // where the user finds it
    const Relatorio *definicao = nullptr;
    // The choices it takes, each with the kind of value it takes (Filtro.h):
    // required ones fill their parameter; optional ones add their condition
    // only when given; a choice among fixed values takes the dialog's default.
    std::vector<Filtro> filtros;
    bool abreDoMenu = false; // a listing opened by its menu entry without a filter dialog
    // The form of one print of a definition (the entry's, or the one of the
    // chosen variant); by default a TFormRelatorio of it.
    std::function<std::unique_ptr<TFormRelatorio>(TdmDados &, const Relatorio &)> fabrica;

    const QString &vazio() const { return definicao->vazio; }
    // The form of the entry's definition, or of `variante` when given.
    std::unique_ptr<TFormRelatorio> cria(TdmDados &dados, const Relatorio *variante = nullptr) const;
    // The filter named `nome`; null when it takes none of that name.
    const Filtro *filtro(const QString &nome) const;
    // The definition the given choices print: the variant a choice names, or
    // the entry's (its vazio is the message of an empty result).
    const Relatorio &definicaoPara(const QVariantMap &filtros) const;
};

const std::vector<EntradaRelatorio> &catalogoRelatorios();
// Null when no report has that screen name.
const EntradaRelatorio *entradaRelatorio(const QString &classe);

// Makes the report's form, fills the filters given by name, opens its query
// and lays it out; nothing when the result is empty (the entry's vazio()
// says why). Values may be typed (QDate, a number, an option's name) or text
// as a command line gives them; choices not given take their default. An
// unknown filter name, or a value its filter refuses, throws
// std::invalid_argument (FiltroRecusado) before anything runs; database
// errors go on to the caller.
std::optional<report::Document> geraRelatorio(TdmDados &dados, const EntradaRelatorio &entrada,
                                              const QVariantMap &filtros = {});

} // namespace drav::relatorios
