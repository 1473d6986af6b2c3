/*
 * Implements the test dialog service. The answer* builders append typed answers to a FIFO. Each
 * dialog call first records what was shown in shown_, then asks take() for the front answer, which
 * it gets only if the kinds match. On an empty queue or a kind mismatch, the test gets a non-fatal
 * failure and the dialog resolves at once with a dismissive result, so the code under test goes on
 * without blocking. Every dialog asked for stays in shown_ whether or not it was answered, and
 * reset() empties both containers.
 */
#include "ScriptedDialogs.h"

#include <QDialog>
#include <QMetaObject>

#include <gtest/gtest.h>

namespace drav::test {

namespace {
// Kind names used only in failure texts; "?" is returned only for a value outside the enum.
const char *kindName(Shown::Kind k) {
    switch (k) {
    case Shown::Message:
        return "message box";
    case Shown::Input:
        return "input box";
    case Shown::File:
        return "file dialog";
    case Shown::Modal:
        return "modal window";
    }
    return "?";
}
} // namespace

ScriptedDialogs &ScriptedDialogs::answer(int button) {
    // Fields in Answer order: kind, button, text, modal handler, runModal flag.
    answers_.push_back({Shown::Message, button, {}, {}, false});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::answerInput(std::optional<QString> text) {
    answers_.push_back({Shown::Input, 0, std::move(text), {}, false});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::answerFile(QString path) {
    answers_.push_back({Shown::File, 0, std::move(path), {}, false});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::answerModal(std::function<int(QDialog *)> handler) {
    answers_.push_back({Shown::Modal, 0, {}, std::move(handler), false});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::answerRunModal() {
    answers_.push_back({Shown::Modal, 0, {}, {}, true});
    return *this;
}

QStringList ScriptedDialogs::messages() const {
    QStringList out;
    for (const Shown &s : shown_)
        if (s.kind == Shown::Message)
            out << s.message.text;
    return out;
}

const Shown &ScriptedDialogs::last() const {
    // A function-local default Shown (kind Message, empty texts) lets last() return a valid
    // reference when nothing was shown.
    static const Shown none;
    return shown_.empty() ? none : shown_.back();
}

void ScriptedDialogs::reset() {
    answers_.clear();
    shown_.clear();
}

std::optional<ScriptedDialogs::Answer> ScriptedDialogs::take(Shown::Kind kind, const QString &what) {
    // A mismatched answer is left at the front, not discarded, so pending() stays nonzero and the
    // end-of-test check in the test main also reports it.
    if (answers_.empty() || answers_.front().kind != kind) {
        ADD_FAILURE() << "unexpected " << kindName(kind) << ": " << what.toStdString()
                      << (answers_.empty() ? " (no answer queued)" : " (another kind of answer queued)");
        return std::nullopt;
    }
    // Moved out before pop_front() so the handler std::function is not copied.
    Answer a = std::move(answers_.front());
    answers_.pop_front();
    return a;
}

int ScriptedDialogs::message(const dlg::Message &m) {
    shown_.push_back({Shown::Message, m, {}});
    const auto a = take(Shown::Message, m.title + QStringLiteral(": ") + m.text);
    if (!a) {
        // With no usable answer, returns the most dismissive button the box offers, tried in the
        // order Cancel, No, Ok. For example, Ok|Cancel gives Cancel, Ok alone gives Ok, and a box
        // with none of the three gives NoButton.
        for (int b : {dlg::Cancel, dlg::No, dlg::Ok})
            if (m.buttons & b)
                return b;
        return dlg::NoButton;
    }
    return a->button;
}

std::optional<QString> ScriptedDialogs::inputText(const QString &title, const QString &prompt,
                                                  const QString &) {
    // For an input box, the prompt is recorded as the message text.
    shown_.push_back({Shown::Input, dlg::Message{title, prompt}, {}});
    const auto a = take(Shown::Input, title + QStringLiteral(": ") + prompt);
    // No matching answer reads as a cancelled input.
    return a ? a->text : std::nullopt;
}

QString ScriptedDialogs::fileName(const dlg::FileRequest &r) {
    // A file dialog is recorded with its directory as the text and the whole request kept in file.
    shown_.push_back({Shown::File, dlg::Message{r.title, r.directory}, {}, r});
    const auto a = take(Shown::File, r.title);
    // An empty path means cancelled, both when no answer matched and when the answer carries no
    // text.
    return a && a->text ? *a->text : QString();
}

int ScriptedDialogs::execModal(QDialog *dialog) {
    // The dialog's class name serves both as the recorded object name and as the description in a
    // failure.
    const QString name = QString::fromLatin1(dialog->metaObject()->className());
    shown_.push_back({Shown::Modal, dlg::Message{dialog->windowTitle(), {}}, name});
    const auto a = take(Shown::Modal, name);
    // An answer queued by answerRunModal, or one with no handler, is still consumed but rejects
    // the dialog. The dialog itself is never executed.
    if (!a || a->runModal || !a->modal)
        return QDialog::Rejected;
    const int result = a->modal(dialog);
    // Stores the code on the dialog as well, so code reading dialog->result() afterwards sees what
    // was returned.
    dialog->setResult(result);
    return result;
}

// The show callback is never run, whatever was queued. Any Modal answer is consumed here, one
// queued with answerModal included, and take() only decides whether the test fails.
void ScriptedDialogs::runModal(const QString &what, const std::function<void()> &) {
    shown_.push_back({Shown::Modal, dlg::Message{what, {}}, what});
    take(Shown::Modal, what);
}

} // namespace drav::test
