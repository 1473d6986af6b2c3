// The server is the authority on the program's transaction: when it ends one
// on its own (implicit commit, lock wait timeout, a killed connection) the
// caller is told, and nothing runs on in autocommit as if saved.

#include "platform/dataset/Transaction.h"
#include "platform/db/Connection.h"

#include "TestDatabase.h"

#include <QThread>

#include <thread>

#include <gtest/gtest.h>

using drav::db::Connection;
using drav::db::DbError;
using drav::db::TransactionEndedError;
using drav::ds::TransactionGuard;
using drav::test::DbTest;
using drav::test::serverInTransaction;

namespace {

// Fixture with a one-row table tbturma and a second connection, outra, which reads the committed
// state and kills conn() when a test needs it.
class TransactionEndTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        conn().executeScript(QStringLiteral(
            "CREATE TABLE tbturma (idturma INT PRIMARY KEY, nome VARCHAR(30)) ENGINE=InnoDB;"
            "INSERT INTO tbturma VALUES (1, 'COLHEITA');"));
        // Kept for the whole test, so reads and KILLs never go through the connection under test.
        outra = database->openConnection();
    }
    void insere(int id) {
        conn().execute(QStringLiteral("INSERT INTO tbturma VALUES (:id, 'NOVA')"), {{QStringLiteral("id"), id}});
    }
    // Committed rows, seen from another connection.
    qint64 gravadas(int id) {
        // The second connection sees only committed rows, so a count of 1 means the row was saved.
        return outra->query(QStringLiteral("SELECT COUNT(*) FROM tbturma WHERE idturma = :id"), {{QStringLiteral("id"), id}})
            .integer(0, 0);
    }
    // Kills a connection through outra, using the victim's own server id.
    void mata(Connection &vitima) {
        const qint64 id = vitima.query(QStringLiteral("SELECT CONNECTION_ID()")).integer(0, 0);
        outra->execute(QStringLiteral("KILL :id"), {{QStringLiteral("id"), id}});
        QThread::msleep(100);  // the server closes the socket behind the KILL's reply
    }
    std::unique_ptr<Connection> outra;
};

TEST_F(TransactionEndTest, TheServersStatusTellsWhetherATransactionIsOpen) {
    // The transaction is opened with raw SQL, so only the server's status can tell that it is
    // open.
    conn().execute(QStringLiteral("START TRANSACTION"));
    EXPECT_TRUE(conn().serverInTransaction());
    EXPECT_TRUE(conn().inTransaction()) << "begun without begin(), still the server's transaction";
    // The guard finds a transaction already open and does not take ownership of it.
    TransactionGuard inner(conn());
    EXPECT_FALSE(inner.owns());
    conn().execute(QStringLiteral("COMMIT"));
    // A raw COMMIT ends it, and inTransaction follows the server.
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(TransactionEndTest, AnImplicitCommitIsReportedAndNothingRunsOnInAutocommit) {
    {
        TransactionGuard guard(conn());
        insere(2);
        // CREATE TABLE makes the server commit implicitly; the connection reports this as
        // TransactionEndedError instead of carrying on in autocommit.
        EXPECT_THROW(conn().execute(QStringLiteral("CREATE TABLE tboutra (x INT)")), TransactionEndedError);
        // Once the transaction has ended, further statements inside the guard are refused, so row
        // 3 is never sent.
        EXPECT_THROW(insere(3), TransactionEndedError);
        try {
            guard.commit();
            ADD_FAILURE() << "commit reported as done";
        } catch (const TransactionEndedError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("A transação foi desfeita pelo servidor")));
        }
    }
    EXPECT_EQ(gravadas(3), 0) << "B never reached the server";
    EXPECT_FALSE(serverInTransaction(conn()));
    insere(4);  // the connection goes on in good order
    EXPECT_EQ(gravadas(4), 1);
}

TEST_F(TransactionEndTest, AKilledConnectionLosesTheTransactionAndTheCallerIsTold) {
    {
        TransactionGuard guard(conn());
        insere(2);
        // The kill discards the open transaction on the server, so row 2 is lost as well.
        mata(conn());
        EXPECT_THROW(insere(3), TransactionEndedError);
        EXPECT_THROW(guard.commit(), TransactionEndedError);
    }
    EXPECT_EQ(gravadas(2), 0);
    EXPECT_EQ(gravadas(3), 0);
    EXPECT_FALSE(serverInTransaction(conn()));
}

TEST_F(TransactionEndTest, ACommitAfterTheConnectionWasKilledIsNoSuccess) {
    TransactionGuard guard(conn());
    insere(2);
    mata(conn());
    // A commit on a killed connection must not reconnect and report success.
    EXPECT_THROW(guard.commit(), TransactionEndedError);
    EXPECT_EQ(gravadas(2), 0);
}

TEST_F(TransactionEndTest, ALockWaitTimeoutUndoesTheWholeTransaction) {
    outra->execute(QStringLiteral("START TRANSACTION"));
    outra->execute(QStringLiteral("UPDATE tbturma SET nome = 'PRESA' WHERE idturma = 1"));
    // A one-second wait keeps the test short; outra holds row 1's lock from its UPDATE.
    conn().execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    {
        TransactionGuard guard(conn());
        insere(2);
        try {
            conn().execute(QStringLiteral("UPDATE tbturma SET nome = 'OUTRA' WHERE idturma = 1"));
            ADD_FAILURE() << "no lock wait";
        } catch (const TransactionEndedError &e) {
            // The lock wait timeout (1205) is reported as the end of the transaction, not as a
            // failed statement.
            EXPECT_EQ(e.code(), 1205u);
        }
        EXPECT_THROW(insere(3), TransactionEndedError);
        guard.rollback();
    }
    // Releases the lock that outra holds on row 1.
    outra->execute(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(gravadas(2), 0);
    EXPECT_EQ(gravadas(3), 0);
    EXPECT_FALSE(serverInTransaction(conn()));
}

TEST_F(TransactionEndTest, ADeadlockVictimIsToldAndWritesNothingMore) {
    conn().execute(QStringLiteral("INSERT INTO tbturma VALUES (2, 'CAPINA')"));
    // Both sessions wait up to 10 seconds, long enough for the deadlock to be found before any
    // lock wait times out.
    for (Connection *c : {&conn(), outra.get()})
        c->execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 10"));
    // The other transaction weighs more, so the server picks ours as the victim.
    outra->execute(QStringLiteral("START TRANSACTION"));
    // Fifty inserted rows make outra's transaction the heavier one.
    for (int id = 100; id < 150; ++id)
        outra->execute(QStringLiteral("INSERT INTO tbturma VALUES (:id, 'PESO')"), {{QStringLiteral("id"), id}});
    // outra locks row 2; conn() will lock row 1, and then each asks for the other's row.
    outra->execute(QStringLiteral("UPDATE tbturma SET nome = 'OUTRA' WHERE idturma = 2"));
    {
        TransactionGuard guard(conn());
        insere(3);
        conn().execute(QStringLiteral("UPDATE tbturma SET nome = 'NOSSA' WHERE idturma = 1"));
        // outra's request blocks, so it runs in its own thread while this thread makes the second
        // half of the deadlock.
        std::thread waits([this] {
            try {
                outra->execute(QStringLiteral("UPDATE tbturma SET nome = 'OUTRA' WHERE idturma = 1"));
            } catch (const DbError &) {
                // the server chose the other victim: the checks below say so
            }
        });
        // Gives the thread time to start waiting on row 1 before conn() asks for row 2.
        QThread::msleep(300);
        try {
            conn().execute(QStringLiteral("UPDATE tbturma SET nome = 'NOSSA' WHERE idturma = 2"));
            ADD_FAILURE() << "no deadlock";
        } catch (const TransactionEndedError &e) {
            // 1213 marks the deadlock victim, whose whole transaction the server rolls back.
            EXPECT_EQ(e.code(), 1213u);
        }
        // outra's statement can finish once the victim's locks are released, so the join returns.
        waits.join();
        EXPECT_THROW(insere(4), TransactionEndedError);
        guard.rollback();
    }
    outra->execute(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(gravadas(3), 0);
    EXPECT_EQ(gravadas(4), 0);
    EXPECT_FALSE(serverInTransaction(conn()));
}

TEST_F(TransactionEndTest, AnIdleConnectionTheServerDroppedIsMadeAgainWithItsSession) {
    // The connection is idle and outside a transaction, so the next query may reconnect it.
    mata(conn());
    // The new session must get the same settings as the first one: no ONLY_FULL_GROUP_BY,
    // NO_AUTO_VALUE_ON_ZERO set, and READ-COMMITTED.
    const auto r = conn().query(QStringLiteral("SELECT @@SESSION.sql_mode, @@SESSION.tx_isolation"));
    EXPECT_FALSE(r.text(0, 0).contains(QStringLiteral("ONLY_FULL_GROUP_BY")));
    EXPECT_TRUE(r.text(0, 0).contains(QStringLiteral("NO_AUTO_VALUE_ON_ZERO")));
    EXPECT_EQ(r.text(0, 1), QStringLiteral("READ-COMMITTED"));
}

TEST_F(TransactionEndTest, AConnectionPastTheServersWaitTimeoutIsMadeAgain) {
    conn().execute(QStringLiteral("SET SESSION wait_timeout = 1"));
    // 2.5 seconds is past the one-second timeout, so the server has closed the session.
    QThread::msleep(2500);
    EXPECT_EQ(conn().query(QStringLiteral("SELECT COUNT(*) FROM tbturma")).integer(0, 0), 1);
    // The wait_timeout of 1 belonged to the dropped session, so any other value shows the session
    // is new.
    EXPECT_NE(conn().query(QStringLiteral("SELECT @@SESSION.wait_timeout")).integer(0, 0), 1) << "a new session";
}

TEST_F(TransactionEndTest, AKeptTransactionTheServerEndedIsNotKept) {
    {
        TransactionGuard guard(conn());
        insere(2);
        mata(conn());
        EXPECT_THROW(insere(3), TransactionEndedError);
        guard.keepOpen();  // a refused post would keep it
    }
    // On leaving the scope, the request to keep a transaction the server already ended is not
    // honoured.
    EXPECT_FALSE(TransactionGuard::isKept(conn()));
    TransactionGuard again(conn());
    // A fresh guard starts and owns a new transaction, and its commit saves row 5.
    EXPECT_TRUE(again.owns());
    insere(5);
    again.commit();
    EXPECT_EQ(gravadas(5), 1);
}

} // namespace
