// Two sessions at once: writes that take the same turn go one after the
// other, and a read of several statements sees one moment.

#include "platform/dataset/DatasetError.h"
#include "platform/dataset/Transaction.h"
#include "platform/db/Connection.h"

#include "TestDatabase.h"

#include <QThread>

#include <exception>
#include <future>
#include <thread>

#include <gtest/gtest.h>

using drav::db::Connection;
using drav::db::DbError;
using drav::db::TransactionEndedError;
using drav::ds::ReadSnapshot;
using drav::ds::serialize;
using drav::ds::SerialKey;
using drav::ds::SerialWaitError;
using drav::ds::TransactionGuard;
using drav::test::connectionId;
using drav::test::DbTest;
using drav::test::serverInTransaction;
using drav::test::waitForLockWait;

namespace {

// Each test gets tbchave and tbvale. tbchave holds five rows whose nome values are the cases the
// byte comparison checks. tbvale receives the voucher numbers. a and b are two further connections
// opened by database->openConnection(); conn() stays separate and is used to inspect and to kill.
class ConcurrencyTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // When the base setup skipped the test, gtest runs no body, so nothing is created.
        if (IsSkipped())
            return;
        conn().executeScript(QStringLiteral(
            "CREATE TABLE tbchave (id INT PRIMARY KEY, nome VARCHAR(40) NULL) ENGINE=InnoDB DEFAULT "
            "CHARSET=latin1;"
            "INSERT INTO tbchave VALUES (1, 'FAZENDA SÃO JOÃO'), (2, NULL), (3, ''), (4, 'X  '),"
            " (5, '1234567890123456789012345678901234567890');"
            "CREATE TABLE tbvale (id INT AUTO_INCREMENT PRIMARY KEY, chave INT, numero INT) ENGINE=InnoDB;"));
        // a and b are the competing sessions. Every check goes through conn(), so it never runs
        // inside a's or b's transaction.
        a = database->openConnection();
        b = database->openConnection();
    }
    // The description text ends up in error messages: the wait error for key 1 reads "...da chave
    // 1...".
    static SerialKey chave(int id) {
        return {.table = QStringLiteral("tbchave"),
                .keyColumn = QStringLiteral("id"),
                .key = id,
                .column = QStringLiteral("nome"),
                .description = QStringLiteral("da chave %1").arg(id)};
    }
    // "Count then insert": the next voucher number of a key.
    static void proximoVale(Connection &c, int id) {
        // With two numbers already committed for the key, COUNT gives 2 and the row gets numero 3.
        // Two sessions that both count 0 would both insert 1; only the turn prevents that.
        const qint64 n = c.query(QStringLiteral("SELECT COUNT(*) FROM tbvale WHERE chave = :c"),
                                 {{QStringLiteral("c"), id}})
                             .integer(0, 0);
        c.execute(QStringLiteral("INSERT INTO tbvale (chave, numero) VALUES (:c, :n)"),
                  {{QStringLiteral("c"), id}, {QStringLiteral("n"), n + 1}});
    }
    qint64 conta(const QString &sql) { return conn().query(sql).integer(0, 0); }
    static void esperaCurta(Connection &c) {
        // The limit applies to this session only, so a blocked serialize on it fails after about
        // one second instead of the server default.
        c.execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    }
    std::unique_ptr<Connection> a, b;
};

TEST_F(ConcurrencyTest, TheSecondHolderWaitsForTheFirstAndThenReadsWhatItStored) {
    TransactionGuard primeira(*a);
    serialize(*a, chave(1));
    proximoVale(*a, 1);

    // The id is read before the thread starts, so the main thread never uses b while the thread
    // does.
    const qint64 idB = connectionId(*b);
    // b runs on another thread, so the main thread can see it blocked and then commit a. At that
    // point a has inserted numero 1 without committing.
    auto segunda = std::async(std::launch::async, [this] {
        TransactionGuard guard(*b);
        serialize(*b, chave(1));
        proximoVale(*b, 1);
        guard.commit();
    });
    ASSERT_TRUE(waitForLockWait(conn(), idB)) << "the second must wait for the first";
    primeira.commit();
    // get() rethrows anything b's thread threw, so a failure there fails this test.
    segunda.get();

    // Once a commits, b counts 1 and inserts 2. Without the wait, both rows would carry 1 and the
    // DISTINCT count would be 1.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(DISTINCT numero) FROM tbvale WHERE chave = 1")), 2)
        << "numbers 1 and 2, never 1 twice";
    EXPECT_EQ(conta(QStringLiteral("SELECT MAX(numero) FROM tbvale")), 2);
}

TEST_F(ConcurrencyTest, DifferentKeysDoNotWaitForEachOther) {
    TransactionGuard primeira(*a);
    serialize(*a, chave(1));
    // If keys 1 and 2 shared one turn, b's serialize would fail after the one-second wait and
    // EXPECT_NO_THROW would report it.
    esperaCurta(*b);
    TransactionGuard segunda(*b);
    EXPECT_NO_THROW(serialize(*b, chave(2)));
    segunda.commit();
    primeira.commit();
}

// The row is really written, right before the commit (a replicated server
// certifies only rows that change), and put back byte for byte: accents of a
// latin1 column, a null, an empty text, trailing blanks, a column full to
// its size. A rollback writes nothing.
TEST_F(ConcurrencyTest, TheRowIsWrittenAtCommitAndEndsAsItWas) {
    // HEX compares raw bytes, so latin1 accents and trailing blanks count. IFNULL turns a null
    // into the text NULL, which keeps row 2 apart from row 3.
    const QString consulta =
        QStringLiteral("SELECT GROUP_CONCAT(id, '=', IFNULL(HEX(nome), 'NULL') ORDER BY id) FROM tbchave");
    const QString antes = conn().query(consulta).text(0, 0);
    QStringList enviados;
    // The observer keeps the first two space-separated words of each statement, e.g. "SELECT
    // COUNT(*)" from the count query.
    a->setStatementObserver([&enviados](const QString &sql) { enviados << sql.section(u' ', 0, 1); });
    for (int id = 1; id <= 5; ++id) {
        enviados.clear();
        TransactionGuard guard(*a);
        serialize(*a, chave(id));
        proximoVale(*a, id);
        guard.commit();
        // Taking the turn sends only "SELECT 1". The read of nome and the two tbchave updates come
        // after the insert and just before COMMIT, for every one of the five rows.
        EXPECT_EQ(enviados,
                  QStringList({"START TRANSACTION", "SELECT 1", "SELECT COUNT(*)", "INSERT INTO",
                               "SELECT CAST(`nome`", "UPDATE `tbchave`", "UPDATE `tbchave`", "COMMIT"}))
            << id;
    }
    enviados.clear();
    {
        TransactionGuard guard(*a);
        serialize(*a, chave(1));
        guard.rollback();
    }
    // A rollback after taking the turn sends no read and no update.
    EXPECT_EQ(enviados, QStringList({"START TRANSACTION", "SELECT 1", "ROLLBACK"}));
    a->setStatementObserver({});
    // After five commits and one rollback, every row's bytes must equal those read before the
    // loop.
    EXPECT_EQ(conn().query(consulta).text(0, 0), antes);
}

TEST_F(ConcurrencyTest, AWaitLongerThanTheServersLockWaitSaysSoAndLeavesNothing) {
    TransactionGuard primeira(*a);
    serialize(*a, chave(1));
    // With a one-second wait, b's serialize on the key a holds times out quickly.
    esperaCurta(*b);
    {
        TransactionGuard segunda(*b);
        try {
            serialize(*b, chave(1));
            FAIL() << "the turn was given twice";
        } catch (const SerialWaitError &e) {
            EXPECT_EQ(
                e.message(),
                QStringLiteral("Outra gravação da chave 1 está em andamento (em outro computador ou numa "
                               "execução agendada) e não terminou no tempo de espera do servidor. Nada "
                               "foi gravado; tente de novo quando ela terminar."));
        }
        // After the timeout, b's transaction counts as ended. The next statement is refused with
        // TransactionEndedError instead of running on its own in autocommit.
        EXPECT_TRUE(b->transactionEnded());
        EXPECT_THROW(proximoVale(*b, 1), TransactionEndedError) << "nothing runs on in autocommit";
    }
    EXPECT_FALSE(serverInTransaction(*b));
    primeira.commit();
    // The count is 0 because a only took the turn and never inserted.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM tbvale")), 0);
}

TEST_F(ConcurrencyTest, AKilledHolderOrWaiterLeavesNoTurnBehind) {
    auto c = database->openConnection();
    // c waits at most one second, so the final serialize would throw if either kill left the turn
    // held.
    esperaCurta(*c);
    // mata kills a session through conn(), then pauses 100 ms before the test goes on.
    auto mata = [this](qint64 id) {
        conn().execute(QStringLiteral("KILL :id"), {{QStringLiteral("id"), id}});
        QThread::msleep(100);
    };

    // Killed while waiting: the holder goes on, and then the next goes through.
    {
        TransactionGuard primeira(*a);
        serialize(*a, chave(1));
        const qint64 idB = connectionId(*b);
        auto segunda = std::async(std::launch::async, [this] {
            TransactionGuard guard(*b);
            serialize(*b, chave(1));
        });
        ASSERT_TRUE(waitForLockWait(conn(), idB));
        mata(idB);
        // b's thread gets a DbError from its killed session. a keeps its turn and still inserts
        // and commits numero 1.
        EXPECT_THROW(segunda.get(), DbError);
        proximoVale(*a, 1);
        primeira.commit();
    }
    // Killed while holding, with a row written: the row goes with it.
    {
        TransactionGuard primeira(*a);
        serialize(*a, chave(1));
        proximoVale(*a, 1);
        // Killing a while it holds the turn with an uncommitted row makes the commit throw. The
        // row is then discarded with the session.
        mata(connectionId(*a));
        EXPECT_THROW(primeira.commit(), DbError);
    }
    TransactionGuard terceira(*c);
    EXPECT_NO_THROW(serialize(*c, chave(1))) << "no turn left behind";
    terceira.commit();
    // The one row is the one committed in the first block.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM tbvale")), 1) << "only the committed number";
}

TEST_F(ConcurrencyTest, TheTurnIsTakenInsideATransactionOfARowThatExists) {
    // With no transaction open on a, serialize refuses with DatasetError.
    EXPECT_THROW(serialize(*a, chave(1)), drav::ds::DatasetError);
    TransactionGuard guard(*a);
    try {
        // Inside a transaction, a key with no row in tbchave throws DbError. Its message names the
        // key and the table.
        serialize(*a, chave(99));
        FAIL() << "a turn of no row";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Não há o registro da chave 99 (tbchave)."));
    }
}

TEST_F(ConcurrencyTest, TheStatementsOfASnapshotSeeOneMoment) {
    auto contaVales = [this] {
        return a->query(QStringLiteral("SELECT COUNT(*) FROM tbvale")).integer(0, 0);
    };
    {
        // No transaction is open on a, so the snapshot opens its own. owns() is true, and leaving
        // the block ends it.
        const ReadSnapshot instantaneo(*a);
        EXPECT_TRUE(instantaneo.owns());
        EXPECT_EQ(contaVales(), 0);
        proximoVale(*b, 1); // another office commits in between
        EXPECT_EQ(contaVales(), 0) << "the second read sees the first one's moment";
        EXPECT_THROW(proximoVale(*a, 2), DbError) << "nothing is written inside a snapshot";
    }
    EXPECT_FALSE(serverInTransaction(*a));
    // Outside the snapshot, each statement sees the latest commit: first 1, then 2 after b's
    // second insert.
    EXPECT_EQ(contaVales(), 1);
    // After the snapshot ends, the session's isolation level must read READ-COMMITTED again.
    EXPECT_EQ(a->query(QStringLiteral("SELECT @@tx_isolation")).text(0, 0), QStringLiteral("READ-COMMITTED"))
        << "the session keeps its own level";
    proximoVale(*b, 1);
    EXPECT_EQ(contaVales(), 2);
}

TEST_F(ConcurrencyTest, ASnapshotInsideAnOpenTransactionLeavesItAlone) {
    TransactionGuard escrita(*a);
    proximoVale(*a, 1);
    {
        const ReadSnapshot instantaneo(*a);
        // Inside a's open transaction the snapshot owns nothing. The count of 1 includes a's own
        // uncommitted row.
        EXPECT_FALSE(instantaneo.owns());
        EXPECT_EQ(a->query(QStringLiteral("SELECT COUNT(*) FROM tbvale")).integer(0, 0), 1);
    }
    EXPECT_TRUE(serverInTransaction(*a)) << "neither committed nor rolled back by the snapshot";
    escrita.rollback();
    // conn() sees 0 because a's insert was rolled back, not committed.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM tbvale")), 0);
}

} // namespace
