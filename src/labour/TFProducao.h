#pragma once
// One production entry. Opened from the menu it looks entries up and moves
// one to another worker or order (the data boxes stay read-only); opened in
// entry mode (ModoLancamento, set by the opener) it starts a new entry typed
// by hand.

#include "forms/CaixaConsulta.h"
#include "forms/TFPai.h"

class QComboBox;

namespace drav::ui {
class DbComboBox;
class DbDateEdit;
} // namespace drav::ui

// The production search of both production screens.
DescricaoPesquisa pesquisaProducao();

class TFProducao : public TFPai {
    Q_OBJECT
public:
    explicit TFProducao(QWidget *parent = nullptr);
    void FormShow() override;
    void ActIncluirExecute() override;
    void ActAlterarExecute() override;
    void ActGravarExecute() override;
    void ActLocalizarExecute() override;

    bool ModoLancamento = false;

    drav::ui::DbEdit *EdtSequencia, *EdtColaborador, *EdtQuantidade, *EdtHora, *EdtSafra;
    drav::ui::DbDateEdit *EdtData;
    drav::ui::DbComboBox *CbxStatus;
    QComboBox *CbxInativos;
    CaixaConsulta *Ordem, *Nome;

private:
    void liberaDigitacao();
};
