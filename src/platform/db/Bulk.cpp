/*
 * Implements the two bulk tools: BulkInsert packs rows into one UTF-8 multi-row INSERT. It sends
 * the statement when a row or byte limit is reached, and reads the server's reply to one chunk
 * only before the next goes or in finish(), so written_ counts only rows the server took.
 * StoredKeys holds each key as its values' literal text in a set, so lookups compare bytes.
 */
#include "platform/db/Bulk.h"

#include <algorithm>

namespace drav::db {

namespace {

// Refusals here come as a DbError with code 0 and SQLSTATE HY000, like the server's errors, so
// callers catch one type.
[[noreturn]] void refuse(const QString &message) { throw DbError(0, message, QStringLiteral("HY000")); }

QString columnList(const QStringList &columns) {
    QStringList quoted;
    for (const QString &c : columns)
        quoted << u'`' + QString(c).replace(u'`', QStringLiteral("``")) + u'`';
    return quoted.join(QStringLiteral(", "));
}

} // namespace

BulkInsert::BulkInsert(Connection &connection, const QString &table, const QStringList &columns,
                       int rowsPerStatement, int bytesPerStatement)
    : conn_(connection), columns_(int(columns.size())), rowsPerStatement_(std::max(1, rowsPerStatement)),
      bytesPerStatement_(bytesPerStatement) {
    if (!conn_.inTransaction())
        refuse(QStringLiteral("A gravação em lote precisa de uma transação aberta."));
    if (columns.isEmpty())
        refuse(QStringLiteral("A gravação em lote precisa de colunas."));
    head_ = QStringLiteral("INSERT INTO `%1` (%2) VALUES ")
                .arg(QString(table).replace(u'`', QStringLiteral("``")), columnList(columns))
                .toUtf8();
}

void BulkInsert::add(const std::vector<QVariant> &row) {
    if (int(row.size()) != columns_)
        refuse(QStringLiteral("A linha tem %1 valores para %2 colunas.").arg(row.size()).arg(columns_));
    // No rows pending means a new chunk: the buffer is refilled from the head, with 1024 bytes
    // spare over the byte limit.
    if (pending_ == 0) {
        statement_.clear();
        statement_.reserve(bytesPerStatement_ + 1024);
        statement_ += head_;
    }
    const qsizetype before = statement_.size();
    try {
        statement_ += pending_ ? ",(" : "(";
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i)
                statement_ += ',';
            conn_.appendLiteral(statement_, row[i]);
        }
        statement_ += ')';
    } catch (...) {
        statement_.truncate(before); // a value with no literal leaves the chunk as it was
        throw;
    }
    // A row that overflows the chunk goes first in the next one.
    if (pending_ > 0 && statement_.size() > bytesPerStatement_) {
        // before + 1 skips the comma, so the next chunk begins at "(".
        const QByteArray overflow = statement_.mid(before + 1);
        statement_.truncate(before);
        send();
        statement_ = head_ + overflow;
    }
    // After an overflow the moved row counts as the first pending row of the new chunk.
    if (++pending_ >= rowsPerStatement_)
        send();
}

void BulkInsert::finish() {
    if (pending_ > 0)
        send();
    confirmSent();
}

// The server works on a chunk while the next one is built: its reply is
// read before the next chunk goes, or by finish().
void BulkInsert::send() {
    // The previous chunk's reply is read first, so at most one chunk is in flight.
    confirmSent();
    const int rows = pending_;
    const QByteArray statement = std::move(statement_);
    statement_.clear();
    pending_ = 0;
    conn_.sendUtf8(statement);
    sent_ = rows;
}

void BulkInsert::confirmSent() {
    conn_.finishSent();
    written_ += quint64(sent_);
    sent_ = 0;
}

StoredKeys StoredKeys::fetch(Connection &connection, const QString &sql, const Params &params) {
    const Result r = connection.query(sql, params);
    StoredKeys keys;
    keys.keys_.reserve(r.rowCount());
    std::vector<QVariant> key(std::size_t(r.columnCount()));
    for (int row = 0; row < r.rowCount(); ++row) {
        for (int col = 0; col < r.columnCount(); ++col)
            key[std::size_t(col)] = r.value(row, col);
        keys.keys_.insert(keyOf(key));
    }
    return keys;
}

bool StoredKeys::contains(const std::vector<QVariant> &key) const {
    writeKey(scratch_, key);
    return keys_.contains(scratch_);
}

bool StoredKeys::insert(const std::vector<QVariant> &key) {
    writeKey(scratch_, key);
    if (keys_.contains(scratch_))
        return false;
    // The set gets its own copy of the bytes; scratch_ is overwritten by the next call.
    keys_.insert(QByteArray(scratch_.constData(), scratch_.size()));
    return true;
}

QByteArray StoredKeys::keyOf(const std::vector<QVariant> &key) {
    QByteArray text;
    writeKey(text, key);
    return text;
}

void StoredKeys::writeKey(QByteArray &text, const std::vector<QVariant> &key) {
    text.truncate(0); // keeps the buffer, unlike clear()
    for (const QVariant &v : key) {
        appendPlainLiteral(text, v);
        // The 0x1f byte closes each value's literal, marking where one value ends and the next
        // begins.
        text += char(0x1f);
    }
}

} // namespace drav::db
