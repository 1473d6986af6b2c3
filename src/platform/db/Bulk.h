#pragma once
// The bulk path of imports and collections: many rows written with few
// statements, and "is it stored already?" answered from memory after one
// query. Both go through the connection's one conversion of values
// (Connection::literal), so a value is written and compared as a single row
// statement would write it.
//
//   TransactionGuard guard(conn);
//   StoredKeys stored = StoredKeys::fetch(conn, "SELECT idcolaborador, data, hora FROM tbproducao "
//                                               "WHERE idempresa = :e AND data BETWEEN :ini AND :fim", params);
//   BulkInsert rows(conn, "tbproducao", {"idempresa", "idcolaborador", "data", "hora", "qtdunit"});
//   for (const Leitura &l : leituras)
//       if (stored.insert({l.colaborador, l.data, l.hora}))   // false: stored already (or twice in the file)
//           rows.add({empresa, l.colaborador, l.data, l.hora, l.quantidade});
//   rows.finish();
//   guard.commit();

#include "platform/db/Connection.h"

#include <QSet>

#include <initializer_list>

namespace drav::db {

// Rows of one table sent as chunked multi-row INSERTs. Works only inside the
// caller's transaction (throws DbError otherwise): a failed chunk leaves the
// rows of earlier chunks for the caller's guard to roll back.
class BulkInsert {
public:
    // `rowsPerStatement` and `bytesPerStatement` (UTF-8 bytes of the
    // statement) bound each chunk; the server's max_allowed_packet is 16 MiB
    // by default.
    BulkInsert(Connection &connection, const QString &table, const QStringList &columns,
               int rowsPerStatement = 1000, int bytesPerStatement = 1 << 20);
    // Rows still pending are dropped, never written behind the caller's back:
    // finish() is the only way to write the last chunk.
    ~BulkInsert() = default;
    BulkInsert(const BulkInsert &) = delete;
    BulkInsert &operator=(const BulkInsert &) = delete;

    // One row, its values in the order of the columns (a null QVariant is NULL).
    // May send a chunk; throws DbError for a wrong number of values or a value
    // with no literal (NaN), and for the server's refusal of a chunk.
    void add(const std::vector<QVariant> &row);
    void add(std::initializer_list<QVariant> row) { add(std::vector<QVariant>(row)); }
    // Sends the rows still pending and waits for the server to take them.
    void finish();

    // Rows the server took so far; rows added but not yet sent.
    quint64 written() const { return written_; }
    int pending() const { return pending_; }

private:
    void send();
    void confirmSent();

    Connection &conn_;
    QByteArray head_; // "INSERT INTO table (a, b) VALUES "
    int columns_;
    int rowsPerStatement_;
    int bytesPerStatement_;
    QByteArray statement_; // UTF-8, built in place
    int pending_ = 0;
    int sent_ = 0; // rows of the chunk whose reply is not read yet
    quint64 written_ = 0;
};

// The keys of rows stored already, fetched with one query and held in memory.
// A key is the values of a row's columns; caller's values are compared as the
// connection would write them (an int and the same BIGINT cell, a QDate and a
// DATE cell, 12.5 and a DECIMAL 12.50 are the same key).
class StoredKeys {
public:
    // Every row `sql` returns is a key (all its columns, in order).
    static StoredKeys fetch(Connection &connection, const QString &sql, const Params &params = {});

    bool contains(const std::vector<QVariant> &key) const;
    // Adds a key (a row planned in this run); false when it was there already.
    bool insert(const std::vector<QVariant> &key);
    int size() const { return int(keys_.size()); }

    // The text a key is held as: its values' literals, separated.
    static QByteArray keyOf(const std::vector<QVariant> &key);

private:
    static void writeKey(QByteArray &text, const std::vector<QVariant> &key);

    QSet<QByteArray> keys_;
    mutable QByteArray scratch_; // the key asked for, reused between calls
};

} // namespace drav::db
