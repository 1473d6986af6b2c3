/*
 * Turns a stored MySQL result into a Result. The constructor copies each field's metadata into a
 * Column and classifies its type. It then keeps the row pointers and per-cell byte lengths the
 * connector hands out, while res_ keeps alive the buffers they point into. Typed readers look up a
 * cell's raw text and length and parse it on each call, so a cell is converted only when read.
 * value() picks the reader by column type, and the by-name overloads reach the same readers after
 * requireColumn resolves the name.
 */
#include "platform/db/Result.h"

#include "platform/format/Numbers.h"

#include <mysql.h>

#include <cstring>
#include <stdexcept>

namespace drav::db {

namespace {

// Maps the connector's field type to ColumnType; any type not listed falls to Other and is later
// read as text.
ColumnType typeOf(const MYSQL_FIELD &f) {
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
        return ColumnType::Integer;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return ColumnType::Decimal;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return ColumnType::Real;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return ColumnType::Date;
    case MYSQL_TYPE_TIME:
        return ColumnType::Time;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return ColumnType::DateTime;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
        // Blob types can also hold text: a field counts as Blob only with both the binary flag and
        // character set number 63, and any other blob-typed field reads as Text.
        return (f.flags & BINARY_FLAG) && f.charsetnr == 63 ? ColumnType::Blob : ColumnType::Text;
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_ENUM:
    case MYSQL_TYPE_SET:
        return ColumnType::Text;
    default:
        return ColumnType::Other;
    }
}

// Parses digits of fixed width; -1 when they are not digits.
int digits(const char *p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        // Any non-digit, a sign included, yields -1, which the QDate and QTime constructors below
        // turn into an invalid value.
        if (p[i] < '0' || p[i] > '9')
            return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

QDate parseDate(const char *p, unsigned long len) {
    if (len < 10)
        return {};
    // Reads the fixed layout YYYY-MM-DD at offsets 0, 5 and 8 without checking the separators; a
    // zero date 0000-00-00 gives QDate(0, 0, 0), which is invalid.
    return QDate(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
}

QTime parseTime(const char *p, unsigned long len) {
    if (len < 8)
        return {};
    // Reads hh:mm:ss at offsets 0, 3 and 6 and ignores anything after the seconds, such as a
    // fraction; hours above 23 give an invalid QTime.
    return QTime(digits(p, 2), digits(p + 3, 2), digits(p + 6, 2));
}

// Storage width of each integer type; YEAR, although typeOf calls it Integer, gets 0 here.
unsigned char integerBytesOf(const MYSQL_FIELD &f) {
    switch (f.type) {
    case MYSQL_TYPE_TINY:
        return 1;
    case MYSQL_TYPE_SHORT:
        return 2;
    case MYSQL_TYPE_INT24:
        return 3;
    case MYSQL_TYPE_LONG:
        return 4;
    case MYSQL_TYPE_LONGLONG:
        return 8;
    default:
        return 0;
    }
}

} // namespace

// Freeing the connector's result also frees every buffer that rows_ points into.
void Result::ResDeleter::operator()(st_mysql_res *r) const { mysql_free_result(r); }

Result::Result(st_mysql_res *res) : res_(res) {
    const unsigned ncol = mysql_num_fields(res);
    MYSQL_FIELD *fields = mysql_fetch_fields(res);
    columns_.reserve(ncol);
    for (unsigned i = 0; i < ncol; ++i) {
        const MYSQL_FIELD &f = fields[i];
        Column c;
        c.name = QString::fromUtf8(f.name, int(f.name_length));
        c.table = QString::fromUtf8(f.org_table, int(f.org_table_length));
        c.orgName = QString::fromUtf8(f.org_name, int(f.org_name_length));
        c.type = typeOf(f);
        // Lengths come in bytes of the client character set (utf8mb4: 4 per character).
        const unsigned mbmax = c.type == ColumnType::Text ? 4 : 1;
        // Text lengths are divided by 4, so a VARCHAR(50) reported as 200 bytes becomes 50; other
        // types keep the reported length.
        c.length = f.length / mbmax;
        c.decimals = f.decimals;
        c.notNull = f.flags & NOT_NULL_FLAG;
        c.primaryKey = f.flags & PRI_KEY_FLAG;
        c.autoIncrement = f.flags & AUTO_INCREMENT_FLAG;
        c.isUnsigned = f.flags & UNSIGNED_FLAG;
        c.integerBytes = integerBytesOf(f);
        columns_.push_back(std::move(c));
    }
    // The result is fully stored, so the row count is known up front and both vectors are sized
    // once.
    const auto nrow = std::size_t(mysql_num_rows(res));
    rows_.reserve(nrow);
    lengths_.reserve(nrow * ncol);
    // Each MYSQL_ROW points into res_'s buffers and stays valid until res_ is freed. Lengths are
    // appended row after row, so the cell at row r, column c sits at r * ncol + c: with 3 columns,
    // row 2, column 1 is index 7.
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        rows_.push_back(row);
        const unsigned long *len = mysql_fetch_lengths(res);
        lengths_.insert(lengths_.end(), len, len + ncol);
    }
}

// A linear, case-insensitive scan of the labels; when two columns share a label, the first wins.
int Result::columnIndex(const QString &name) const {
    for (int i = 0; i < columnCount(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Result::requireColumn(const QString &name) const {
    const int i = columnIndex(name);
    // The by-name overloads go through here, so a misspelled column throws instead of reading
    // index -1.
    if (i < 0)
        throw std::out_of_range("no column " + name.toStdString());
    return i;
}

QString Result::text(int row, int col) const {
    const char *p = raw(row, col);
    // The length comes from the connector rather than from a terminating zero.
    return p ? QString::fromUtf8(p, int(rawLength(row, col))) : QString();
}

qint64 Result::integer(int row, int col) const {
    const char *p = raw(row, col);
    if (!p)
        return 0;
    const std::string_view text(p, rawLength(row, col));
    // Whole numbers parse directly. Anything else is read as a real and truncated toward zero, so
    // "12.75" gives 12 and "-3.9" gives -3, while text that is no number gives 0.
    if (const auto whole = parseSqlInteger(text))
        return *whole;
    // A decimal (a SUM, say) read as an integer drops its fraction.
    return qint64(parseSqlReal(text).value_or(0.0));
}

double Result::real(int row, int col) const {
    const char *p = raw(row, col);
    return p ? parseSqlReal({p, rawLength(row, col)}).value_or(0.0) : 0.0;
}

QDate Result::date(int row, int col) const {
    const char *p = raw(row, col);
    return p ? parseDate(p, rawLength(row, col)) : QDate();
}

QTime Result::time(int row, int col) const {
    const char *p = raw(row, col);
    return p ? parseTime(p, rawLength(row, col)) : QTime();
}

QDateTime Result::dateTime(int row, int col) const {
    const char *p = raw(row, col);
    const unsigned long len = p ? rawLength(row, col) : 0;
    // Needs at least the 19 characters of YYYY-MM-DD hh:mm:ss; a NULL cell gets length 0 and so an
    // invalid value.
    if (len < 19)
        return {};
    const QDate d = parseDate(p, len);
    // The time part starts at offset 11, after the date and its separator; an invalid date, such
    // as a zero datetime, makes the whole value invalid.
    return d.isValid() ? QDateTime(d, parseTime(p + 11, len - 11)) : QDateTime();
}

QVariant Result::value(int row, int col) const {
    if (isNull(row, col))
        return {};
    // Decimal columns become double here and lose digits beyond double precision; Blob keeps the
    // raw bytes; Text and Other fall through to text().
    switch (columns_[col].type) {
    case ColumnType::Integer:
        return QVariant(integer(row, col));
    case ColumnType::Decimal:
    case ColumnType::Real:
        return QVariant(real(row, col));
    case ColumnType::Date:
        return QVariant(date(row, col));
    case ColumnType::Time:
        return QVariant(time(row, col));
    case ColumnType::DateTime:
        return QVariant(dateTime(row, col));
    case ColumnType::Blob:
        return QVariant(QByteArray(raw(row, col), int(rawLength(row, col))));
    case ColumnType::Text:
    case ColumnType::Other:
        break;
    }
    return QVariant(text(row, col));
}

// Each by-name read looks the column up afresh on every call.
QVariant Result::value(int row, const QString &column) const { return value(row, requireColumn(column)); }
QString Result::text(int row, const QString &column) const { return text(row, requireColumn(column)); }
qint64 Result::integer(int row, const QString &column) const { return integer(row, requireColumn(column)); }

} // namespace drav::db
