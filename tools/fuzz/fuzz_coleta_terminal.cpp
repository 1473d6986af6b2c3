// The collector's data file: every line read or refused with ErroColeta.

#include "FuzzLinhas.h"

#include "collection/ColetaTerminal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho) {
    try {
        const drav::coleta::Leitura leitura = drav::coleta::separaLinhas(linhasDoFuzzer(dados, tamanho));
        for (const drav::coleta::TRecTexto &r : leitura.registros)
            if (r.tipo == u'4')
                (void)drav::coleta::dataAtestado(r.valor.toDouble(), r.data);
    } catch (const drav::coleta::ErroColeta &) {
        // A refused line is an expected outcome.
    }
    return 0;
}
