#pragma once
// The program's data module on a benchmark's own database, company 1
// ("FAZENDA UM") and the given harvest current, as after the company choice.

#include "BenchServer.h"

#include "data/TdmDados.h"

#include <QTemporaryDir>

namespace drav::bench {

class DadosDaBancada {
    QTemporaryDir pasta_; // the data module's files; made before it, gone after it

public:
    DadosDaBancada(const QString &database, int safra) : dados(pasta_.path() + u'/') {
        dados.ConexaoBD.connect(server(database));
        dados.EmpresaAtual = 1;
        dados.SafraAtual = safra;
        dados.NomeEmpresaAtual = QStringLiteral("FAZENDA UM");
    }

    TdmDados dados;
};

} // namespace drav::bench
