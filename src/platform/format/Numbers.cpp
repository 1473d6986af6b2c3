/*
 * Reads and writes numbers without the process locale. Server cell text and SQL literals go
 * straight through std::from_chars and QString::number. User-typed text in comma-decimal notation
 * is first checked for its grouping and comma, then rewritten into C notation and read the same
 * way. parseWhole is the single parsing core behind every reader here.
 */
#include "platform/format/Numbers.h"

#include <charconv>
#include <cmath>

namespace drav {

namespace {

// A leading "+" is dropped because from_chars refuses it, and the whole text must be consumed: "",
// "+", "12x" and out-of-range values all give nullopt.
template <typename T> std::optional<T> parseWhole(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

bool allDigits(QStringView s) {
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The integer part as typed: plain digits, or groups of three after a
// leading group of one to three, separated by ".". Returns the bare digits.
std::optional<QString> integerDigits(QStringView text) {
    if (!text.contains(u'.'))
        return !text.isEmpty() && allDigits(text) ? std::optional<QString>(text.toString()) : std::nullopt;
    const QList<QStringView> groups = text.split(u'.');
    QString digits;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QStringView g = groups[i];
        // The first group takes one to three digits and each later group exactly three: "1.500"
        // gives "1500", while "12.5" and "1..500" fail.
        const bool sized = i == 0 ? (g.size() >= 1 && g.size() <= 3) : g.size() == 3;
        if (!sized || !allDigits(g))
            return std::nullopt;
        digits += g;
    }
    return digits;
}

} // namespace

std::optional<double> parseSqlReal(std::string_view text) { return parseWhole<double>(text); }

std::optional<qint64> parseSqlInteger(std::string_view text) { return parseWhole<qint64>(text); }

bool isSqlNumber(double value) { return std::isfinite(value); }

QString sqlNumber(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

std::optional<double> parseTypedNumber(const QString &typed) {
    QStringView text = QStringView(typed).trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1).trimmed();
    }
    const qsizetype comma = text.indexOf(u',');
    const QStringView whole = comma < 0 ? text : text.left(comma);
    const QStringView fraction = comma < 0 ? QStringView() : text.mid(comma + 1);
    // An empty fraction passes allDigits, so "5," reads as 5 and ",5" as 0.5, while a lone "," is
    // refused here.
    if (!allDigits(fraction) || (whole.isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    const std::optional<QString> digits = whole.isEmpty() ? QString(u'0') : integerDigits(whole);
    if (!digits)
        return std::nullopt;
    QString c = *digits;
    c += u'.';
    c += fraction.isEmpty() ? QStringView(u"0") : fraction;
    const QByteArray latin = c.toLatin1();
    const std::optional<double> value = parseSqlReal(std::string_view(latin.constData(), std::size_t(latin.size())));
    if (!value)
        return std::nullopt;
    // The sign is applied after parsing, so "-0" gives negative zero.
    return negative ? -*value : *value;
}

} // namespace drav
