#include "platform/db/Bulk.h"

#include <algorithm>

namespace drav::db {

namespace {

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
                .arg(QString(table).replace(u'`', QStringLiteral("``")), columnList(columns));
}

void BulkInsert::add(const std::vector<QVariant> &row) {
    if (int(row.size()) != columns_)
        refuse(QStringLiteral("A linha tem %1 valores para %2 colunas.").arg(row.size()).arg(columns_));
    if (pending_ == 0) {
        statement_.clear();
        statement_.reserve(bytesPerStatement_ + 1024);
        statement_ += head_;
    }
    const qsizetype before = statement_.size();
    try {
        statement_ += pending_ ? QStringLiteral(",(") : QStringLiteral("(");
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i)
                statement_ += u',';
            statement_ += conn_.literal(row[i]);
        }
        statement_ += u')';
    } catch (...) {
        statement_.truncate(before);  // a value with no literal leaves the chunk as it was
        throw;
    }
    // A row that overflows the chunk goes first in the next one.
    if (pending_ > 0 && statement_.size() > bytesPerStatement_) {
        const QString overflow = statement_.mid(before + 1);
        statement_.truncate(before);
        send();
        statement_ = head_ + overflow;
    }
    if (++pending_ >= rowsPerStatement_)
        send();
}

void BulkInsert::finish() {
    if (pending_ > 0)
        send();
}

void BulkInsert::send() {
    const int rows = pending_;
    const QString statement = std::move(statement_);
    statement_.clear();
    pending_ = 0;
    conn_.execute(statement);
    written_ += quint64(rows);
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

bool StoredKeys::contains(const std::vector<QVariant> &key) const { return keys_.contains(keyOf(key)); }

bool StoredKeys::insert(const std::vector<QVariant> &key) {
    const qsizetype before = keys_.size();
    keys_.insert(keyOf(key));
    return keys_.size() != before;
}

QString StoredKeys::keyOf(const std::vector<QVariant> &key) {
    QString text;
    for (const QVariant &v : key) {
        text += plainLiteral(v);
        text += QChar(0x1f);
    }
    return text;
}

} // namespace drav::db
