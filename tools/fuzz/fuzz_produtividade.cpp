// The productivity file: every line read or refused with its reason.

#include "FuzzLinhas.h"

#include "collection/ImportaColeta.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho) {
    for (const QString &linha : linhasDoFuzzer(dados, tamanho)) {
        const auto lida = drav::importa::leLinhaProdutividade(linha);
        // A line is either read, with a valid date, or refused with a reason.
        if (lida.valor ? !lida.valor->data.isValid() : lida.motivo.isEmpty())
            std::abort();
    }
    return 0;
}
