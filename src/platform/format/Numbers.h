#pragma once
// Numbers between the program, the server and the user, in one place and
// never through the process locale: the machines run under pt_BR, where the
// C library reads "12.5" as 12.
//   - the server's text of a numeric cell ("12.5", "-3", "1e-05");
//   - SQL literals of numbers (C notation, shortest text that reads back the
//     same value);
//   - numbers typed by the user in the program's formats ("12,5", "1.500",
//     "1.500,25").

#include <QLocale>
#include <QString>

#include <optional>
#include <string_view>

namespace drav {

// The server's text of a numeric cell; nullopt when it is no number.
std::optional<double> parseSqlReal(std::string_view text);
std::optional<qint64> parseSqlInteger(std::string_view text);

// A finite number as an SQL literal. NaN and infinities have no literal:
// callers refuse them before (isSqlNumber).
QString sqlNumber(double value);
bool isSqlNumber(double value);

// A number typed in the program's formats: decimal comma, "." only as the
// thousands separator in whole groups of three ("1.500" is one thousand five
// hundred; "12.5" is refused, never read as twelve and a half). An optional
// sign, spaces around. nullopt when the text is no such number.
std::optional<double> parseTypedNumber(const QString &text);

} // namespace drav
