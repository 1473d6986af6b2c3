#include "platform/format/Formats.h"

#include <QList>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drav {

QLocale programLocale() { return QLocale(QLocale::Portuguese, QLocale::Brazil); }

void applyProgramFormats() { QLocale::setDefault(programLocale()); }

QString shortDateFormat() { return QStringLiteral("dd/MM/yyyy"); }

QString shortDateText(const QDate &date) {
    if (!date.isValid())
        return {};
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (year < 1 || year > 9999)
        return date.toString(shortDateFormat());
    QString text(10, u'/');
    QChar *at = text.data();
    const auto put = [](QChar *to, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            to[i] = QChar(u'0' + value % 10);
    };
    put(at, day, 2);
    put(at + 3, month, 2);
    put(at + 6, year, 4);
    return text;
}

namespace {

constexpr QChar kDecimalSeparator = u',';
constexpr QChar kThousandsSeparator = u'.';

bool isQuote(QChar c) { return c == u'\'' || c == u'"'; }

// The text of a quoted literal starting at `at` (the opening quote); `at`
// ends on the closing quote. An unclosed quote runs to the end of the mask.
QString takeQuoted(const QString &mask, qsizetype &at) {
    const QChar quote = mask[at];
    const qsizetype close = mask.indexOf(quote, at + 1);
    const qsizetype end = close < 0 ? mask.size() : close;
    const QString text = mask.mid(at + 1, end - at - 1);
    at = end;
    return text;
}

// ---------------------------------------------------------------- numbers

// The decimal digits of a non-negative value, rounded to a number of places.
// Plain characters: a report formats a number per printed cell.
struct Digits {
    std::string integer;   // without leading zeros; empty for a zero integer part
    std::string fraction;  // exactly the places asked for
    bool isZero() const {
        const auto zero = [](char c) { return c == '0'; };
        return std::all_of(integer.begin(), integer.end(), zero) && std::all_of(fraction.begin(), fraction.end(), zero);
    }
};

// Adds one unit in the last place of the digit string, carrying leftwards.
void incrementLastPlace(std::string &digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

constexpr int kSignificantDigits = 15;

// The value's first 15 significant decimal digits, correctly rounded, and
// how many of them stand before the decimal point.
struct Significant {
    std::string digits;
    int pointAt = 1;
};

// Reads "d.ddde±XX" (the point optional) into digits and point position.
Significant readScientific(std::string_view text) {
    Significant s;
    const std::size_t e = text.find_first_of("eE");
    for (char c : text.substr(0, e))
        if (c != '.')
            s.digits += c;
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
    s.pointAt = exponent + 1;
    return s;
}

Significant significantDigits(double magnitude) {
    // The shortest text that reads back as the value: with at most 15 digits
    // it is also the value's rounding to 15 digits, since a double tells any
    // two 15-digit decimals apart. Cheap, and locale-free.
    char buffer[40];
    const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    Significant s = readScientific(std::string_view(buffer, std::size_t(shortest.ptr - buffer)));
    if (s.digits.size() > std::size_t(kSignificantDigits)) {
        // 16 or 17 digits: the rounding of a value that ends on a half rounds up.
        const QByteArray text = QString::number(magnitude, 'e', kSignificantDigits - 1).toLatin1();
        s = readScientific(std::string_view(text.constData(), std::size_t(text.size())));
    }
    s.digits.resize(std::size_t(kSignificantDigits), '0');
    return s;
}

// A value that is a whole number of units of its last place, below 10^15
// units (1.25 at two places): the product by the power of ten is then within
// a rounding of that whole number, far closer than half the fifteenth digit,
// so the digits are those of the whole number. Nothing for other values.
std::optional<Digits> wholeUnitsDigits(double magnitude, int places) {
    constexpr double kLimit = 1e15;
    if (places > kSignificantDigits || !(magnitude < kLimit))
        return std::nullopt;
    double unit = 1;
    for (int i = 0; i < places; ++i)
        unit *= 10;  // exact up to 10^22
    const double scaled = magnitude * unit;
    if (!(scaled < kLimit) || scaled != std::floor(scaled))
        return std::nullopt;
    const auto units = std::uint64_t(scaled);
    const auto perUnit = std::uint64_t(unit);
    Digits d;
    if (units / perUnit > 0)
        d.integer = std::to_string(units / perUnit);
    if (places > 0) {
        d.fraction = std::to_string(units % perUnit);
        d.fraction.insert(0, std::size_t(places) - d.fraction.size(), '0');
    }
    return d;
}

// Rounds half away from zero on the value's 15 significant decimal digits:
// a double holds 2.675 as 2.67499999..., yet the value meant is 2.675.
Digits roundedDigits(double magnitude, int places) {
    if (std::optional<Digits> whole = wholeUnitsDigits(magnitude, places))
        return *std::move(whole);
    const Significant significant = significantDigits(magnitude);
    std::string all = significant.digits;  // integer and fraction digits together
    const int pointAt = significant.pointAt;
    int integerDigits = pointAt;
    if (pointAt <= 0) {
        all.insert(0, std::size_t(1 - pointAt), '0');
        integerDigits = 1;
    } else if (std::size_t(pointAt) > all.size()) {
        all.append(std::size_t(pointAt) - all.size(), '0');
    }
    const std::size_t kept = std::size_t(integerDigits + places);
    const bool roundUp = kept < all.size() && all[kept] >= '5';
    all.resize(kept, '0');
    if (roundUp)
        incrementLastPlace(all);

    Digits d;
    d.integer = all.substr(0, all.size() - std::size_t(places));
    d.fraction = all.substr(all.size() - std::size_t(places));
    d.integer.erase(0, std::min(d.integer.find_first_not_of('0'), d.integer.size()));
    return d;
}

struct Token {
    enum Kind { Literal, IntegerDigit, Point, FractionDigit } kind;
    QString text;  // for Literal
};

struct NumberLayout {
    QList<Token> tokens;
    int integerSlots = 0;
    int minIntegerDigits = 0;
    int fractionSlots = 0;
    int minFractionDigits = 0;
    bool grouping = false;
};

QStringList splitSections(const QString &mask) {
    QStringList sections(QString{});
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (isQuote(mask[i])) {
            const qsizetype start = i;
            takeQuoted(mask, i);
            sections.last() += mask.mid(start, i - start + 1);
        } else if (mask[i] == u';') {
            sections.append(QString{});
        } else {
            sections.last() += mask[i];
        }
    }
    return sections;
}

NumberLayout parseNumberMask(const QString &section) {
    NumberLayout l;
    bool afterPoint = false;
    int firstIntegerZero = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (isQuote(c)) {
            l.tokens.append(Token{Token::Literal, takeQuoted(section, i)});
        } else if ((c == u'0' || c == u'#') && !afterPoint) {
            if (c == u'0' && firstIntegerZero < 0)
                firstIntegerZero = l.integerSlots;
            ++l.integerSlots;
            l.tokens.append(Token{Token::IntegerDigit, {}});
        } else if (c == u'0' || c == u'#') {
            ++l.fractionSlots;
            if (c == u'0')
                l.minFractionDigits = l.fractionSlots;
            l.tokens.append(Token{Token::FractionDigit, {}});
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
            l.tokens.append(Token{Token::Point, {}});
        } else if (c == u',') {
            l.grouping = l.grouping || !afterPoint;
        } else {
            l.tokens.append(Token{Token::Literal, QString(c)});
        }
    }
    if (firstIntegerZero >= 0)
        l.minIntegerDigits = l.integerSlots - firstIntegerZero;
    return l;
}

// Writes the digits into the mask: integer digits aligned to the right of
// the integer places, the ones that do not fit go at the first place.
QString renderNumber(const NumberLayout &l, const Digits &d) {
    std::string integer = d.integer;
    if (integer.size() < std::size_t(l.minIntegerDigits))
        integer.insert(0, std::size_t(l.minIntegerDigits) - integer.size(), '0');
    std::string_view fraction = d.fraction;
    while (fraction.size() > std::size_t(l.minFractionDigits) && fraction.back() == '0')
        fraction.remove_suffix(1);

    const qsizetype n = qsizetype(integer.size());
    qsizetype next = 0, fractionAt = 0;
    int slot = 0;
    QVarLengthArray<char16_t, 64> out;
    const auto writeIntegerUpTo = [&](qsizetype end) {
        for (; next < end; ++next) {
            if (l.grouping && next > 0 && (n - next) % 3 == 0)
                out.append(kThousandsSeparator.unicode());
            out.append(char16_t(integer[std::size_t(next)]));
        }
    };
    for (const Token &t : l.tokens) {
        switch (t.kind) {
        case Token::Literal:
            out.append(reinterpret_cast<const char16_t *>(t.text.utf16()), t.text.size());
            break;
        case Token::IntegerDigit:
            ++slot;
            writeIntegerUpTo(n - (l.integerSlots - slot));
            break;
        case Token::Point:
            writeIntegerUpTo(n);  // a mask like ".00" has no integer places
            if (!fraction.empty())
                out.append(kDecimalSeparator.unicode());
            break;
        case Token::FractionDigit:
            if (fractionAt < qsizetype(fraction.size()))
                out.append(char16_t(fraction[std::size_t(fractionAt)]));
            ++fractionAt;
            break;
        }
    }
    return QString(reinterpret_cast<const QChar *>(out.constData()), out.size());
}

// A mask split into its sections and parsed. Empty sections after the first
// are absent: their values fall back to the first one.
struct ParsedMask {
    QString mask;
    std::vector<std::optional<NumberLayout>> sections;
};

ParsedMask parseMask(const QString &mask) {
    ParsedMask parsed{mask, {}};
    for (const QString &section : splitSections(mask)) {
        const bool absent = section.isEmpty() && !parsed.sections.empty();
        parsed.sections.push_back(absent ? std::nullopt : std::optional(parseNumberMask(section)));
    }
    return parsed;
}

// A report prints a handful of masks over and over: the last few are kept
// parsed, per thread.
const ParsedMask &parsedMask(const QString &mask) {
    constexpr std::size_t kKept = 8;
    thread_local std::array<ParsedMask, kKept> kept;
    thread_local std::size_t oldest = 0;
    for (const ParsedMask &p : kept)
        if (p.mask.size() == mask.size() && !p.sections.empty() && p.mask == mask)
            return p;
    ParsedMask &slot = kept[oldest];
    oldest = (oldest + 1) % kKept;
    slot = parseMask(mask);
    return slot;
}

QString generalNumber(double value) {
    QString text = QString::number(value, 'g', 15);
    text.replace(u'.', kDecimalSeparator);
    return text;
}

QString nonFinite(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

} // namespace

QString FormatFloat(const QString &mask, double value) {
    if (!std::isfinite(value))
        return nonFinite(value);
    if (mask.isEmpty())
        return generalNumber(value);

    const ParsedMask &parsed = parsedMask(mask);
    const auto &sections = parsed.sections;
    std::size_t section = 0;
    if (value < 0 && sections.size() > 1 && sections[1])
        section = 1;
    else if (value == 0 && sections.size() > 2 && sections[2])
        section = 2;

    const NumberLayout &layout = *sections[section];
    const Digits digits = roundedDigits(std::fabs(value), layout.fractionSlots);
    const QString text = renderNumber(layout, digits);
    const bool withSign = value < 0 && section == 0 && !digits.isZero();
    return withSign ? QLatin1Char('-') + text : text;
}

// ---------------------------------------------------------------- dates

namespace {

qsizetype runLength(const QString &mask, qsizetype at) {
    const QChar c = mask[at].toLower();
    qsizetype end = at;
    while (end < mask.size() && mask[end].toLower() == c)
        ++end;
    return end - at;
}

// Writes a number zero-filled on the left to at least `width` characters.
void appendNumber(QString &out, int n, int width = 1) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    for (auto length = end - digits; length < width; ++length)
        out += u'0';
    for (const char *c = digits; c != end; ++c)
        out += QLatin1Char(*c);
}

// Names come from the locale, built only when a mask asks for one.
void appendDay(QString &out, int count, const QDate &date) {
    if (count <= 2)
        appendNumber(out, date.day(), count);
    else
        out += programLocale().dayName(date.dayOfWeek(), count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
}

void appendMonth(QString &out, int count, const QDate &date) {
    if (count <= 2)
        appendNumber(out, date.month(), count);
    else
        out += programLocale().monthName(date.month(), count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
}

void appendYear(QString &out, int count, const QDate &date) {
    if (count <= 2)
        appendNumber(out, date.year() % 100, 2);
    else
        appendNumber(out, date.year(), 4);
}

// Formats one specifier run (at most four letters of it are taken); returns
// how many characters of the mask it used.
qsizetype formatSpecifier(const QString &mask, qsizetype at, bool afterHour, const QDate &date,
                          const QTime &time, QString &out) {
    const QChar c = mask[at].toLower();
    const qsizetype run = runLength(mask, at);
    const auto take = [&](qsizetype most) { return int(std::min(run, most)); };
    int used = 1;
    if (c == u'm' && afterHour) {
        used = take(2);
        appendNumber(out, time.minute(), used);
    } else if (c == u'd') {
        appendDay(out, used = take(4), date);
    } else if (c == u'm') {
        appendMonth(out, used = take(4), date);
    } else if (c == u'y') {
        appendYear(out, used = take(4), date);
    } else if (c == u'h') {
        appendNumber(out, time.hour(), used = take(2));
    } else if (c == u'n') {
        appendNumber(out, time.minute(), used = take(2));
    } else if (c == u's') {
        appendNumber(out, time.second(), used = take(2));
    } else if (c == u'z') {
        used = take(3);
        appendNumber(out, time.msec(), used < 3 ? 1 : 3);
    } else {
        out += mask[at];
    }
    return used;
}

QString formatMoment(const QString &mask, const QDate &date, const QTime &time) {
    QString out;
    out.reserve(mask.size() + 8);
    bool afterHour = false;  // "mm" right after "hh" is the minute
    for (qsizetype i = 0; i < mask.size();) {
        const QChar c = mask[i];
        if (isQuote(c)) {
            out += takeQuoted(mask, i);
            ++i;
            continue;
        }
        i += formatSpecifier(mask, i, afterHour, date, time, out);
        if (c.isLetter())
            afterHour = c.toLower() == u'h';
    }
    return out;
}

} // namespace

QString FormatDateTime(const QString &mask, const QDateTime &moment) {
    return moment.isValid() ? formatMoment(mask, moment.date(), moment.time()) : QString();
}

QString FormatDate(const QString &mask, const QDate &date) {
    return date.isValid() ? formatMoment(mask, date, QTime(0, 0)) : QString();
}

QString FormatTime(const QString &mask, const QTime &time) {
    return time.isValid() ? formatMoment(mask, QDate(), time) : QString();
}

} // namespace drav
