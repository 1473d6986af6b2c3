#pragma once
// "Produção Diária por Turma": one team (required) and a period, not preset
// nor checked; the variant (OpcaoRelatorio 1, 2 or 3) picks the report.

#include "reports/TFormFiltro.h"

class TFrProducao : public TFormFiltro {
    Q_OBJECT
public:
    explicit TFrProducao(TdmDados &dados, QWidget *dono = nullptr);

    TGrupoSelecao *gbTurma; // edTurma / edCodigo

protected:
    bool escolhasCompletas() override;
    std::unique_ptr<TFormRelatorio> criaRelatorio() override;
    void preparaConsulta(TFormRelatorio &relatorio) override;
};
