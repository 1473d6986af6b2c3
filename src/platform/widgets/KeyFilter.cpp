/*
 * Installs a key filter, owned by the line edit, that drops typed printable characters outside a
 * given set and swallows a paste whose clipboard text holds any other character. Keys with Control
 * or Meta, and keys that type nothing printable, pass through.
 */
#include "platform/widgets/KeyFilter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace drav::ui {

namespace {

class KeyFilter : public QObject {
public:
    KeyFilter(QLineEdit *edit, QString characters) : QObject(edit), characters_(std::move(characters)) {}

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<const QKeyEvent *>(event);
        // Paste is tested before the modifier check because its shortcut carries Control and would
        // otherwise pass; returning true drops the whole paste.
        if (key->matches(QKeySequence::Paste))
            return !accepts(QGuiApplication::clipboard()->text());
        if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            return false;
        const QString text = key->text();
        return !text.isEmpty() && text.at(0).isPrint() && !accepts(text);
    }

private:
    bool accepts(const QString &text) const {
        for (const QChar c : text)
            if (!characters_.contains(c))
                return false;
        return true;
    }

    QString characters_;
};

} // namespace

void acceptOnly(QLineEdit *edit, const QString &characters) {
    edit->installEventFilter(new KeyFilter(edit, characters));
}

} // namespace drav::ui
