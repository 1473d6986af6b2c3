#pragma once
// Coffee varieties of the current company.

#include "forms/TFPai.h"

class TFVariedade : public TFPai {
    Q_OBJECT
public:
    explicit TFVariedade(QWidget *parent = nullptr);
    void ActLocalizarExecute() override;

    drav::ui::DbEdit *EdtCodigo, *EdtNome;
};
