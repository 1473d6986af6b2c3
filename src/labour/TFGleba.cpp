/*
 * Builds the plot register over the shared plot table. The constructor lays out bound boxes for
 * code, name, plant count, planting date, area and a variety lookup, and the base class drives
 * inclusion and editing. Saving checks the planting date and then the name before handing off to
 * the base save. The search opens a plot picker and reopens the table through reabreNaEmpresa with
 * the chosen idgleba as Pidgleba.
 */
#include "labour/TFGleba.h"

#include "data/TdmDados.h"
#include "forms/Reabre.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbEdit.h"

namespace {

DescricaoPesquisa pesquisaVariedades() {
    return pesquisa2("Pesquisa de Variedades", {{"Nome da Variedade", "descricao", "tbvariedade", "N"},
                                                {"Código", "idvariedade", "tbvariedade", "N"}});
}

DescricaoPesquisa pesquisaGlebas() {
    return pesquisa2("Pesquisa de Glebas",
                     {{"Nome da Gleba", "nomegleba", "tbgleba", "N"}, {"Gleba", "idgleba", "tbgleba", "N"}});
}

} // namespace

TFGleba::TFGleba(QWidget *parent) : TFPai(parent) {
    setObjectName("FGleba");
    titulo("Glebas");
    fonte(dmDados->TbGleba);
    // The code box is disabled, so the code is never typed here.
    EdtCodigo = campo("idgleba", "Código").desabilitado().direita();
    EdtNome = campo("nomegleba", {}, 3).maiusculas();
    EdtPlantas = campo("qtdplantas", "Nº de Plantas").direita();
    EdtPlantio = campos().aoLado().data("dataplantio", "Data Plantio");
    EdtHectares = campos().aoLado().campo("qtdhectare", "Área Plantada").direita();
    Variedade = campos().consulta("Variedade", pesquisaVariedades(), {{"idvariedade"}}, "descricao", 3);
    campos().fecha();
}

void TFGleba::ActGravarExecute() {
    // The date is checked before the name, so when both are empty the warning and the focus go to
    // the planting date.
    if (vazio("dataplantio"))
        return aviso("Favor informar a data do plantio", EdtPlantio);
    if (vazio("nomegleba"))
        return aviso("Favor informar o nome da Gleba", EdtNome);
    TFPai::ActGravarExecute();
}

void TFGleba::ActLocalizarExecute() {
    if (const auto linha = pesquisaGlebas().escolhe(this))
        reabreNaEmpresa(dmDados->TbGleba, {{"Pidgleba", linha->value("idgleba")}});
}
