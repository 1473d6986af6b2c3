// The certificate file: every line read or refused with its reason.

#include "FuzzLinhas.h"

#include "collection/ImportaColeta.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho) {
    for (const QString &linha : linhasDoFuzzer(dados, tamanho)) {
        (void)drav::importa::memoriaDoAtestado(linha);
        const auto lida = drav::importa::leLinhaAtestado(linha);
        if (lida.valor ? !lida.valor->dataatestado.isValid() || lida.valor->hora.size() != 5
                       : lida.motivo.isEmpty())
            std::abort();
    }
    return 0;
}
