// The bulk path: chunked multi-row inserts inside the caller's transaction,
// and the stored keys fetched once and tested in memory.

#include "platform/dataset/Transaction.h"
#include "platform/db/Bulk.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

using drav::db::BulkInsert;
using drav::db::DbError;
using drav::db::StoredKeys;
using drav::ds::TransactionGuard;
using drav::test::DbTest;

namespace {

// Every vector built by row() follows this column order.
const QStringList kColumns = {QStringLiteral("idcolaborador"), QStringLiteral("data"), QStringLiteral("hora"),
                              QStringLiteral("qtdunit"), QStringLiteral("obs")};

// The fixture creates tbproducao with a unique key over idcolaborador, data and hora, and counts
// every statement the connection sends.
class BulkTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        // InnoDB gives the transactions the tests roll back; the UNIQUE KEY makes a repeated
        // reading fail.
        conn().execute(QStringLiteral(
            "CREATE TABLE tbproducao (idproducao INT NOT NULL AUTO_INCREMENT PRIMARY KEY, idcolaborador INT NOT NULL, "
            "data DATE NOT NULL, hora TIME, qtdunit DECIMAL(15,2), obs VARCHAR(60), "
            "UNIQUE KEY uk_leitura (idcolaborador, data, hora)) ENGINE=InnoDB DEFAULT CHARSET=latin1"));
        conn().setStatementObserver([this](const QString &) { ++statements; });
    }
    // Counts through a new connection, so rows that conn() has not committed are not seen.
    qint64 stored() {
        return database->openConnection()->query(QStringLiteral("SELECT COUNT(*) FROM tbproducao")).integer(0, 0);
    }
    // row(4) gives 4, 2009-03-05, 07:00:04, 13.5 and the accented text; odd i gives a null obs,
    // and distinct seconds keep every reading unique.
    static std::vector<QVariant> row(int i) {
        return {i, QDate(2009, 3, 1).addDays(i % 28), QTime(7, 0).addSecs(i), 12.5 + i % 3,
                i % 2 ? QVariant() : QVariant(QStringLiteral("Ação d'água"))};
    }
    int statements = 0;
};

// With 1000 rows per chunk, 2500 rows give two chunks sent while adding and 500 rows left for
// finish().
TEST_F(BulkTest, RowsGoInChunksAndAreCommittedByTheCallersGuard) {
    {
        TransactionGuard guard(conn());
        BulkInsert rows(conn(), QStringLiteral("tbproducao"), kColumns, 1000);
        statements = 0;
        for (int i = 1; i <= 2500; ++i)
            rows.add(row(i));
        EXPECT_EQ(statements, 2) << "two full chunks sent while adding";
        EXPECT_EQ(rows.pending(), 500);
        rows.finish();
        EXPECT_EQ(statements, 3);
        EXPECT_EQ(rows.written(), 2500u);
        // Another connection sees nothing until the caller's guard commits.
        EXPECT_EQ(stored(), 0) << "nothing visible before the caller commits";
        guard.commit();
    }
    EXPECT_EQ(stored(), 2500);
    const auto r = conn().query(QStringLiteral("SELECT data, hora, qtdunit, obs FROM tbproducao WHERE idcolaborador = 4"));
    EXPECT_EQ(r.date(0, 0), QDate(2009, 3, 5));
    EXPECT_EQ(r.time(0, 1), QTime(7, 0, 4));
    EXPECT_EQ(r.text(0, 2), QStringLiteral("13.50"));
    EXPECT_EQ(r.text(0, 3), QStringLiteral("Ação d'água"));
    // Row 3 is odd, so its obs is null.
    EXPECT_TRUE(conn().query(QStringLiteral("SELECT obs FROM tbproducao WHERE idcolaborador = 3")).isNull(0, 0));
}

TEST_F(BulkTest, ChunksAreBoundedByTheirSize) {
    TransactionGuard guard(conn());
    // The limit of 4096 bytes per statement splits the rows well before 1000 of them fill a chunk.
    BulkInsert rows(conn(), QStringLiteral("tbproducao"), kColumns, 1000, 4096);
    qsizetype longest = 0;
    // Replaces the fixture's observer so that the longest statement is recorded as well.
    conn().setStatementObserver([&](const QString &sql) {
        ++statements;
        longest = std::max(longest, sql.size());
    });
    statements = 0;
    for (int i = 1; i <= 300; ++i)
        rows.add(row(i));
    rows.finish();
    EXPECT_GE(statements, 4);
    EXPECT_LE(longest, 4096);
    EXPECT_EQ(rows.written(), 300u);
    guard.commit();
    EXPECT_EQ(stored(), 300);
}

TEST_F(BulkTest, OutsideATransactionNothingIsWritten) {
    // Creating a BulkInsert outside a transaction throws, so nothing can be written without one.
    EXPECT_THROW(BulkInsert(conn(), QStringLiteral("tbproducao"), kColumns), DbError);
    EXPECT_EQ(stored(), 0);
}

// With 100 rows per chunk, the repeated row 7 is refused by the server in the last chunk.
TEST_F(BulkTest, AChunkTheServerRefusesRollsBackEveryEarlierChunk) {
    try {
        TransactionGuard guard(conn());
        BulkInsert rows(conn(), QStringLiteral("tbproducao"), kColumns, 100);
        for (int i = 1; i <= 250; ++i)
            rows.add(row(i));
        rows.add(row(7));  // the same reading twice
        rows.finish();
        guard.commit();
        ADD_FAILURE() << "a duplicate reading was accepted";
    } catch (const DbError &e) {
        EXPECT_EQ(e.code(), 1062u);
    }
    // The guard rolled back the earlier chunks when it left scope, and no transaction is left
    // open.
    EXPECT_EQ(stored(), 0);
    EXPECT_FALSE(drav::test::serverInTransaction(conn()));
}

TEST_F(BulkTest, BadRowsAreRefusedAndPendingRowsAreNeverWrittenUnasked) {
    {
        TransactionGuard guard(conn());
        BulkInsert rows(conn(), QStringLiteral("tbproducao"), kColumns);
        rows.add(row(1));
        // A row with the wrong number of values is refused as it is added.
        EXPECT_THROW(rows.add({1, QDate(2009, 3, 1)}), DbError) << "two values for five columns";
        auto nan = row(2);
        nan[3] = std::nan("");
        // A NaN has no literal, so the row is refused.
        EXPECT_THROW(rows.add(nan), DbError);
        EXPECT_EQ(rows.pending(), 1) << "a refused row leaves the chunk as it was";
        rows.add(row(3));
        guard.commit();  // without finish(): the pending rows were dropped
    }
    EXPECT_EQ(stored(), 0);
}

TEST_F(BulkTest, StoredKeysAreFetchedOnceAndComparedAsTheyAreWritten) {
    conn().execute(QStringLiteral("INSERT INTO tbproducao (idcolaborador, data, hora, qtdunit) VALUES "
                                  "(5, '2009-03-05', '07:10:00', 12.50), (6, '2009-03-06', NULL, 3), "
                                  "(7, '2009-04-01', '08:00:00', 1)"));
    statements = 0;
    // The rows of March are fetched in one statement; the April row is outside the range.
    StoredKeys keys = StoredKeys::fetch(conn(),
                                        QStringLiteral("SELECT idcolaborador, data, hora, qtdunit FROM tbproducao "
                                                       "WHERE data BETWEEN :ini AND :fim"),
                                        {{QStringLiteral("ini"), QDate(2009, 3, 1)}, {QStringLiteral("fim"), QDate(2009, 3, 31)}});
    EXPECT_EQ(statements, 1);
    EXPECT_EQ(keys.size(), 2);
    // Keys are compared by value: an int matches a qint64, 12.5 matches the stored 12.50, and
    // QVariant() matches a null hora.
    EXPECT_TRUE(keys.contains({5, QDate(2009, 3, 5), QTime(7, 10), 12.5}));
    EXPECT_TRUE(keys.contains({qint64(6), QDate(2009, 3, 6), QVariant(), 3.0}));
    EXPECT_FALSE(keys.contains({5, QDate(2009, 3, 5), QTime(7, 11), 12.5}));
    EXPECT_FALSE(keys.contains({7, QDate(2009, 4, 1), QTime(8, 0), 1}));  // outside the range asked
    // insert returns true for a new key and false for a repeat, even when the repeat gives 2 as
    // 2.0.
    EXPECT_TRUE(keys.insert({8, QDate(2009, 3, 9), QTime(9, 0), 2}));
    EXPECT_FALSE(keys.insert({8, QDate(2009, 3, 9), QTime(9, 0), 2.0})) << "twice in one file";
    // Checking and inserting run in memory and send no statement.
    EXPECT_EQ(statements, 1);
}

// A chunk goes without waiting for its reply; the reply is read before the
// next statement. A refused chunk in the middle still stops everything.
TEST_F(BulkTest, ARefusedChunkInTheMiddleIsReportedBeforeAnythingElseGoes) {
    // The error is kept outside the try block, so by the time it is checked the guard has already
    // rolled back.
    std::optional<DbError> erro;
    try {
        TransactionGuard guard(conn());
        // The first chunk holds rows 1 to 100; the second holds 101 to 150, the repeated row 7 and
        // 151 to 199, and its reply has to be read before the third chunk goes.
        BulkInsert rows(conn(), QStringLiteral("tbproducao"), kColumns, 100);
        for (int i = 1; i <= 150; ++i)
            rows.add(row(i));
        rows.add(row(7)); // in the second chunk
        for (int i = 151; i <= 400; ++i)
            rows.add(row(i));
        rows.finish();
        guard.commit();
    } catch (const DbError &e) {
        erro = e;
    }
    ASSERT_TRUE(erro.has_value()) << "a duplicate reading was accepted";
    EXPECT_EQ(erro->code(), 1062u);
    EXPECT_EQ(stored(), 0);
    EXPECT_FALSE(drav::test::serverInTransaction(conn()));
}

TEST_F(BulkTest, AStatementSentIsAnsweredBeforeTheNextAndNeverCommittedAround) {
    conn().begin();
    // sendUtf8 sends a statement without waiting for its reply.
    conn().sendUtf8(
        "INSERT INTO tbproducao (idcolaborador, data, hora) VALUES (1, '2009-03-01', '07:00:00')");
    // The query first reads the reply still pending, so it counts the row just sent.
    EXPECT_EQ(conn().query(QStringLiteral("SELECT COUNT(*) FROM tbproducao")).integer(0, 0), 1)
        << "the query reads its own rows, after the reply of the statement sent";
    conn().sendUtf8(
        "INSERT INTO tbproducao (idcolaborador, data, hora) VALUES (1, '2009-03-01', '07:00:00')");
    // Commit reads the pending reply first and throws for the duplicate instead of committing.
    EXPECT_THROW(conn().commit(), DbError) << "the duplicate is reported, not committed around";
    conn().rollback();
    EXPECT_EQ(stored(), 0);

    conn().begin();
    conn().execute(QStringLiteral(
        "INSERT INTO tbproducao (idcolaborador, data, hora) VALUES (1, '2009-03-01', '07:00:00')"));
    conn().sendUtf8(
        "INSERT INTO tbproducao (idcolaborador, data, hora) VALUES (1, '2009-03-01', '07:00:00')");
    // A query after a failed write throws the write's error.
    EXPECT_THROW(conn().query(QStringLiteral("SELECT COUNT(*) FROM tbproducao")), DbError)
        << "a failed write is reported by the next statement, never dropped like a query's rows";
    conn().rollback();
    EXPECT_EQ(stored(), 0);

    conn().begin();
    conn().sendUtf8("INSERT INTO tbproducao (idcolaborador, data) VALUES (2, 'no date')");
    // Rollback discards the pending failed reply together with the transaction.
    EXPECT_NO_THROW(conn().rollback()) << "a rollback drops the failed reply with the rest";
    EXPECT_FALSE(drav::test::serverInTransaction(conn()));
    EXPECT_EQ(conn().query(QStringLiteral("SELECT COUNT(*) FROM tbproducao")).integer(0, 0), 0);
}

// Statements are built from literals appended in place; they must be the
// very texts the connection gives one value at a time.
TEST_F(BulkTest, LiteralsAppendedInPlaceAreTheConnectionsLiterals) {
    struct Caso {
        QVariant valor;
        QString literal;
    };
    // Notes: true becomes 1; doubles drop trailing zeros and -0.0 becomes 0, but 100000 takes the
    // exponent form; an invalid QDate becomes NULL; strings get backslash escapes, with 0x1a as \Z
    // and NUL as \0; bytes become hex X''.
    const std::vector<Caso> casos = {
        {QVariant(), QStringLiteral("NULL")},
        {true, QStringLiteral("1")},
        {42, QStringLiteral("42")},
        {-7, QStringLiteral("-7")},
        {qint64(9007199254740993), QStringLiteral("9007199254740993")},
        {quint64(18446744073709551615u), QStringLiteral("18446744073709551615")},
        {4000000000u, QStringLiteral("4000000000")},
        {12.5, QStringLiteral("12.5")},
        {3.0, QStringLiteral("3")},
        {-5.0, QStringLiteral("-5")},
        {-0.0, QStringLiteral("0")},
        {9999.0, QStringLiteral("9999")},
        {10000.0, QStringLiteral("10000")},
        {100000.0, QStringLiteral("1e+05")},
        {1505.25, QStringLiteral("1505.25")},
        {0.1, QStringLiteral("0.1")},
        {QDate(2009, 3, 5), QStringLiteral("'2009-03-05'")},
        {QDate(), QStringLiteral("NULL")},
        {QTime(7, 3, 9), QStringLiteral("'07:03:09'")},
        {QDateTime(QDate(2009, 3, 5), QTime(23, 59, 1)), QStringLiteral("'2009-03-05 23:59:01'")},
        {QStringLiteral("Ação d'água"), QStringLiteral("'Ação d\\'água'")},
        {QStringLiteral(""), QStringLiteral("''")},
        {QStringLiteral("07:10:00"), QStringLiteral("'07:10:00'")},
        {QStringLiteral("a\\b\n\"c\"\r"), QStringLiteral("'a\\\\b\\n\\\"c\\\"\\r'")},
        {QString(QChar(0x1a)) + QChar(0), QStringLiteral("'\\Z\\0'")},
        {QByteArray("\x01\xff", 2), QStringLiteral("X'01ff'")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.literal.toStdString());
        // The connection's literal, plainLiteral and appendLiteral must all give the same text.
        EXPECT_EQ(conn().literal(c.valor), c.literal);
        EXPECT_EQ(drav::db::plainLiteral(c.valor), c.literal);
        QByteArray statement("(1,");
        conn().appendLiteral(statement, c.valor);
        EXPECT_EQ(QString::fromUtf8(statement), QStringLiteral("(1,") + c.literal);
    }
    QByteArray statement("(1,");
    // NaN has no literal; appendLiteral throws and leaves the bytes already in the statement
    // untouched.
    EXPECT_THROW(conn().appendLiteral(statement, std::nan("")), DbError);
    EXPECT_EQ(statement, QByteArray("(1,")) << "a value with no literal leaves the statement as it was";
}

TEST_F(BulkTest, TextKeysWithQuotesAndAccentsAreOneKeyEach) {
    conn().execute(
        QStringLiteral("INSERT INTO tbproducao (idcolaborador, data, obs) VALUES (1, '2009-03-05', :o)"),
        {{QStringLiteral("o"), QStringLiteral("Ação d'água")}});
    StoredKeys keys = StoredKeys::fetch(conn(), QStringLiteral("SELECT idcolaborador, obs FROM tbproducao"));
    EXPECT_TRUE(keys.contains({1, QStringLiteral("Ação d'água")}));
    // Accents count, so the plain-letter form is another key.
    EXPECT_FALSE(keys.contains({1, QStringLiteral("Acao d'agua")}));
    // A prefix of a stored text is not the same key.
    EXPECT_FALSE(keys.contains({1, QStringLiteral("Ação d")})) << "a value never runs into the next";
    // The two keys split the same characters at different points and are still distinct, so the
    // parts of a key never run into each other.
    EXPECT_TRUE(keys.insert({1, QStringLiteral("Ação d"), QStringLiteral("'água")}));
    EXPECT_FALSE(keys.insert({1, QStringLiteral("Ação d"), QStringLiteral("'água")}));
    EXPECT_TRUE(keys.insert({1, QStringLiteral("Ação d'"), QStringLiteral("água")}));
    // One key fetched plus two inserted.
    EXPECT_EQ(keys.size(), 3);
}

} // namespace
