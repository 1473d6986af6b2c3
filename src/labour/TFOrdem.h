#pragma once
// Service orders of the current company and harvest: an operation on a plot,
// paid at a unit price and booked under a payroll event. The teams linked to
// the order are shown, never edited.

#include "forms/CaixaConsulta.h"
#include "forms/TFPai.h"

class QGroupBox;

namespace drav::ui {
class DbComboBox;
class DbDateEdit;
class DbGrid;
} // namespace drav::ui

class TFOrdem : public TFPai {
    Q_OBJECT
public:
    explicit TFOrdem(QWidget *parent = nullptr);
    void FormShow() override;
    void ActIncluirExecute() override;
    void ActGravarExecute() override;
    void ActLocalizarExecute() override;

    drav::ui::DbEdit *EdtCodigo, *EdtPreco, *EdtSafra;
    drav::ui::DbDateEdit *EdtEmissao, *EdtInicio, *EdtFinal;
    drav::ui::DbComboBox *CbxSituacao, *CbxTipo;
    CaixaConsulta *Gleba, *Operacao, *Evento, *Unidade;
    QGroupBox *GrpTurmas;
    drav::ui::DataSource *DtsTurmas;
    drav::ui::DbGrid *GrdTurmas;

private:
    void montaTurmas();
};
