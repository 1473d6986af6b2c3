#include "platform/shell/EnterAsTab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace drav {

namespace {
const QEvent::Type TabPendente = static_cast<QEvent::Type>(QEvent::registerEventType());

// The queued Tab remembers the control that got the Enter.
struct EventoTab : QEvent {
    explicit EventoTab(QWidget *foco) : QEvent(TabPendente), origem(foco) {}
    QPointer<QWidget> origem;
};
} // namespace

EnterAsTab::EnterAsTab(QObject *parent) : QObject(parent) {}

void EnterAsTab::instala() {
    static EnterAsTab *filtro = nullptr;
    if (filtro)
        return;
    filtro = new EnterAsTab(qApp);
    qApp->installEventFilter(filtro);
}

bool EnterAsTab::ehEnter(QEvent *evento) {
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int tecla = static_cast<QKeyEvent *>(evento)->key();
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

// A key press visits the window and then each parent of the focused control;
// only its first delivery to a widget counts.
bool EnterAsTab::ehAlvoDoTeclado(QObject *alvo) {
    if (!alvo->isWidgetType())
        return false;
    QWidget *foco = QApplication::focusWidget();
    return foco ? alvo == foco : static_cast<QWidget *>(alvo)->isWindow();
}

// Qt's own dialogs (files, input, messages, printing) keep Enter as their
// confirmation.
bool EnterAsTab::ehDialogoDoQt(const QObject *janela) {
    static const char *const classes[] = {
        "QFileDialog",  "QInputDialog",     "QMessageBox",        "QColorDialog",
        "QFontDialog",  "QProgressDialog",  "QErrorMessage",      "QWizard",
        "QPrintDialog", "QPageSetupDialog", "QPrintPreviewDialog"};
    for (const char *classe : classes)
        if (janela->inherits(classe))
            return true;
    return false;
}

// An Enter that a box or grid of a dialog leaves unhandled climbs to the
// dialog, which would press its default button: in the program's dialogs it
// only moves the focus. A focused button takes its own Enter before that.
bool EnterAsTab::ehEnterParaOBotaoPadrao(QObject *alvo) {
    auto *dialogo = qobject_cast<QDialog *>(alvo);
    if (!dialogo || ehDialogoDoQt(dialogo))
        return false;
    const QWidget *foco = QApplication::focusWidget();
    return foco && foco != dialogo && !qobject_cast<const QAbstractButton *>(foco) &&
           dialogo->isAncestorOf(foco);
}

bool EnterAsTab::eventFilter(QObject *alvo, QEvent *evento) {
    if (!ehEnter(evento))
        return false;
    if (ehAlvoDoTeclado(alvo))
        QCoreApplication::postEvent(this, new EventoTab(QApplication::focusWidget()));
    return ehEnterParaOBotaoPadrao(alvo); // otherwise the Enter goes on to the control
}

// The queued Tab goes to the control that had the Enter, once the Enter has
// been handled, as a key typed by the user would. When handling the Enter
// moved the focus itself (a failed login back to its first box, a grid that
// hands on to a button, a modal window whose loop runs this event), that
// move stands and no Tab follows.
void EnterAsTab::customEvent(QEvent *evento) {
    if (evento->type() != TabPendente)
        return;
    QWidget *foco = QApplication::focusWidget();
    if (!foco || foco != static_cast<EventoTab *>(evento)->origem)
        return;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QCoreApplication::sendEvent(foco, &tab);
}

} // namespace drav
