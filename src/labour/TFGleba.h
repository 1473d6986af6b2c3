#pragma once
// Plots of the current company: plants, planting date, variety and area.

#include "forms/CaixaConsulta.h"
#include "forms/TFPai.h"

class TFGleba : public TFPai {
    Q_OBJECT
public:
    explicit TFGleba(QWidget *parent = nullptr);
    void ActGravarExecute() override;
    void ActLocalizarExecute() override;

    drav::ui::DbEdit *EdtCodigo, *EdtNome, *EdtPlantas, *EdtHectares;
    drav::ui::DbDateEdit *EdtPlantio;
    CaixaConsulta *Variedade;
};
