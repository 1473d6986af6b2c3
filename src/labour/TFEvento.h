#pragma once
// The payroll events of the current company: the event codes of the outside
// payroll system under which production and typed entries are paid.

#include "forms/TFPai.h"

class TFEvento : public TFPai {
    Q_OBJECT
public:
    explicit TFEvento(QWidget *parent = nullptr);

    void FormShow() override;
    void ActExcluirExecute() override;
    void ActGravarExecute() override;
    void ActLocalizarExecute() override;

    drav::ui::DbEdit *EdtCodigo;
    drav::ui::DbEdit *EdtDescricao;
};
