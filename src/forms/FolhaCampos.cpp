/*
 * Places captions and bound editors on a grid layout made for the page. Each placement uses a pair
 * of grid rows, the caption above and the control below. linha_ starts at -2 so the first pair is
 * rows 0 and 1. aoLado keeps the current pair and continues from coluna_. A caption given by the
 * caller is also written back as the field's display label, so messages about the field use it.
 */
#include "forms/FolhaCampos.h"

#include "platform/widgets/DataSource.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/KeyFilter.h"

#include <QGridLayout>
#include <QLabel>

namespace ui = drav::ui;

CampoTela &CampoTela::maiusculas() {
    edit_->setCharCase(ui::CharCase::Upper);
    return *this;
}

CampoTela &CampoTela::desabilitado() {
    edit_->setEnabled(false);
    return *this;
}

CampoTela &CampoTela::direita() {
    edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return *this;
}

CampoTela &CampoTela::soDigitos() {
    ui::acceptOnly(edit_, ui::kDigitsAndComma);
    return *this;
}

FolhaCampos::FolhaCampos(QWidget *pagina, ui::DataSource *fonte)
    : pagina_(pagina), fonte_(fonte), grade_(new QGridLayout(pagina)) {}

FolhaCampos &FolhaCampos::aoLado() {
    aoLado_ = true;
    return *this;
}

// Looks in order at the open field's display name, then the declared definition's label, then
// falls back to the raw name; with no dataset it returns the name.
QString FolhaCampos::rotuloDe(const QString &nome) const {
    if (const drav::ds::Dataset *ds = fonte_->dataset()) {
        if (const drav::ds::Field *f = ds->findField(nome))
            return f->displayName();
        if (const drav::ds::FieldDef *def = ds->findFieldDef(nome); def && !def->displayLabel.isEmpty())
            return def->displayLabel;
    }
    return nome;
}

QLabel *FolhaCampos::poe(QWidget *controle, const QString &rotulo, int colunas) {
    // For example, the first campo moves linha_ from -2 to 0: the caption goes to row 0 and the
    // control to row 1, then coluna_ advances by the span.
    if (!aoLado_) {
        linha_ += 2;
        coluna_ = 0;
    }
    // aoLado applies to the next placement only.
    aoLado_ = false;
    QLabel *legenda = nullptr;
    if (!rotulo.isEmpty()) {
        legenda = new QLabel(rotulo, pagina_);
        legenda->setBuddy(controle);
        grade_->addWidget(legenda, linha_, coluna_, 1, colunas);
    }
    grade_->addWidget(controle, linha_ + 1, coluna_, 1, colunas);
    coluna_ += colunas;
    return legenda;
}

// A value typed wrong is told by the caption the user reads beside the box,
// not by the column's name; a label the dataset declares stays.
void FolhaCampos::rotulaCampo(const QString &nome, const QString &rotulo) {
    drav::ds::Dataset *ds = fonte_->dataset();
    if (!ds || rotulo.isEmpty())
        return;
    if (const drav::ds::FieldDef *def = ds->findFieldDef(nome); def && !def->displayLabel.isEmpty())
        return;
    // Drops the shortcut marker, so "&Nome" becomes "Nome" in the field's label.
    const QString legenda = QString(rotulo).remove(u'&');
    ds->fieldDef(nome).displayLabel = legenda;
    if (drav::ds::Field *f = ds->findField(nome))
        f->setDisplayLabel(legenda);
}

CampoTela FolhaCampos::campo(const QString &nome, const QString &rotulo, int colunas) {
    auto *edit = new ui::DbEdit(pagina_);
    edit->setObjectName(QStringLiteral("Edt_") + nome);
    edit->setDataSource(fonte_);
    edit->setDataField(nome);
    rotulaCampo(nome, rotulo);
    // The given caption wins; an empty one falls back to the field's own label through rotuloDe.
    QLabel *legenda = poe(edit, rotulo.isEmpty() ? rotuloDe(nome) : rotulo, colunas);
    return {legenda, edit};
}

ui::DbDateEdit *FolhaCampos::data(const QString &nome, const QString &rotulo) {
    auto *edit = new ui::DbDateEdit(pagina_);
    edit->setObjectName(QStringLiteral("Edt_") + nome);
    edit->setDataSource(fonte_);
    edit->setDataField(nome);
    rotulaCampo(nome, rotulo);
    poe(edit, rotulo.isEmpty() ? rotuloDe(nome) : rotulo);
    return edit;
}

CaixaConsulta *FolhaCampos::consulta(const QString &rotulo, DescricaoPesquisa pesquisa,
                                     std::vector<ChaveConsulta> chaves, const QString &colunaNome,
                                     int colunas) {
    auto *caixa = new CaixaConsulta(fonte_, std::move(pesquisa), std::move(chaves), colunaNome, pagina_);
    poe(caixa, rotulo, colunas);
    caixa->atualiza();
    return caixa;
}

void FolhaCampos::fecha() {
    // The row after the last control's row takes the spare height, so the lines stay at the top.
    // With nothing placed, this is row 0.
    grade_->setRowStretch(linha_ + 2, 1);
}
