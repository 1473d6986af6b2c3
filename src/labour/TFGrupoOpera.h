#pragma once
// The operation groups of the current company: groups that classify the
// field operations.

#include "forms/TFPai.h"

class TFGrupoOpera : public TFPai {
    Q_OBJECT
public:
    explicit TFGrupoOpera(QWidget *parent = nullptr);

    void ActIncluirExecute() override;
    void ActGravarExecute() override;
    void ActLocalizarExecute() override;

    drav::ui::DbEdit *EdtCodigo;
    drav::ui::DbEdit *EdtNome;
};

// The group search, shared with the operations register.
DescricaoPesquisa pesquisaGrupos();
