#pragma once
// The production entries of one day, in the order chosen; Incluir opens the
// production screen in entry mode and lists the day again when it closes.

#include "forms/TFPai.h"

class QButtonGroup;
class QPushButton;

namespace drav::ui {
class DateEdit;
class DbGrid;
} // namespace drav::ui

// The day list's statement for the "Ordem" choice (0 "Nº Produção", 1 "Nome",
// 2 "Data", 3 "Hora"): parameters :Pidempresa and :Pdata.
QString sqlProducaoDoDia(int ordem);
// One entry by its number: parameters :Pidempresa and :Pidproducao.
QString sqlProducaoUnica();

class TFManutProducao : public TFPai {
    Q_OBJECT
public:
    explicit TFManutProducao(QWidget *parent = nullptr);
    void FormShow() override;
    void ActIncluirExecute() override;
    void ActLocalizarExecute() override;
    void btVerificaClick();

    drav::ui::DateEdit *EdtData;
    QButtonGroup *RgOrdem;
    QPushButton *btVerifica;
    drav::ui::DbGrid *DBGrid1;

private:
    void carregaDia();
};
