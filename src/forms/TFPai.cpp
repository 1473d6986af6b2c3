/*
 * Builds the base register dialog: a header, an empty Painel for the descendant's controls, and a
 * tool bar whose actions are bound to virtual steps, so a descendant's override runs when an
 * action fires. Insert, edit, save and cancel go through one FormTransaction per connection,
 * created on first use in transacoes_ and shared by those steps. Delete instead uses a guard
 * scoped to its own call. FormShow runs on the first non-spontaneous show. FormClose runs from
 * done() and ActSairExecute; it closes the source's dataset and cancels whatever transaction is
 * still pending.
 */
#include "forms/TFPai.h"

#include "forms/PainelCabecalho.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/shell/Application.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace ds = drav::ds;
namespace ui = drav::ui;
namespace dlg = drav::dlg;

// The helpers build the header and the actions before the layout adds them, because
// PainelCabecalho and ToolBar1 are only set inside those helpers.
TFPai::TFPai(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      DtsPadrao(new ui::DataSource(this)), ActionList1(new ui::ActionList(this)) {
    setWindowTitle(drav::Application::title());
    auto *coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    coluna->setSizeConstraint(QLayout::SetFixedSize);  // a fixed border, as the layout sizes it
    montaCabecalho();
    coluna->addWidget(PainelCabecalho);
    Painel = new QWidget(this);
    Painel->setObjectName(QStringLiteral("Painel"));
    coluna->addWidget(Painel, 1);
    montaAcoes();
    coluna->addWidget(ToolBar1);
}

TFPai::~TFPai() = default;

void TFPai::montaCabecalho() {
    auto *cabecalho = new ::PainelCabecalho(QStringLiteral("Formulário Padrão"), this);
    PainelCabecalho = cabecalho;
    Label2 = cabecalho->titulo();
    Label2->setObjectName(QStringLiteral("Label2"));
}

// Each dataset action starts bound to DtsPadrao and is listed in ActionList1; `quando` is handed
// to the action unchanged.
ui::DatasetAction *TFPai::novaAcao(const QString &texto, ui::EnabledWhen quando) {
    auto *acao = new ui::DatasetAction(texto, quando, this);
    acao->setDataSource(DtsPadrao);
    ActionList1->add(acao);
    return acao;
}

void TFPai::montaAcoes() {
    using W = ui::EnabledWhen;
    ActIncluir = novaAcao(QStringLiteral("&Incluir"), W::Browsing);
    ActAlterar = novaAcao(QStringLiteral("&Alterar"), W::Browsing);
    ActExcluir = novaAcao(QStringLiteral("&Excluir"), W::Browsing);
    ActGravar = novaAcao(QStringLiteral("&Gravar"), W::Editing);
    ActCancelar = novaAcao(QStringLiteral("&Cancelar"), W::Editing);
    ActLocalizar = novaAcao(QStringLiteral("&Localizar"), W::Browsing);
    ActLocalizar->setShortcut(QKeySequence(Qt::Key_F3));
    ActLocalizar->setShortcutContext(Qt::WindowShortcut);
    // ActSair is a plain QAction with no data source, so it has no dataset to act on.
    ActSair = new QAction(QStringLiteral("&Fechar"), this);
    ActionList1->add(ActSair);

    const QStyle *s = style();
    ActIncluir->setIcon(s->standardIcon(QStyle::SP_FileIcon));
    ActAlterar->setIcon(s->standardIcon(QStyle::SP_FileDialogDetailedView));
    ActExcluir->setIcon(s->standardIcon(QStyle::SP_TrashIcon));
    ActGravar->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    ActCancelar->setIcon(s->standardIcon(QStyle::SP_DialogCancelButton));
    ActLocalizar->setIcon(s->standardIcon(QStyle::SP_FileDialogContentsView));
    ActSair->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setMovable(false);
    ToolBar1->addActions({ActIncluir, ActAlterar, ActExcluir, ActGravar, ActCancelar});
    ToolBar1->addSeparator();
    ToolBar1->addAction(ActLocalizar);
    ToolBar1->addSeparator();
    ToolBar1->addAction(ActSair);

    dispara(ActIncluir, &TFPai::ActIncluirExecute);
    dispara(ActAlterar, &TFPai::ActAlterarExecute);
    dispara(ActExcluir, &TFPai::ActExcluirExecute);
    dispara(ActGravar, &TFPai::ActGravarExecute);
    dispara(ActCancelar, &TFPai::ActCancelarExecute);
    dispara(ActLocalizar, &TFPai::ActLocalizarExecute);
    dispara(ActSair, &TFPai::ActSairExecute);
}

void TFPai::dispara(QAction *acao, void (TFPai::*passo)()) {
    // Through the pointer the descendant's override runs.
    connect(acao, &QAction::triggered, this, [this, passo] { (this->*passo)(); });
}

ds::Dataset *TFPai::datasetDe(const ui::DatasetAction *acao) { return acao ? acao->dataset() : nullptr; }

// The map's operator[] inserts a null entry on first use, which the check then fills, so later
// calls for the same connection return the same transaction for the life of the form.
ds::FormTransaction &TFPai::transacao(drav::db::Connection &connection) {
    auto &t = transacoes_[&connection];
    if (!t)
        t = std::make_unique<ds::FormTransaction>(connection);
    return *t;
}

// False when no transaction was ever created; otherwise true as soon as any kept transaction
// reports isPending.
bool TFPai::transacaoPendente() const {
    for (const auto &[conexao, t] : transacoes_)
        if (t->isPending())
            return true;
    return false;
}

// ---- description ----

FolhaCampos &TFPai::campos() {
    // Built on first call only; Painel and DtsPadrao already exist from the constructor on.
    if (!campos_)
        campos_ = std::make_unique<FolhaCampos>(Painel, DtsPadrao);
    return *campos_;
}

void TFPai::aviso(const QString &texto, QWidget *foco) {
    dlg::aviso(texto, dlg::Icon::Warning);
    if (foco)
        foco->setFocus();
}

// Reads ActGravar's source rather than DtsPadrao, so it follows whatever source the save acts on.
// No dataset or a closed one counts as empty. updateRecord first writes the controls' text into
// the row so a value just typed is seen. A missing field, a null, or "  " after trimming all count
// as empty.
bool TFPai::vazio(const QString &campo) const {
    ui::DataSource *fonte = ActGravar->dataSource();
    ds::Dataset *ds = fonte ? fonte->dataset() : nullptr;
    if (!ds || !ds->isActive())
        return true;
    fonte->updateRecord();
    const ds::Field *f = ds->findField(campo);
    return !f || f->isNull() || f->asString().trimmed().isEmpty();
}

// ---- steps ----

void TFPai::FormShow() {
    // The dataset is opened only if closed, so one a caller already opened on chosen parameters
    // keeps its rows.
    if (ds::Dataset *ds = DtsPadrao->dataset(); ds && !ds->isActive())
        ds->open();
}

void TFPai::FormClose() {
    if (ds::Dataset *ds = DtsPadrao->dataset())
        ds->close();
    // The dataset being edited may belong to a source other than DtsPadrao, so it is checked and
    // cancelled separately.
    if (ds::Dataset *atual = datasetDe(ActGravar); atual && atual->isEditing())
        atual->cancel();
    // Whatever change was left unsaved goes with its transaction.
    for (auto &[conexao, t] : transacoes_)
        if (t->isPending())
            t->cancel([] {});
}

// The append runs inside the connection's form transaction, so everything from here to Gravar or
// Cancelar belongs to that one transaction.
void TFPai::ActIncluirExecute() {
    if (ds::Dataset *ds = datasetDe(ActIncluir))
        transacao(ds->connection()).start([ds] { ds->append(); });
}

void TFPai::ActAlterarExecute() {
    if (ds::Dataset *ds = datasetDe(ActAlterar))
        transacao(ds->connection()).start([ds] { ds->edit(); });
}

// Delete does not use transacao(): a TransactionGuard lives only for this call and is committed
// only after a confirmed remove.
void TFPai::ActExcluirExecute() {
    ds::Dataset *ds = datasetDe(ActExcluir);
    if (!ds)
        return;
    ds::TransactionGuard guard(ds->connection());
    if (ds->currentIndex() < 0)
        return;  // nothing to delete; the guard ends the transaction it opened
    if (dlg::pergunta(QStringLiteral("Confirma a Exclusão do Registro !!"))) {
        ds->remove();
        guard.commit();
    } else {
        ds->cancel();
    }
}

void TFPai::ActGravarExecute() {
    ds::Dataset *ds = datasetDe(ActGravar);
    if (!ds)
        return;
    // The controls' values reach the row before save, so post writes what the user sees.
    ActGravar->dataSource()->updateRecord();
    transacao(ds->connection()).save(*ds, [ds] { ds->post(); });
}

void TFPai::ActCancelarExecute() {
    if (ds::Dataset *ds = datasetDe(ActCancelar))
        transacao(ds->connection()).cancel([ds] { ds->cancel(); });
}

void TFPai::ActLocalizarExecute() {}

void TFPai::ActSairExecute() {
    // The user is asked only when a row is being edited; in every case FormClose and close()
    // follow.
    if (ds::Dataset *ds = datasetDe(ActGravar); ds && ds->isEditing()) {
        if (dlg::pergunta(QStringLiteral("Salvar as alterações ?"), true))
            ActGravarExecute();  // a refused save ends here, the form stays open
        else
            ActCancelarExecute();
    }
    FormClose();
    // close() on a visible dialog goes through reject() and so through done(), which runs
    // FormClose a second time.
    close();
}

// ---- window ----

void TFPai::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // mostrada_ limits FormShow to the first show; spontaneous show events, such as the system
    // restoring a minimized window, are skipped.
    if (!mostrada_ && !event->spontaneous()) {
        mostrada_ = true;
        FormShow();
    }
}

// Accept, reject and close all end here, so FormClose runs before the dialog hides.
void TFPai::done(int result) {
    FormClose();
    QDialog::done(result);
}

// The key is consumed whether or not the action was enabled.
bool TFPai::executaSeHabilitada(QAction *acao) {
    if (acao->isEnabled())
        acao->trigger();
    return true;
}

void TFPai::keyPressEvent(QKeyEvent *event) {
    // Only keys the window gets while no control of it has the focus; the
    // dialog's own Escape (close) never applies to a register form.
    const QWidget *foco = QApplication::focusWidget();
    // True when no widget has the focus or the dialog itself has it.
    const bool daJanela = !foco || foco == this;
    switch (event->key()) {
    case Qt::Key_Escape:
        if (daJanela)
            executaSeHabilitada(ActCancelar);
        // Returning without QDialog::keyPressEvent keeps Escape from rejecting the dialog even
        // when it was not the window's own key.
        return;
    case Qt::Key_Insert:
        if (daJanela)
            executaSeHabilitada(ActIncluir);
        return;
    case Qt::Key_F3:
        if (daJanela)
            executaSeHabilitada(ActLocalizar);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
