/*
 * Converts values between what the server returns, what the user types and what a field holds, and
 * gives each Field its readers, display texts and assignments. A Field reads through a Cell that
 * its Dataset builds: either a value the dataset holds or a row and column of the query result,
 * which the typed readers may read directly. An assignment goes through converted(), which turns
 * the input into the field's type and checks it against the column's range, then through the
 * dataset's storeValue(), then through the field's validator, which can undo the store. Display
 * and edit texts apply the field's number pictures, its currency flag and its edit mask.
 */
#include "platform/dataset/Field.h"

#include "platform/dataset/Dataset.h"
#include "platform/format/Formats.h"
#include "platform/format/Numbers.h"

#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <limits>

namespace drav::ds {

namespace {

// One formatter shared by every field; numberText uses it only when it tests true, which depends
// on what setNumberFormatter installed.
NumberFormatter &numberFormatter() {
    static NumberFormatter formatter;
    return formatter;
}

// These layouts are tried first when text is parsed and are always used when dates and times are
// turned back into text.
const QString kDate = QStringLiteral("dd/MM/yyyy");
const QString kTime = QStringLiteral("HH:mm:ss");
const QString kDateTime = QStringLiteral("dd/MM/yyyy HH:mm:ss");

bool isNullValue(const QVariant &v) { return !v.isValid() || v.isNull(); }

// Numbers are written with the decimal comma of the program's formats.
QString plainNumber(double v) { return QString::number(v, 'g', 15).replace(u'.', u','); }

// Plain digits with no grouping, whatever the locale.
QString plainInteger(const QVariant &v) { return QString::number(v.toLongLong()); }

// The value as the user gave it, for a message.
QString givenText(const QVariant &given, const QVariant &value) {
    // Text the user typed is quoted as typed, trimmed; any other input is shown as the converted
    // value, a whole number or a number with the decimal comma.
    if (given.typeId() == QMetaType::QString)
        return given.toString().trimmed();
    return value.typeId() == QMetaType::LongLong ? plainInteger(value) : plainNumber(value.toDouble());
}

// "9999,99" for a decimal of 6 digits with 2 places.
QString largestDecimal(int digits, int places) {
    // When the places take every digit (digits 2, places 2), the whole part becomes "0", giving
    // "0,99".
    QString text(std::max(digits - places, 1), u'9');
    if (digits - places < 1)
        text = QStringLiteral("0");
    if (places > 0)
        text += u',' + QString(places, u'9');
    return text;
}

// Whole numbers go by the column's storage size; decimals by its precision
// and places. A decimal without places takes a fraction and stores it
// rounded (whole litres); one with places refuses more places than it has.
// Columns of expressions (no table) are not checked. Returns the refusal,
// with "%1" where the field's name goes; empty when the value fits.
QString foraDaFaixa(const db::Column &c, const QVariant &given, const QVariant &value) {
    // Null values and expression columns pass without a check.
    if (c.table.isEmpty() || isNullValue(value))
        return {};
    // Passing "%1" as an argument keeps a placeholder in the message, which converted() fills with
    // the field's display name.
    const auto faixa = [&](const QString &minimo, const QString &maximo) {
        return QStringLiteral("'%1' está fora da faixa do campo %2 (de %3 a %4)")
            .arg(givenText(given, value), QStringLiteral("%1"), minimo, maximo);
    };
    // Only values already converted to a 64-bit integer are checked, and only when the column
    // reports its storage size.
    if (c.type == db::ColumnType::Integer && c.integerBytes > 0 && value.typeId() == QMetaType::LongLong) {
        const int bits = 8 * c.integerBytes;
        const qint64 n = value.toLongLong();
        if (c.isUnsigned) {
            // Example: 2 bytes give 16 bits, so 0 to 65535 fit. At 8 bytes any non-negative qint64
            // fits, since the column's range is wider than a qint64.
            const bool cabe = n >= 0 && (bits >= 63 || n < (qint64(1) << bits));
            if (!cabe)
                return faixa(QStringLiteral("0"), bits >= 64 ? QStringLiteral("18446744073709551615")
                                                             : QString::number((qint64(1) << bits) - 1));
            return {};
        }
        // Signed example: 1 byte gives -128 to 127. At 8 bytes the qint64 limits are taken
        // directly, because shifting 1 by 63 would overflow.
        const qint64 maximo = bits >= 64 ? std::numeric_limits<qint64>::max() : (qint64(1) << (bits - 1)) - 1;
        const qint64 minimo = bits >= 64 ? std::numeric_limits<qint64>::min() : -maximo - 1;
        if (n < minimo || n > maximo)
            return faixa(QString::number(minimo), QString::number(maximo));
        return {};
    }
    if (c.type != db::ColumnType::Decimal || value.typeId() != QMetaType::Double)
        return {};
    const int places = int(c.decimals);
    // The server gives a decimal's length as its digits, plus its point and its sign.
    const int digits = int(c.length) - (places > 0 ? 1 : 0) - (c.isUnsigned ? 0 : 1);
    if (digits <= 0)
        return {};
    // Example: 12.345 into two places scales to 1234.5, which is 0.5 away from its rounding and is
    // refused for having too many places.
    const double scaled = value.toDouble() * std::pow(10.0, places);
    const double whole = std::round(scaled);
    // The tolerance absorbs floating-point error: 1.15 scales to just under 115, within 1e-6 of
    // it, and is accepted.
    if (places > 0 && std::abs(scaled - whole) > std::max(1e-6, std::abs(scaled) * 4e-16))
        return QStringLiteral("'%1' tem casas decimais demais para o campo %2 (até %3)")
            .arg(givenText(given, value), QStringLiteral("%1"), QString::number(places));
    const QString maior = largestDecimal(digits, places);
    // With 6 digits and 2 places, 9999.99 scales to 999999 and fits, while 10000 scales to
    // 1000000, equal to 10^6, and is refused. Unsigned columns also refuse negatives.
    if (std::abs(whole) >= std::pow(10.0, digits) || (c.isUnsigned && whole < 0))
        return faixa(c.isUnsigned ? QStringLiteral("0") : u'-' + maior, maior);
    return {};
}

// Tries the program's layout, then day and month without leading zeros, then an ISO date in the
// first ten characters, so a full ISO timestamp still yields its date. Returns an invalid QDate
// when nothing matches.
QDate parseDate(const QString &text) {
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, kDate);
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t.left(10), Qt::ISODate);
    return d;
}

// The H forms accept an hour without a leading zero, and seconds are optional: "9:05" gives
// 09:05:00.
QTime parseTime(const QString &text) {
    const QString t = text.trimmed();
    QTime time = QTime::fromString(t, kTime);
    if (!time.isValid())
        time = QTime::fromString(t, QStringLiteral("H:mm"));
    if (!time.isValid())
        time = QTime::fromString(t, QStringLiteral("H:mm:ss"));
    return time;
}

// A date with no time falls back to midnight of that date.
QDateTime parseDateTime(const QString &text) {
    const QString t = text.trimmed();
    QDateTime dt = QDateTime::fromString(t, kDateTime);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = parseDate(t);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

// Marked noreturn so that a converter can end on this call without returning a value.
[[noreturn]] void notValid(const QString &text, const char *what) {
    throw ConversionError(QStringLiteral("'%1' não é %2").arg(text, QString::fromUtf8(what)));
}

// A value that isSqlNumber rejects raises a ConversionError instead of being stored.
double finite(double d) {
    if (!isSqlNumber(d))
        throw ConversionError(QStringLiteral("'%1' não é um número válido").arg(d));
    return d;
}

// Fractions are rounded half away from zero (2.5 gives 3). Text must parse as a plain integer, or
// as a typed number with no fraction. Empty text gives null, and other types go through QVariant's
// own conversion.
QVariant toInteger(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return qint64(std::llround(finite(v.toDouble())));
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return {};
        bool ok = false;
        const qint64 i = t.toLongLong(&ok);
        if (ok)
            return i;
        if (const auto d = parseTypedNumber(t); d && std::floor(*d) == *d)
            return qint64(*d);
        notValid(t, "um valor inteiro válido");
    }
    default:
        return v.toLongLong();
    }
}

QVariant toFloat(const QVariant &v) {
    if (v.typeId() != QMetaType::QString)
        return finite(v.toDouble());
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return {};
    if (const auto d = parseTypedNumber(t))
        return *d;
    notValid(t, "um número válido");
}

// A date-time keeps only its date, and an invalid QDate becomes null rather than being stored.
QVariant toDate(const QVariant &v) {
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? v : QVariant();
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return {};
    const QDate d = parseDate(t);
    if (!d.isValid())
        notValid(t, "uma data válida");
    return d;
}

// A date-time keeps only its time, and an invalid QTime becomes null.
QVariant toTime(const QVariant &v) {
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    if (v.typeId() == QMetaType::QTime)
        return v.toTime().isValid() ? v : QVariant();
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return {};
    const QTime time = parseTime(t);
    if (!time.isValid())
        notValid(t, "uma hora válida");
    return time;
}

// A date becomes midnight of that day, and an invalid date or date-time becomes null.
QVariant toDateTime(const QVariant &v) {
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? QVariant(QDateTime(v.toDate(), QTime(0, 0))) : QVariant();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().isValid() ? v : QVariant();
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return {};
    const QDateTime dt = parseDateTime(t);
    if (!dt.isValid())
        notValid(t, "uma data e hora válida");
    return dt;
}

// Bytes of a blob as text: UTF-8 where they are, else latin1 (notes written
// by older programs).
QString bytesText(const QByteArray &bytes) {
    // Stateless decoding judges the whole array at once; any invalid UTF-8 sets hasError, and the
    // bytes are then read as latin1 instead.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// Text of a value held by a field of `type`.
QString textOf(FieldType type, const QVariant &v) {
    // Dates and times kept as text (zero dates from the server) are parsed again; Time and
    // DateTime text that does not parse gives an empty string.
    if (isNullValue(v))
        return {};
    switch (type) {
    case FieldType::Blob:
        return v.typeId() == QMetaType::QByteArray ? bytesText(v.toByteArray()) : v.toString();
    case FieldType::Integer:
        return v.typeId() == QMetaType::QString ? v.toString() : plainInteger(v);
    case FieldType::Float:
        return plainNumber(v.toDouble());
    case FieldType::Date: {
        const QDate d = v.typeId() == QMetaType::QString ? parseDate(v.toString()) : v.toDate();
        return shortDateText(d);
    }
    case FieldType::Time: {
        const QTime t = v.typeId() == QMetaType::QString ? parseTime(v.toString()) : v.toTime();
        return t.isValid() ? t.toString(kTime) : QString();
    }
    case FieldType::DateTime: {
        const QDateTime dt = v.typeId() == QMetaType::QString ? parseDateTime(v.toString()) : v.toDateTime();
        return dt.isValid() ? dt.toString(kDateTime) : QString();
    }
    default:
        if (v.typeId() == QMetaType::Double)
            return plainNumber(v.toDouble());
        if (v.typeId() == QMetaType::QDate)
            return shortDateText(v.toDate());
        return v.toString();
    }
}

QString currencyText(double v) {
    // The Brazilian locale groups the digits and gives two places, and the sign goes before the
    // symbol: -1234.5 becomes "-R$ 1.234,50".
    const QString digits = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(std::fabs(v), 'f', 2);
    return (v < 0 ? QStringLiteral("-R$ ") : QStringLiteral("R$ ")) + digits;
}

} // namespace

void setNumberFormatter(NumberFormatter formatter) { numberFormatter() = std::move(formatter); }

// A held value decides first. Without one, a cell with no result counts as null; otherwise the
// result's own null flag decides.
bool Cell::isNull() const {
    if (value)
        return isNullValue(*value);
    return !result || result->isNull(row, col);
}

// Other, like any type not listed, is treated as a string.
FieldType fieldTypeOf(const db::Column &column) {
    switch (column.type) {
    case db::ColumnType::Integer: return FieldType::Integer;
    case db::ColumnType::Decimal:
    case db::ColumnType::Real: return FieldType::Float;
    case db::ColumnType::Text: return FieldType::String;
    case db::ColumnType::Blob: return FieldType::Blob;
    case db::ColumnType::Date: return FieldType::Date;
    case db::ColumnType::Time: return FieldType::Time;
    case db::ColumnType::DateTime: return FieldType::DateTime;
    case db::ColumnType::Other: break;
    }
    return FieldType::String;
}

// Null in gives null out for every type. String and Unknown go through textOf, so numbers get the
// decimal comma and dates the program's layout.
QVariant convertValue(FieldType type, const QVariant &v) {
    if (isNullValue(v))
        return {};
    switch (type) {
    case FieldType::Integer: return toInteger(v);
    case FieldType::Float: return toFloat(v);
    case FieldType::Date: return toDate(v);
    case FieldType::Time: return toTime(v);
    case FieldType::DateTime: return toDateTime(v);
    // Text given to a blob is stored as its UTF-8 bytes.
    case FieldType::Blob: return v.typeId() == QMetaType::QByteArray ? v : QVariant(v.toString().toUtf8());
    case FieldType::String:
    case FieldType::Unknown: break;
    }
    return textOf(FieldType::Unknown, v);
}

Field::Field(Dataset &dataset, int index, const db::Column &column)
    : dataset_(&dataset), index_(index), column_(column), type_(fieldTypeOf(column)) {
    // The definition's name always follows the column name; apply() keeps it that way.
    def_.name = column.name;
}

// Rebinds the field to a new position and column while leaving its definition and mask as they
// were.
void Field::attach(int index, const db::Column &column) {
    index_ = index;
    column_ = column;
    type_ = fieldTypeOf(column);
}

// The definition's own name is replaced by the column name, and the mask is rebuilt from its
// editMask.
void Field::apply(const FieldDef &def) {
    def_ = def;
    def_.name = column_.name;
    mask_ = EditMask(def_.editMask);
}

void Field::setEditMask(const QString &mask) {
    def_.editMask = mask;
    mask_ = EditMask(mask);
}

Cell Field::cell() const { return dataset_->cellAt(dataset_->currentIndex(), index_); }
Cell Field::cellAt(int row) const { return dataset_->cellAt(row, index_); }

QVariant Field::valueOf(const Cell &c) const {
    if (c.value)
        return *c.value;
    if (c.isNull())
        return {};
    // The value is read from the result; only a value the dataset holds comes back untouched
    // above.
    const QVariant v = c.result->value(c.row, c.col);
    // A zero date has no QDate: keep the server's text, so it is written back as read.
    if ((type_ == FieldType::Date || type_ == FieldType::DateTime || type_ == FieldType::Time) && v.isValid() &&
        !(v.toDate().isValid() || v.toTime().isValid() || v.toDateTime().isValid()))
        return c.result->text(c.row, c.col);
    return v;
}

QString Field::stringOf(const Cell &c) const {
    // A string field on a result row takes the result's text directly; everything else is
    // formatted by textOf.
    if (!c.value && c.result && type_ == FieldType::String)
        return c.result->text(c.row, c.col);
    return textOf(type_, valueOf(c));
}

bool Field::isNull() const { return cell().isNull(); }
QVariant Field::value() const { return valueOf(cell()); }
QVariant Field::valueAt(int row) const { return valueOf(cellAt(row)); }
QString Field::asString() const { return stringOf(cell()); }

qint64 Field::asInteger() const {
    const Cell c = cell();
    // On a result row an integer field reads the integer from the result. Otherwise the value is
    // converted, null gives 0, and text that is not a number throws ConversionError.
    if (!c.value && c.result && type_ == FieldType::Integer)
        return c.result->integer(c.row, c.col);
    const QVariant v = valueOf(c);
    return isNullValue(v) ? 0 : toInteger(v).toLongLong();
}

double Field::asFloat() const {
    const Cell c = cell();
    // Integer fields on a result row are read as reals as well; a null value gives 0.0.
    if (!c.value && c.result && (type_ == FieldType::Float || type_ == FieldType::Integer))
        return c.result->real(c.row, c.col);
    const QVariant v = valueOf(c);
    return isNullValue(v) ? 0.0 : toFloat(v).toDouble();
}

QDate Field::asDate() const {
    const QVariant v = value();
    if (isNullValue(v))
        return {};
    // A zero date kept as text parses to an invalid QDate instead of throwing.
    return v.typeId() == QMetaType::QString ? parseDate(v.toString()) : toDate(v).toDate();
}

QTime Field::asTime() const {
    const QVariant v = value();
    // Text that is not a time, such as a zero time kept as the server's text, gives an empty QTime
    // instead of throwing.
    if (isNullValue(v) || (v.typeId() == QMetaType::QString && !parseTime(v.toString()).isValid()))
        return {};
    return toTime(v).toTime();
}

QDateTime Field::asDateTime() const {
    const QVariant v = value();
    if (isNullValue(v) || (v.typeId() == QMetaType::QString && !parseDateTime(v.toString()).isValid()))
        return {};
    return toDateTime(v).toDateTime();
}

QString Field::numberText(const Cell &c, const QString &picture) const {
    const double v = type_ == FieldType::Integer ? double(toInteger(valueOf(c)).toLongLong())
                                                 : toFloat(valueOf(c)).toDouble();
    // A picture is used only when a formatter is installed. With no picture, the currency flag
    // gives the Brazilian currency text; every other case gives the plain number text, and that
    // includes a picture with no formatter.
    if (!picture.isEmpty() && numberFormatter())
        return numberFormatter()(picture, v);
    if (picture.isEmpty() && def_.currency)
        return currencyText(v);
    return stringOf(c);
}

QString Field::displayTextOf(const Cell &c) const {
    // A null cell shows nothing, even in a masked field.
    if (c.isNull())
        return {};
    if (type_ == FieldType::Integer || type_ == FieldType::Float)
        return numberText(c, def_.displayFormat);
    return mask_.isEmpty() ? stringOf(c) : mask_.textOf(stringOf(c));
}

QString Field::editTextOf(const Cell &c) const {
    // Unlike the display text, a null cell in a masked field gives the mask's empty text, so an
    // editor shows its layout. The edit format falls back to the display format.
    if (c.isNull())
        return mask_.isEmpty() ? QString() : mask_.textOf(QString());
    if (type_ == FieldType::Integer || type_ == FieldType::Float)
        return numberText(c, def_.editFormat.isEmpty() ? def_.displayFormat : def_.editFormat);
    return mask_.isEmpty() ? stringOf(c) : mask_.textOf(stringOf(c));
}

QString Field::displayText() const { return displayTextOf(cell()); }
QString Field::editText() const { return editTextOf(cell()); }
QString Field::displayTextAt(int row) const { return displayTextOf(cellAt(row)); }
QString Field::editTextAt(int row) const { return editTextOf(cellAt(row)); }

QVariant Field::converted(const QVariant &value) const {
    QVariant v;
    try {
        v = convertValue(type_, value);
    } catch (const ConversionError &e) {
        // The error is rethrown with the field's display name and points at this field, so the
        // form can focus it.
        throw ConversionError(QStringLiteral("%1 no campo %2").arg(e.message(), displayName()), this);
    }
    // The range check sees the given value for its message and the converted value for its limits.
    if (const QString recusa = foraDaFaixa(column_, value, v); !recusa.isEmpty())
        throw ConversionError(recusa.arg(displayName()), this);
    return v;
}

void Field::setValue(const QVariant &value) {
    // Fails outside Edit and Insert. The old value, the assigned flag and the dataset's modified
    // flag are kept so that a failing validator can restore them.
    dataset_->requireEditing();
    QVariant converted = this->converted(value);
    const int index = index_;
    const QVariant before = dataset_->editBuf_[std::size_t(index)];
    const bool wasAssigned = dataset_->assigned_[std::size_t(index)];
    const bool wasModified = dataset_->modified_;
    // The stamp counts assignments to this field. When the validator assigns the field itself, the
    // counter moves past the stamp and the validator's value is left in place on failure.
    const quint64 stamp = ++assignments_;
    dataset_->storeValue(index, std::move(converted));
    if (!def_.validate)
        return;
    try {
        def_.validate(*this);
    } catch (...) {
        // Only a validator that left the field alone gets the old value back.
        if (assignments_ == stamp)
            dataset_->restoreValue(index, before, wasAssigned, wasModified);
        throw;
    }
}

void Field::setText(const QString &text) {
    // Without a mask, blank text clears every field type except strings, which store the text as
    // given: "  " clears an integer field but is kept in a string field. With a mask,
    // mask_.isBlank decides.
    if (mask_.isEmpty() ? text.trimmed().isEmpty() && type_ != FieldType::String : mask_.isBlank(text)) {
        clear();
        return;
    }
    // Masked text is first turned back into a value by the mask, then converted like any other
    // assignment.
    setValue(mask_.isEmpty() ? text : mask_.valueOf(text));
}

} // namespace drav::ds
