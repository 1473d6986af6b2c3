#pragma once
// The filter dialog of the six gross payment summaries. The main menu sets
// OpcaoRelatorio and arranges the dialog for it (which groups show); the
// variant picks the report form when "Imprimir" is pressed.

#include "reports/TFormFiltro.h"

class TFrResumoPagto : public TFormFiltro {
    Q_OBJECT
public:
    explicit TFrResumoPagto(TdmDados &dados, QWidget *dono = nullptr);

    // Shows the groups of the variant; the team group takes the worker's
    // place in variant 3.
    void arranja(int opcao);

    TGrupoSelecao *gbColaborador;
    TGrupoSelecao *gbTurma;
    TGrupoOpcoes *rgFiltro; // "Empresa" (0) or "Extra-Empresa" (1)
    TGrupoSelecao *gbOS;
    TGrupoSelecao *BoxOperacao;

protected:
    std::unique_ptr<TFormRelatorio> criaRelatorio() override;
    void preparaConsulta(TFormRelatorio &relatorio) override;
};
