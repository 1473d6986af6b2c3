#include "platform/dataset/Transaction.h"

#include "platform/SilentAbort.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/DatasetError.h"

#include <QSet>

namespace drav::ds {

namespace {

// Connections whose open transaction was kept open for a later action.
QSet<const db::Connection *> &kept() {
    static QSet<const db::Connection *> connections;
    return connections;
}

} // namespace

bool TransactionGuard::isKept(const db::Connection &connection) {
    if (!kept().contains(&connection))
        return false;
    if (connection.inTransaction())
        return true;
    kept().remove(&connection);  // ended some other way (disconnected, say)
    return false;
}

TransactionGuard::TransactionGuard(db::Connection &connection) : conn_(connection) {
    if (isKept(conn_)) {
        kept().remove(&conn_);
        owns_ = true;
    } else if (!conn_.inTransaction()) {
        conn_.begin();
        owns_ = true;
    }
}

TransactionGuard::~TransactionGuard() {
    if (done_ || !owns_)
        return;
    try {
        conn_.rollback();
    } catch (...) {
        // The connection is gone; the server has dropped the transaction.
    }
}

void TransactionGuard::commit() {
    if (done_)
        return;
    if (owns_)
        conn_.commit();
    done_ = true;
}

void TransactionGuard::rollback() {
    if (done_)
        return;
    done_ = true;
    if (owns_)
        conn_.rollback();
}

void TransactionGuard::keepOpen() {
    if (done_)
        return;
    if (owns_ && conn_.transactionEnded()) {
        rollback();  // the server ended it: nothing to keep; the next action starts afresh
        return;
    }
    done_ = true;
    if (owns_ && conn_.inTransaction())
        kept().insert(&conn_);
}

FormTransaction::~FormTransaction() {
    if (!isPending())
        return;
    TransactionGuard guard(conn_);
}

void FormTransaction::start(const std::function<void()> &change) {
    TransactionGuard guard(conn_);
    change();
    guard.keepOpen();
}

void FormTransaction::save(Dataset &dataset, const std::function<void()> &write) {
    TransactionGuard guard(conn_);
    try {
        write();
    } catch (const SilentAbort &) {
        if (dataset.isEditing())
            guard.keepOpen();
        throw;
    }
    guard.commit();
}

void FormTransaction::cancel(const std::function<void()> &undo) {
    TransactionGuard guard(conn_);
    undo();
    guard.rollback();
}

ReadSnapshot::ReadSnapshot(db::Connection &connection) : conn_(connection) {
    if (conn_.inTransaction())
        return;
    conn_.beginReadSnapshot();
    owns_ = true;
}

ReadSnapshot::~ReadSnapshot() {
    if (!owns_)
        return;
    try {
        conn_.rollback(); // nothing was written: rolling back ends it as well as a commit
    } catch (...) {
        // The connection is gone; so is the snapshot.
    }
}

namespace {

constexpr unsigned kLockWaitTimeout = 1205;

QString identifier(const QString &name) {
    QString quoted = name;
    return u'`' + quoted.replace(u'`', QStringLiteral("``")) + u'`';
}

} // namespace

void serialize(db::Connection &connection, const SerialKey &key) {
    if (!connection.inTransaction())
        throw DatasetError(QStringLiteral("A vez %1 só vale dentro de uma transação").arg(key.description));
    const QString table = identifier(key.table);
    const QString column = identifier(key.column);
    const QString where = QStringLiteral(" WHERE %1 = :k").arg(identifier(key.keyColumn));
    const db::Param chave{QStringLiteral("k"), key.key};
    db::Result linha;
    try {
        linha = connection.query(
            QStringLiteral("SELECT 1 FROM %1").arg(table) + where + QStringLiteral(" FOR UPDATE"), {chave});
    } catch (const db::DbError &e) {
        if (e.code() != kLockWaitTimeout)
            throw;
        throw SerialWaitError(
            e.code(),
            QStringLiteral(
                "Outra gravação %1 está em andamento (em outro computador ou numa execução agendada) "
                "e não terminou no tempo de espera do servidor. Nada foi gravado; tente de novo "
                "quando ela terminar.")
                .arg(key.description),
            e.sqlState());
    }
    if (linha.rowCount() == 0)
        throw db::DbError(0, QStringLiteral("Não há o registro %1 (%2).").arg(key.description, key.table),
                          QStringLiteral("HY000"));
    // The write goes last: a row this transaction changed makes every later
    // check of a foreign key that points at it (each production row points
    // at its company) slower, and the lock taken above already holds.
    connection.beforeCommit([&connection, table, column, where, chave] {
        const db::Result atual = connection.query(
            QStringLiteral("SELECT CAST(%1 AS BINARY) FROM %2").arg(column, table) + where, {chave});
        // The bytes as stored, written back as a hex literal: no character
        // set conversion on the way.
        const QVariant old = atual.isNull(0, 0)
                                 ? QVariant()
                                 : QVariant(QByteArray(atual.raw(0, 0), qsizetype(atual.rawLength(0, 0))));
        // Any other value: "x" for an empty text, else an empty one (a null becomes empty).
        const QVariant other = !old.isNull() && old.toByteArray().isEmpty() ? QVariant(QStringLiteral("x"))
                                                                            : QVariant(QByteArray());
        const QString update = QStringLiteral("UPDATE %1 SET %2 = :v").arg(table, column) + where;
        connection.execute(update, {{QStringLiteral("v"), other}, chave});
        connection.execute(update, {{QStringLiteral("v"), old}, chave});
    });
}

} // namespace drav::ds
