#pragma once
// "Start a transaction unless one is open", once for the whole program.
//
// A TransactionGuard belongs to one action. It starts a transaction when none
// is open, or takes over one an earlier action kept open for it (see
// keepOpen); a transaction some outer action owns is left to that owner.
// What the guard owns it commits on commit() and rolls back on rollback(), on
// any exception and on destruction without commit.
//
//   TransactionGuard guard(conn);
//   ...writes...
//   guard.commit();
//
// keepOpen() hands the open transaction on to the next guard of the same
// connection: the maintenance forms keep it from Incluir/Alterar until
// Gravar/Cancelar, and keep it when a post was refused with the row still in
// edit mode. FormTransaction wraps exactly those steps.
//
// Two more pieces for work that other offices (or a scheduled batch run) may
// do at the same moment on the same server:
//
//   ReadSnapshot snapshot(conn);            // reads of several statements, one moment
//
//   TransactionGuard guard(conn);
//   serialize(conn, key);                   // first: one such write at a time per key
//   ...read what is stored, write what is new...
//   guard.commit();

#include "platform/db/Connection.h"

#include <functional>

namespace drav::ds {

class Dataset;

// A read of several statements (a file built from three queries, a report
// with per-row look-ups) that must see the database at one moment: a
// read-only transaction with a consistent snapshot at repeatable read, for
// this transaction only; the session keeps read committed. Started unless a
// transaction is open already (the reads then belong to that one, which is
// left alone); ended when the guard goes. Nothing can be written through the
// connection meanwhile: the server refuses it.
class ReadSnapshot {
public:
    explicit ReadSnapshot(db::Connection &connection);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;

    // True when this guard started the snapshot.
    bool owns() const { return owns_; }

private:
    db::Connection &conn_;
    bool owns_ = false;
};

// The row that writes which must not run side by side pass through one at a
// time: a row that always exists (a company's own row, or one row every
// database has, for one key across companies) and a text column of it.
struct SerialKey {
    QString table;
    QString keyColumn;
    QVariant key;
    QString column;      // written and put back, so the row ends as it was
    QString description; // for the messages: "da empresa 1"
};

// Another holder of the key kept it longer than the server's lock wait
// (innodb_lock_wait_timeout): the caller's transaction is over, nothing of
// it was stored.
class SerialWaitError : public db::TransactionEndedError {
public:
    using db::TransactionEndedError::TransactionEndedError;
};

// Takes `key` for the rest of the caller's open transaction (DatasetError
// outside one): a second holder waits here until the first commits or rolls
// back, and then reads what the first stored. Take it before anything else
// in the transaction, so that what is read afterwards is what the last
// holder left.
//
// The row is locked at once by reading it FOR UPDATE; right before the
// transaction commits, its column is written to another value and put back
// byte for byte (Connection::beforeCommit; a rollback writes nothing). The
// real change matters on a replicated server: a row locked, or "updated" to
// the value it has, writes no row event, so a cluster whose nodes certify
// write sets (Galera) would let two holders on two nodes through; a changed
// row is in both write sets and the second to commit fails whole.
//
// Throws SerialWaitError after the server's lock wait, DbError when the row
// does not exist or the server refuses the write.
void serialize(db::Connection &connection, const SerialKey &key);

class TransactionGuard {
public:
    explicit TransactionGuard(db::Connection &connection);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    // True when this guard started or took over the transaction.
    bool owns() const { return owns_; }
    void commit();
    void rollback();
    // Leaves the transaction open for the next guard of this connection.
    void keepOpen();

    // True when a transaction of `connection` waits, kept open, for a guard.
    static bool isKept(const db::Connection &connection);

private:
    db::Connection &conn_;
    bool owns_ = false;
    bool done_ = false;
};

// The transaction of a maintenance form, from the action that starts a change
// to the one that saves or cancels it. Each step runs its dataset work inside
// a TransactionGuard; a transaction still kept when the form goes is rolled
// back.
class FormTransaction {
public:
    explicit FormTransaction(db::Connection &connection) : conn_(connection) {}
    ~FormTransaction();
    FormTransaction(const FormTransaction &) = delete;
    FormTransaction &operator=(const FormTransaction &) = delete;

    // Incluir / Alterar: starts a transaction unless one is open, runs the
    // change (append, edit) and keeps the transaction for save or cancel.
    void start(const std::function<void()> &change);
    // Gravar (and a confirmed Excluir): runs the write and commits. A write
    // refused with a SilentAbort while the dataset stays in edit or insert
    // mode keeps the transaction open; any other failure rolls it back.
    void save(Dataset &dataset, const std::function<void()> &write);
    // Cancelar: runs the undo (cancel) and rolls back.
    void cancel(const std::function<void()> &undo);
    // True while a transaction waits for save or cancel.
    bool isPending() const { return TransactionGuard::isKept(conn_); }

private:
    db::Connection &conn_;
};

} // namespace drav::ds
