/*
 * Register of field operations over the shared operation table, with a typed upper-case code, an
 * upper-case name and a group chosen through the group register's search. Inclusion focuses the
 * code box. Saving requires the code first, then the name, the group id and the group's shown
 * name, and only then runs the base save. The search reopens the table for the picked idoperacao.
 */
#include "labour/TFOperacoes.h"

#include "data/TdmDados.h"
#include "forms/Reabre.h"
#include "labour/CodigoDigitado.h"
#include "labour/TFGrupoOpera.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

DescricaoPesquisa pesquisaOperacoes() {
    return pesquisa2("Pesquisa de Operações", {{"Nome da Operação", "nomeoperacao", "tboperacao", "N"},
                                               {"Código", "idoperacao", "tboperacao", "N"}});
}

} // namespace

TFOperacoes::TFOperacoes(QWidget *parent) : TFPai(parent) {
    setObjectName("FOperacoes");
    titulo("Operações de Trabalho");
    fonte(dmDados->TbOperacao);
    EdtCodigo = codigoDigitado(campo("idoperacao", "Código").maiusculas());
    EdtNome = campo("nomeoperacao", {}, 3).maiusculas();
    // The lookup fills idgrupo and shows nomegrupo, taken from the same search the group register
    // uses.
    Grupo = campos().consulta("Grupo", pesquisaGrupos(), {{"idgrupo"}}, "nomegrupo", 3);
    campos().fecha();
}

void TFOperacoes::ActIncluirExecute() {
    TFPai::ActIncluirExecute();
    EdtCodigo->setFocus();
}

void TFOperacoes::ActGravarExecute() {
    if (vazio("idoperacao"))
        return aviso("Favor informar o código!", EdtCodigo);
    // The group's shown name is checked as well as idgrupo, so a group id without a shown name is
    // refused; all three cases share one warning that focuses the name.
    if (vazio("nomeoperacao") || vazio("idgrupo") || Grupo->nome()->text().trimmed().isEmpty())
        return aviso("Favor preencher todos os campos!", EdtNome);
    TFPai::ActGravarExecute();
}

void TFOperacoes::ActLocalizarExecute() {
    if (const auto linha = pesquisaOperacoes().escolhe(this))
        reabreNaEmpresa(dmDados->TbOperacao, {{"Pidoperacao", linha->value("idoperacao")}});
}
