/*
 * Reopens a dataset on the given parameter values. The company-aware variant first fills
 * Pidempresa and Pidsafra from explicit or session values, but only where the statement declares
 * them and the caller left them out, then hands over to the plain reopen.
 */
#include "forms/Reabre.h"

#include "data/TdmDados.h"

namespace {

// Names are matched without regard to letter case, so {"PIDEMPRESA", 5} counts as given for
// Pidempresa.
bool dado(const ValoresParametros &parametros, const QString &nome) {
    for (const auto &[n, valor] : parametros)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void completa(drav::ds::Dataset &dataset, const ValoresParametros &parametros, const QString &nome,
              int valor) {
    if (!dado(parametros, nome) && dataset.findParam(nome))
        dataset.setParam(nome, valor);
}

} // namespace

void reabre(drav::ds::Dataset &dataset, const ValoresParametros &parametros) {
    dataset.close();
    for (const auto &[nome, valor] : parametros)
        dataset.setParam(nome, valor);
    dataset.open();
}

void reabreNaEmpresa(drav::ds::Dataset &dataset, const ValoresParametros &parametros, int empresa,
                     int safra) {
    dataset.close();
    completa(dataset, parametros, QStringLiteral("Pidempresa"), empresa);
    completa(dataset, parametros, QStringLiteral("Pidsafra"), safra);
    reabre(dataset, parametros);
}

void reabreNaEmpresa(drav::ds::Dataset &dataset, const ValoresParametros &parametros) {
    reabreNaEmpresa(dataset, parametros, dmDados->EmpresaAtual, dmDados->SafraAtual);
}
