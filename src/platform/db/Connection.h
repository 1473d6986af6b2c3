#pragma once
// Thin RAII wrapper over MariaDB Connector/C.
//
// Values reach the server only through the connector's own escaping
// (mysql_real_escape_string) when named parameters are bound; nothing a
// caller passes as a value is ever spliced raw into a statement.

#include "platform/db/DbError.h"
#include "platform/db/Result.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

struct st_mysql;

namespace drav::db {

struct ConnectParams {
    QString host;        // empty = localhost
    int port = 0;        // 0 or 3306 = the server's default port
    QString user;
    QString password;
    QString database;    // may be empty: connect to no database
};

// A named parameter: `:Name` in the statement, matched case-insensitively.
// The value is a QVariant: a null QVariant is SQL NULL; integers, doubles,
// QString, QDate, QTime, QDateTime and bool are written as literals of their type.
struct Param {
    QString name;
    QVariant value;
    // A secret (a password): written into the statement, but the statement
    // observer (the SQL trace) sees '***' in its place.
    bool secret = false;
};
using Params = std::vector<Param>;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Connects and prepares the session (read committed, sql_mode without
    // ONLY_FULL_GROUP_BY/ANSI_QUOTES/NO_ZERO_DATE/NO_ZERO_IN_DATE, utf8mb4
    // client character set, or utf8 on a server that has no utf8mb4).
    // Throws DbError on failure; a connected connection is closed first.
    // A connection the server dropped (wait_timeout, restart, KILL) is made
    // again with the same settings before the next statement; a statement
    // that failed is never sent twice.
    void connect(const ConnectParams &params);
    void disconnect();
    bool isConnected() const;
    const ConnectParams &params() const { return params_; }

    // Runs one statement that returns no rows; returns the affected rows.
    quint64 execute(const QString &sql, const Params &params = {});
    // The same for a statement already in UTF-8 (the bulk path builds its
    // statements that way).
    quint64 executeUtf8(const QByteArray &sql);
    // Sends a statement that returns no rows without waiting for its reply,
    // so that the caller can prepare the next one meanwhile. Unlike send(),
    // its reply is never dropped: finishSent(), the next statement or
    // commit() reads it and throws its error; only rollback() drops it.
    void sendUtf8(const QByteArray &sql);
    void finishSent();
    // Runs one statement and stores its whole result on the client.
    Result query(const QString &sql, const Params &params = {});
    // A query split in two, so that the server runs it while the program
    // does something else: send() gives it to the server, receive() waits
    // for its rows. Any other statement in between first reads and drops
    // the rows not received.
    void send(const QString &sql, const Params &params = {});
    Result receive();
    // Whether the rows of a query sent are still to be received.
    bool awaitingReply() const { return sent_ == Sent::Query; }
    // Runs a ";"-separated script; statements are taken literally (a colon is
    // no parameter marker). Returns the number of statements run.
    int executeScript(const QString &script);

    // Statement text with the parameters replaced by escaped literals.
    QString bind(const QString &sql, const Params &params) const;
    // The same with every secret parameter shown as '***'.
    QString bindMasked(const QString &sql, const Params &params) const;
    // A value as an SQL literal (quoted and escaped where needed).
    QString literal(const QVariant &value) const;
    // The same literal, appended to a UTF-8 statement being built.
    void appendLiteral(QByteArray &utf8, const QVariant &value) const;

    quint64 lastInsertId() const;
    // Rows the last UPDATE found, changed or not (the affected rows of any
    // other statement): a row rewritten with its own values still counts.
    quint64 lastMatchedRows() const;
    // The columns of a table's primary key, in key order (empty: no key).
    QStringList primaryKeyColumns(const QString &table);

    // The program's transaction. The server's status is the authority: a
    // transaction it ended on its own (deadlock 1213, lock wait timeout 1205,
    // lost connection, implicit commit) makes the next statement, and
    // commit(), throw TransactionEndedError instead of going on in
    // autocommit; rollback() acknowledges it.
    void begin();
    // A read-only transaction that sees the database as it was when it began:
    // repeatable read for this one transaction (the session stays at read
    // committed), with a consistent snapshot taken at once. A server older
    // than READ ONLY transactions gets the snapshot without the flag.
    void beginReadSnapshot();
    void commit();
    void rollback();
    // Runs `action` (statements of the open transaction) right before its
    // COMMIT, after everything else it did; rollback() drops it, and so does
    // a transaction the server ended. An action that throws stops the
    // commit with the transaction still open, for its owner to roll back.
    void beforeCommit(std::function<void()> action);
    // True from begin() until commit() or rollback(), and while the server
    // holds a transaction started some other way.
    bool inTransaction() const;
    // The server's own word, from the status of the last reply.
    bool serverInTransaction() const;
    // True when the server ended the transaction begun here, until its owner
    // acknowledges with commit() or rollback().
    bool transactionEnded() const { return ended_; }

    // Observer of every statement sent (the SQL trace hooks in here).
    using StatementObserver = std::function<void(const QString &sql)>;
    void setStatementObserver(StatementObserver observer) { observer_ = std::move(observer); }

    st_mysql *handle() const { return mysql_; }

private:
    void ensureConnected() const;
    QByteArray bound(const QString &sql, const Params &params);
    QString bindAs(const QString &sql, const Params &params, bool maskSecrets) const;
    void open(const char *charset);
    void prepareSession();
    void run(const QByteArray &sql);
    // A statement sent whose reply is still to be read: a query's rows
    // (dropped if another statement comes first) or a write's (its failure
    // is thrown, never dropped).
    enum class Sent { Nothing, Query, Write };
    void sendStatement(const QByteArray &sql, Sent kind);
    void readReply();
    Result storedResult();
    // After a statement that returns no rows: its affected rows.
    quint64 statementReply();
    void dropPendingReply();
    // Before a statement: a connection the server dropped is made again.
    void reconnectIfDropped();
    bool droppedByServer() const;
    // After a statement: whether the server still holds our transaction.
    void checkTransactionAfter(unsigned errorCode);
    void endTransaction(unsigned code, const QString &reason);
    void clearEnded();
    // After a statement's reply was read whole.
    void statementDone();
    [[noreturn]] void throwTransactionEnded();
    [[noreturn]] void raise(const QString &context = {});

    st_mysql *mysql_ = nullptr;
    ConnectParams params_;
    bool inTransaction_ = false;   // begun by this program and not yet ended by it
    bool lost_ = false;            // the server is gone: reconnect before the next statement
    Sent sent_ = Sent::Nothing;
    bool ended_ = false;           // the server ended our transaction on its own
    unsigned endedCode_ = 0;       // the error that ended it (0: an implicit commit)
    QString endedReason_;
    StatementObserver observer_;
    // The text the observer sees for the next statement, when it differs
    // from the statement (secret parameters masked).
    QString observed_;
    std::vector<std::function<void()>> beforeCommit_;
};

// A value as an SQL literal without a connection (escaped for no particular
// character set): the same text Connection::literal gives for every
// non-text value.
QString plainLiteral(const QVariant &value);
void appendPlainLiteral(QByteArray &utf8, const QVariant &value);
// A name (database, table, column) as a quoted identifier: in backquotes,
// a backquote inside doubled.
QString identificador(const QString &nome);

// Walks a statement: `text` receives the pieces between parameters, and
// `parameter` each `:Name` outside quotes (not "::", not a colon inside a word).
void scanParameters(const QString &sql, const std::function<void(QStringView)> &text,
                    const std::function<void(const QString &)> &parameter);
// The parameter names of a statement, each once, in order of appearance.
QStringList parameterNames(const QString &sql);

// Splits a script at ";" outside quotes, backquotes and comments; backslash
// escapes inside quotes are respected. Empty statements are dropped.
std::vector<QString> splitScript(const QString &script);

} // namespace drav::db
