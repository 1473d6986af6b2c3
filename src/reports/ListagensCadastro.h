#pragma once
// The register listings opened straight from the main menu: varieties,
// teams, plots and operations of the current company.

#include "reports/Relatorio.h"

namespace drav::relatorios {

extern const Relatorio Variedades;
extern const Relatorio Turmas;
// Plots with the name of their variety; a plot whose variety is not
// registered in its company is not listed.
extern const Relatorio Glebas;
// Operations with the name of their group; one whose group does not exist
// is not listed.
extern const Relatorio Operacoes;

} // namespace drav::relatorios
