#pragma once
// A line edit that takes only some characters: a document number typed as
// digits and a comma, say. Typed characters outside the set never reach the
// box; keys that type nothing (Backspace, Delete, arrows, Tab, Enter,
// Escape, shortcuts) work as always. A paste holding any other character is
// refused whole.
//
//     drav::ui::acceptOnly(edCpf, drav::ui::kDigitsAndComma);

#include <QString>

class QLineEdit;

namespace drav::ui {

inline const QString kDigitsAndComma = QStringLiteral("0123456789,");

void acceptOnly(QLineEdit *edit, const QString &characters);

} // namespace drav::ui
