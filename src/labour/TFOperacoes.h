#pragma once
// The operations of the current company: the kinds of work service orders
// are given for, each in one group.

#include "forms/TFPai.h"

class TFOperacoes : public TFPai {
    Q_OBJECT
public:
    explicit TFOperacoes(QWidget *parent = nullptr);

    void ActIncluirExecute() override;
    void ActGravarExecute() override;
    void ActLocalizarExecute() override;

    drav::ui::DbEdit *EdtCodigo;
    drav::ui::DbEdit *EdtNome;
    CaixaConsulta *Grupo;
};
