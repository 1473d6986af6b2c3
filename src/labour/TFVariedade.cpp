/*
 * Maintains the company's coffee varieties through the shared form base, bound to
 * dmDados->TbVariedade. The code box is disabled, so only the name can be typed. Searching reopens
 * the table on the chosen variety.
 */
#include "labour/TFVariedade.h"

#include "data/TdmDados.h"
#include "forms/Reabre.h"
#include "platform/widgets/DbEdit.h"

namespace {

DescricaoPesquisa pesquisaVariedades() {
    return pesquisa2("Pesquisa de Variedades", {{"Descrição", "descricao", "tbvariedade", "N"},
                                                {"Código", "idvariedade", "tbvariedade", "N"}});
}

} // namespace

TFVariedade::TFVariedade(QWidget *parent) : TFPai(parent) {
    setObjectName("FVariedade");
    titulo("Variedades de Café");
    fonte(dmDados->TbVariedade);
    EdtCodigo = campo("idvariedade", "Código").desabilitado().direita();
    EdtNome = campo("descricao", "Nome", 3).maiusculas();
    campos().fecha();
}

void TFVariedade::ActLocalizarExecute() {
    // A cancelled search leaves the table as it was.
    if (const auto linha = pesquisaVariedades().escolhe(this))
        reabreNaEmpresa(dmDados->TbVariedade, {{"pidvariedade", linha->value("idvariedade")}});
}
