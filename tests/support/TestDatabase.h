#pragma once
// Fresh databases on the private test server. scripts/test starts the server
// and passes its address in DRAV_TEST_HOST / DRAV_TEST_PORT / DRAV_TEST_USER /
// DRAV_TEST_PASSWORD.

#include "platform/db/Connection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace drav::test {

// The test server's address, with no database selected.
db::ConnectParams serverParams();
// True when the environment names a test server.
bool haveServer();

// Whether the server holds a transaction open on this connection's own
// session, asked on that connection (@@in_transaction), not the client's flag:
// a transaction left open that wrote nothing is seen too.
bool serverInTransaction(db::Connection &connection);

// Two offices at once, in one test.
//
// The server's id of the connection's session (for KILL, or to watch it).
qint64 connectionId(db::Connection &connection);
// The condition on information_schema.PROCESSLIST of a session that waits
// for a row lock (or runs one statement for long).
QString waitingForALock();
// Waits until session `id` waits for a row lock, asked through `observer`
// (another connection); false after `timeoutMs`.
bool waitForLockWait(db::Connection &observer, qint64 id, int timeoutMs = 15000);
// Runs `action` once, right before `connection` sends the first statement
// that contains `fragment` (in any letter case), then watches no more: the
// moment to commit another office's rows between two reads, or to start a
// second storing while the first holds its transaction.
void onceBeforeStatement(db::Connection &connection, const QString &fragment, std::function<void()> action);

// Creates an empty database with a unique name; drops it when destroyed.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    const QString &name() const { return name_; }
    db::ConnectParams params() const;
    // A connection of its own to this database, opened on first use.
    db::Connection &connection();
    // Another, independent connection (to look from outside a transaction).
    std::unique_ptr<db::Connection> openConnection() const;

private:
    QString name_;
    db::Connection admin_;
    std::unique_ptr<db::Connection> conn_;
};

// An account of the server with only `privileges` on one database (an
// office user that may not ALTER, say); dropped when destroyed.
class RestrictedUser {
public:
    RestrictedUser(const TestDatabase &database, const QString &privileges);
    ~RestrictedUser();
    RestrictedUser(const RestrictedUser &) = delete;
    RestrictedUser &operator=(const RestrictedUser &) = delete;
    // The database's settings with this account.
    db::ConnectParams params() const { return params_; }

private:
    db::Connection admin_;
    QString name_;
    db::ConnectParams params_;
};

// A fixture giving each test its own fresh database.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    db::Connection &conn() { return database->connection(); }
    std::unique_ptr<TestDatabase> database;
};

} // namespace drav::test
