#pragma once
// Teams of the current company. Team 0 ("MENSALISTA") stays: it is where
// imported workers start.

#include "forms/TFPai.h"

class TFTurmas : public TFPai {
    Q_OBJECT
public:
    explicit TFTurmas(QWidget *parent = nullptr);
    void ActIncluirExecute() override;
    void ActGravarExecute() override;
    void ActExcluirExecute() override;
    void ActLocalizarExecute() override;

    drav::ui::DbEdit *EdtCodigo, *EdtNome, *EdtResponsavel;

private:
    bool mostraTurmaZero() const;
};
