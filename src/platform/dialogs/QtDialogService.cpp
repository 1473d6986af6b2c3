/*
 * Implements the dialog seam with Qt widgets, each parented to the active window. message()
 * translates the program's button flags into QMessageBox buttons and maps the one clicked back;
 * file and input requests go to QFileDialog and QInputDialog.
 */
#include "platform/dialogs/QtDialogService.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace drav::dlg {

namespace {

QMessageBox::Icon toQt(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// This order also decides which button counts as first when no default is given, so Yes|No
// defaults to Yes and Ok|Cancel to Ok.
constexpr std::pair<Button, QMessageBox::StandardButton> kButtons[] = {
    {Ok, QMessageBox::Ok},         {Cancel, QMessageBox::Cancel}, {Yes, QMessageBox::Yes},
    {No, QMessageBox::No},         {Abort, QMessageBox::Abort},   {Retry, QMessageBox::Retry},
    {Ignore, QMessageBox::Ignore},
};

} // namespace

int QtDialogService::message(const Message &m) {
    QMessageBox box(toQt(m.icon), m.title, QString(m.text).replace(u'\r', u'\n'), QMessageBox::NoButton,
                    QApplication::activeWindow());
    for (const auto &[ours, qt] : kButtons)
        if (m.buttons & ours)
            box.addButton(qt);
    // Without a default of its own, the first of its buttons.
    for (const auto &[ours, qt] : kButtons)
        if (m.defaultButton == ours ||
            (m.defaultButton == NoButton && (m.buttons & ours) && !box.defaultButton()))
            box.setDefaultButton(qt);
    // exec() returns the StandardButton clicked, which the loop below maps back to the program's
    // Button.
    const int answer = box.exec();
    for (const auto &[ours, qt] : kButtons)
        if (answer == qt)
            return ours;
    // Closed by the window's close box: the "negative" answer among the buttons.
    for (Button b : {Cancel, No, Ok})
        if (m.buttons & b)
            return b;
    return NoButton;
}

std::optional<QString> QtDialogService::inputText(const QString &title, const QString &prompt,
                                                  const QString &initial) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal, initial, &ok);
    // ok is false when the user cancels, which becomes nullopt; an accepted empty text is returned
    // as an empty string.
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtDialogService::fileName(const FileRequest &r) {
    QWidget *parent = QApplication::activeWindow();
    // Without a proposed name or suffix, the static QFileDialog helpers suffice; otherwise a
    // dialog object is built so both can be set.
    if (r.proposedName.isEmpty() && r.defaultSuffix.isEmpty())
        return r.save ? QFileDialog::getSaveFileName(parent, r.title, r.directory, r.filter)
                      : QFileDialog::getOpenFileName(parent, r.title, r.directory, r.filter);
    QFileDialog dialog(parent, r.title, r.directory, r.filter);
    dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a file that does not exist yet, while opening requires an existing one.
    dialog.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(r.defaultSuffix);
    if (!r.proposedName.isEmpty())
        dialog.selectFile(r.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

int QtDialogService::execModal(QDialog *dialog) { return dialog->exec(); }

// The name is not used here; the callback runs its own event loop.
void QtDialogService::runModal(const QString &, const std::function<void()> &show) { show(); }

} // namespace drav::dlg
