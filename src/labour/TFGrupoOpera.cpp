/*
 * Register of operation groups over the shared group table, with a typed upper-case code and an
 * upper-case name. Inclusion moves focus to the code, and saving refuses an empty code before the
 * base save. The group search defined here is also used by the operations register.
 */
#include "labour/TFGrupoOpera.h"

#include "data/TdmDados.h"
#include "forms/Reabre.h"
#include "labour/CodigoDigitado.h"
#include "platform/widgets/DbEdit.h"

// Kept outside any anonymous namespace so the operations screen can reach it through the header.
DescricaoPesquisa pesquisaGrupos() {
    return pesquisa2("Pesquisa de Grupos", {{"Nome do Grupo", "nomegrupo", "tbgrupoopera", "N"},
                                            {"Código", "idgrupo", "tbgrupoopera", "N"}});
}

TFGrupoOpera::TFGrupoOpera(QWidget *parent) : TFPai(parent) {
    setObjectName("FGrupoOpera");
    titulo("Grupo de Operações");
    fonte(dmDados->TbGrupo);
    EdtCodigo = codigoDigitado(campo("idgrupo", "Código").maiusculas());
    EdtNome = campo("nomegrupo", {}, 3).maiusculas();
    campos().fecha();
}

void TFGrupoOpera::ActIncluirExecute() {
    TFPai::ActIncluirExecute();
    // Focus is set after the base inclusion, so it lands on the code box of the row just started.
    EdtCodigo->setFocus();
}

void TFGrupoOpera::ActGravarExecute() {
    if (vazio("idgrupo"))
        return aviso("Favor informar o código!", EdtCodigo);
    TFPai::ActGravarExecute();
}

void TFGrupoOpera::ActLocalizarExecute() {
    if (const auto linha = pesquisaGrupos().escolhe(this))
        reabreNaEmpresa(dmDados->TbGrupo, {{"Pidgrupo", linha->value("idgrupo")}});
}
