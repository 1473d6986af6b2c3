/*
 * Supplies throwaway state on the test SQL server. It reads the server settings from DRAV_TEST_*
 * environment variables, creates one uniquely named database per TestDatabase and accounts with
 * limited grants, and offers helpers that watch another session for lock waits. Names join the
 * process id with a counter shared by databases and users, so parallel test processes and several
 * objects in one process do not collide. Each object keeps its own admin connection for creating
 * and dropping. DbTest builds a TestDatabase in SetUp, destroys it in TearDown, and skips the test
 * when no server is configured.
 */
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QThread>

#include <atomic>

namespace drav::test {

namespace {
// The environment is read on every call. The fallback applies only when the variable is unset; one
// that is set but empty yields an empty string.
QString env(const char *name, const QString &fallback = {}) {
    return QProcessEnvironment::systemEnvironment().value(QString::fromLatin1(name), fallback);
}
// Atomic, so objects created from several threads still get distinct numbers.
std::atomic<int> counter{0};
} // namespace

// The port alone decides; the other settings fall back to defaults.
bool haveServer() { return !env("DRAV_TEST_PORT").isEmpty(); }

db::ConnectParams serverParams() {
    db::ConnectParams p;
    p.host = env("DRAV_TEST_HOST", QStringLiteral("127.0.0.1"));
    // A port that is not a number becomes 0.
    p.port = env("DRAV_TEST_PORT", QStringLiteral("0")).toInt();
    p.user = env("DRAV_TEST_USER", QStringLiteral("root"));
    p.password = env("DRAV_TEST_PASSWORD");
    return p;
}

bool serverInTransaction(db::Connection &connection) {
    // Reads the first column of the first row; any nonzero value means a transaction is open.
    return connection.query(QStringLiteral("SELECT @@in_transaction")).integer(0, 0) != 0;
}

qint64 connectionId(db::Connection &connection) {
    return connection.query(QStringLiteral("SELECT CONNECTION_ID()")).integer(0, 0);
}

QString waitingForALock() {
    // A row lock met while the optimizer reads a row by its key shows in
    // no InnoDB table, only as a statement that goes on and on.
    return QStringLiteral("COMMAND = 'Query' AND (TIME_MS >= 300 OR ID IN (SELECT trx_mysql_thread_id FROM "
                          "information_schema.INNODB_TRX WHERE trx_state = 'LOCK WAIT'))");
}

bool waitForLockWait(db::Connection &observer, qint64 id, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    // Polls every 20 ms plus the query's own time. With the default 15000 ms, that is at most
    // about 750 checks before it gives up.
    while (t.elapsed() < timeoutMs) {
        const db::Result r = observer.query(
            QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = :id AND ") +
                waitingForALock(),
            {{QStringLiteral("id"), id}});
        if (r.integer(0, 0) > 0)
            return true;
        QThread::msleep(20);
    }
    return false;
}

void onceBeforeStatement(db::Connection &connection, const QString &fragment, std::function<void()> action) {
    // Shared slot, so every copy of the observer lambda sees one action. It is emptied before the
    // action runs, so statements the action itself sends on this connection cannot fire it again.
    auto pending = std::make_shared<std::function<void()>>(std::move(action));
    connection.setStatementObserver([fragment, pending](const QString &sql) {
        // After firing, the observer stays installed but does nothing.
        if (!*pending || !sql.contains(fragment, Qt::CaseInsensitive))
            return;
        const std::function<void()> run = std::move(*pending);
        *pending = nullptr;
        run();
    });
}

TestDatabase::TestDatabase() {
    // For example, process 4242 taking counter value 3 gives drav_t4242_3; values may skip numbers
    // because RestrictedUser draws from the same counter.
    name_ = QStringLiteral("drav_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    admin_.connect(serverParams());
    // Drops first, so a database left by an earlier run with the same name does not make CREATE
    // fail.
    admin_.execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name_));
    admin_.execute(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET latin1").arg(name_));
}

TestDatabase::~TestDatabase() {
    // The test's own connection is closed before the database it uses is dropped.
    conn_.reset();
    // A failed drop becomes a non-fatal test failure instead of an exception leaving the
    // destructor.
    try {
        admin_.execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name_));
    } catch (const db::DbError &e) {
        ADD_FAILURE() << "could not drop test database: " << e.what();
    }
}

db::ConnectParams TestDatabase::params() const {
    db::ConnectParams p = serverParams();
    p.database = name_;
    return p;
}

db::Connection &TestDatabase::connection() {
    // Opened lazily, so a test that never calls connection() opens only the admin session.
    if (!conn_)
        conn_ = openConnection();
    return *conn_;
}

// Each call opens a new session, owned by the caller.
std::unique_ptr<db::Connection> TestDatabase::openConnection() const {
    auto c = std::make_unique<db::Connection>();
    c->connect(params());
    return c;
}

namespace {
// The account is created once per host pattern, so the login matches however the server sees the
// client's host.
const char *const kHosts[] = {"localhost", "127.0.0.1", "%"};
}

RestrictedUser::RestrictedUser(const TestDatabase &database, const QString &privileges) {
    name_ = QStringLiteral("drav_u%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    admin_.connect(serverParams());
    for (const char *host : kHosts) {
        const QString account = QStringLiteral("'%1'@'%2'").arg(name_, QLatin1String(host));
        admin_.execute(QStringLiteral("DROP USER IF EXISTS ") + account);
        admin_.execute(QStringLiteral("CREATE USER %1 IDENTIFIED BY 'restrita'").arg(account));
        // privileges is inserted as given into the GRANT text, e.g. "SELECT, INSERT".
        admin_.execute(QStringLiteral("GRANT %1 ON `%2`.* TO %3").arg(privileges, database.name(), account));
    }
    // Same server and database as the test database, with only the account swapped.
    params_ = database.params();
    params_.user = name_;
    params_.password = QStringLiteral("restrita");
}

RestrictedUser::~RestrictedUser() {
    try {
        // The first failing drop ends the loop, so the remaining host accounts are not tried.
        for (const char *host : kHosts)
            admin_.execute(QStringLiteral("DROP USER IF EXISTS '%1'@'%2'").arg(name_, QLatin1String(host)));
    } catch (const db::DbError &e) {
        ADD_FAILURE() << "could not drop test user: " << e.what();
    }
}

void DbTest::SetUp() {
    // GTEST_SKIP only returns from SetUp, leaving database null, so a subclass's SetUp must check
    // IsSkipped() before using it.
    if (!haveServer())
        GTEST_SKIP() << "no test server (run through scripts/test)";
    database = std::make_unique<TestDatabase>();
}

void DbTest::TearDown() { database.reset(); }

} // namespace drav::test
