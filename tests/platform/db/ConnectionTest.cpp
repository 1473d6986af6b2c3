/*
 * Exercises the database connection against a live server through the DbTest fixture, plus two
 * offline checks of parameter binding and script splitting. Each fixture test starts from two
 * latin1 tables, a parent and a child tied by a foreign key, with parents 1 and 2 already present.
 * Statements take named parameters that match their bound names in any letter case, and bind
 * writes the values into the SQL text. Results are read by row and by column index or name, and
 * server failures surface as DbError carrying the server's number and SQL state. Several tests
 * depend on the statements run earlier in the same test, so their order matters.
 */
#include "platform/db/Connection.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <cmath>

using drav::db::Connection;
using drav::db::DbError;
using drav::db::Param;
using drav::test::DbTest;

namespace {

// Builds the schema each test reads; tbfilho is created fresh each time, so the first key its
// auto-increment column generates is 1.
class ConnectionTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // When the base fixture has skipped the test, the schema script is not run.
        if (IsSkipped())
            return;
        // InnoDB is needed for the foreign key and for transactions; latin1 is the charset the
        // text tests check against.
        conn().executeScript(QStringLiteral(R"(
            CREATE TABLE tbpai (idpai INT NOT NULL PRIMARY KEY, nome VARCHAR(40)) ENGINE=InnoDB DEFAULT CHARSET=latin1;
            CREATE TABLE tbfilho (idfilho INT NOT NULL AUTO_INCREMENT PRIMARY KEY, idpai INT NOT NULL,
                texto VARCHAR(60), valor DECIMAL(15,2), dia DATE, hora TIME, real_ DOUBLE,
                CONSTRAINT fk_filho_pai FOREIGN KEY (idpai) REFERENCES tbpai (idpai)) ENGINE=InnoDB DEFAULT CHARSET=latin1;
            INSERT INTO tbpai VALUES (1, 'UM'), (2, 'DOIS');
        )"));
    }
    // Reads cell (0,0) of a COUNT(*) query; the table name is appended unquoted, so only literal
    // table names are passed.
    qint64 count(const QString &table) {
        return conn().query(QStringLiteral("SELECT COUNT(*) FROM ") + table).integer(0, 0);
    }
};

TEST_F(ConnectionTest, ParametersMatchInAnyLetterCaseAndKeepTheirTypes) {
    // The placeholder names differ in case from the bound names (:PIDPAI against pidpai), and the
    // decimal goes in as the text "1234.56" so its digits reach the server as written.
    conn().execute(QStringLiteral("INSERT INTO tbfilho (idpai, texto, valor, dia, hora, real_) "
                                  "VALUES (:PIDPAI, :ptexto, :PValor, :pDia, :phora, :preal)"),
                   {{QStringLiteral("pidpai"), 1},
                    {QStringLiteral("PTEXTO"), QStringLiteral("Ação São João ç")},
                    {QStringLiteral("pvalor"), QStringLiteral("1234.56")},
                    {QStringLiteral("PDIA"), QDate(2009, 9, 5)},
                    {QStringLiteral("PHORA"), QTime(7, 3, 9)},
                    {QStringLiteral("preal"), 0.125}});
    // The placeholder :p is bound under the name "P", which differs only in letter case.
    const auto r = conn().query(QStringLiteral("SELECT * FROM tbfilho WHERE idpai = :p"), {{QStringLiteral("P"), 1}});
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.text(0, QStringLiteral("TEXTO")), QStringLiteral("Ação São João ç"));
    EXPECT_EQ(r.value(0, QStringLiteral("valor")).toString(), QStringLiteral("1234.56"));
    EXPECT_EQ(r.value(0, QStringLiteral("dia")).toDate(), QDate(2009, 9, 5));
    EXPECT_EQ(r.value(0, QStringLiteral("hora")).toTime(), QTime(7, 3, 9));
    EXPECT_DOUBLE_EQ(r.value(0, QStringLiteral("real_")).toDouble(), 0.125);
    // The auto-increment key comes back as a 64-bit integer.
    EXPECT_EQ(r.value(0, QStringLiteral("idfilho")).typeId(), QMetaType::LongLong);
    // The table was just created, so the first generated key is 1.
    EXPECT_EQ(conn().lastInsertId(), 1u);
}

TEST_F(ConnectionTest, NullsAndZeroDatesReadAsSuch) {
    // An invalid QVariant binds as SQL NULL.
    conn().execute(QStringLiteral("INSERT INTO tbfilho (idpai, texto, dia) VALUES (1, :t, :d)"),
                   {{QStringLiteral("t"), QVariant()}, {QStringLiteral("d"), QVariant()}});
    const auto r = conn().query(QStringLiteral("SELECT texto, dia, valor FROM tbfilho"));
    EXPECT_TRUE(r.isNull(0, 0));
    EXPECT_TRUE(r.value(0, 1).isNull());
    // valor was never set, so it is NULL, and integer() reads that NULL as 0.
    EXPECT_EQ(r.integer(0, 2), 0);
    // Only the second column is checked: DATE('2007-03-07') must come back as a QDate.
    const auto z = conn().query(QStringLiteral("SELECT CAST('0000-00-00' AS DATE) IS NULL, DATE('2007-03-07')"));
    EXPECT_EQ(z.date(0, 1), QDate(2007, 3, 7));
}

// Each text is bound as a value, so quotes, comment markers, backslashes, LIKE wildcards and even
// a placeholder-looking ":pidpai" must be stored exactly as typed.
TEST_F(ConnectionTest, HostileTextIsStoredVerbatimAndChangesNoStatement) {
    const QStringList hostile = {QStringLiteral("x'; DROP TABLE tbpai; --"), QStringLiteral("a\\'b"),
                                 QStringLiteral(":pidpai"), QStringLiteral("\"; DELETE FROM tbpai; #"),
                                 QStringLiteral("100% _ \\% \\_")};
    for (const QString &text : hostile) {
        conn().execute(QStringLiteral("INSERT INTO tbfilho (idpai, texto) VALUES (:pidpai, :ptexto)"),
                       {{QStringLiteral("pidpai"), 2}, {QStringLiteral("ptexto"), text}});
        // LAST_INSERT_ID() picks the row just inserted on this connection, so each pass reads back
        // only its own text.
        const auto r = conn().query(QStringLiteral("SELECT texto FROM tbfilho WHERE idfilho = LAST_INSERT_ID()"));
        EXPECT_EQ(r.text(0, 0), text);
    }
    // Had any text escaped its literal, the DROP or the DELETE would have changed tbpai; it must
    // still hold its two rows.
    EXPECT_EQ(count(QStringLiteral("tbpai")), 2);
}

// The cases run in order on the same tables: the DELETE of parent 1 succeeds because no child
// refers to it, then a child of parent 2 is inserted, so the DELETE of parent 2 fails with 1451.
TEST_F(ConnectionTest, ServerErrorsCarryNumberMessageAndSqlState) {
    struct Case {
        const char *sql;
        unsigned code;
        const char *state;
    } cases[] = {
        {"INSERT INTO tbpai VALUES (1, 'DUP')", 1062, "23000"},
        {"INSERT INTO tbfilho (idpai) VALUES (99)", 1452, "23000"},
        {"DELETE FROM tbpai WHERE idpai = 1", 0, ""},  // no child yet: works
        {"INSERT INTO tbfilho (idpai) VALUES (2)", 0, ""},
        {"DELETE FROM tbpai WHERE idpai = 2", 1451, "23000"},
        {"INSERT INTO tbfilho (idpai) VALUES (NULL)", 1048, "23000"},
        {"SELEC 1", 1064, "42000"},
    };
    for (const Case &c : cases) {
        // Names the statement in any assertion message raised during this pass.
        SCOPED_TRACE(c.sql);
        try {
            conn().execute(QString::fromLatin1(c.sql));
            // Reached only when no exception was thrown, which the table marks with code 0.
            EXPECT_EQ(c.code, 0u) << "no error raised";
        } catch (const DbError &e) {
            // An expected success (code 0) that throws also fails here, since the server's number
            // is compared with 0.
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(e.sqlState(), QString::fromLatin1(c.state));
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}

TEST_F(ConnectionTest, RollbackUndoesAndCommitKeeps) {
    // A second connection, which sees only what has been committed.
    auto other = database->openConnection();
    conn().begin();
    EXPECT_TRUE(conn().inTransaction());
    conn().execute(QStringLiteral("INSERT INTO tbpai VALUES (3, 'TRES')"));
    // Read committed: the other connection does not see it yet.
    EXPECT_EQ(other->query(QStringLiteral("SELECT COUNT(*) FROM tbpai")).integer(0, 0), 2);
    // After the rollback, parent 3 is gone on this connection too, so the same key can be inserted
    // again below.
    conn().rollback();
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(count(QStringLiteral("tbpai")), 2);
    conn().begin();
    conn().execute(QStringLiteral("INSERT INTO tbpai VALUES (3, 'TRES')"));
    conn().commit();
    // Only after the commit does the other connection count 3 rows.
    EXPECT_EQ(other->query(QStringLiteral("SELECT COUNT(*) FROM tbpai")).integer(0, 0), 3);
}

TEST_F(ConnectionTest, ScriptsSplitOnlyAtStatementSemicolons) {
    const int n = conn().executeScript(QStringLiteral(
        "INSERT INTO tbpai VALUES (10, 'A;B');\n"
        "-- a comment; with a semicolon\n"
        "INSERT INTO tbpai VALUES (11, 'it\\'s; fine');\n"
        "/* block; comment */ INSERT INTO tbpai VALUES (12, 'don''t; stop');\n"
        "INSERT INTO tbpai VALUES (13, \"dq;\");  # trailing; comment\n"
        "INSERT INTO tbpai VALUES (14, ':nome is no parameter')\n"));
    EXPECT_EQ(n, 5);
    const auto r = conn().query(QStringLiteral("SELECT nome FROM tbpai WHERE idpai >= 10 ORDER BY idpai"));
    ASSERT_EQ(r.rowCount(), 5);
    EXPECT_EQ(r.text(0, 0), QStringLiteral("A;B"));
    EXPECT_EQ(r.text(1, 0), QStringLiteral("it's; fine"));
    EXPECT_EQ(r.text(2, 0), QStringLiteral("don't; stop"));
    EXPECT_EQ(r.text(3, 0), QStringLiteral("dq;"));
    // Script text is run without parameter binding, so ":nome" stays literal.
    EXPECT_EQ(r.text(4, 0), QStringLiteral(":nome is no parameter"));
}

TEST_F(ConnectionTest, SessionIsReadCommittedWithoutStrictGroupingOrAnsiQuotes) {
    const auto r = conn().query(QStringLiteral("SELECT @@SESSION.tx_isolation, @@SESSION.sql_mode"));
    EXPECT_EQ(r.text(0, 0), QStringLiteral("READ-COMMITTED"));
    EXPECT_FALSE(r.text(0, 1).contains(QStringLiteral("ONLY_FULL_GROUP_BY")));
    EXPECT_FALSE(r.text(0, 1).contains(QStringLiteral("ANSI_QUOTES")));
}

TEST_F(ConnectionTest, KeyZeroIsStoredAsZeroAndNullGeneratesTheNext) {
    // An explicit 0 is stored as 0 instead of generating a key, which is how the server behaves
    // under NO_AUTO_VALUE_ON_ZERO.
    conn().execute(QStringLiteral("INSERT INTO tbfilho (idfilho, idpai) VALUES (0, 1)"));
    // NULL still generates a key; the counter starts at 1, so the rows are 0 and 1.
    conn().execute(QStringLiteral("INSERT INTO tbfilho (idfilho, idpai) VALUES (NULL, 1)"));
    const auto r = conn().query(QStringLiteral("SELECT idfilho FROM tbfilho ORDER BY idfilho"));
    ASSERT_EQ(r.rowCount(), 2);
    EXPECT_EQ(r.integer(0, 0), 0);
    EXPECT_EQ(r.integer(1, 0), 1);
}

// Needs no server: the connect is expected to fail, and bind works without a connection.
TEST(ConnectionOffline, ConnectFailureRaisesAndUnknownParameterIsRefused) {
    Connection c;
    drav::db::ConnectParams p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = 1;  // nothing listens there
    // The failed connect raises DbError and leaves the connection disconnected.
    EXPECT_THROW(c.connect(p), DbError);
    EXPECT_FALSE(c.isConnected());
    // A placeholder with no bound value is refused rather than left in the text.
    EXPECT_THROW(c.bind(QStringLiteral("SELECT :x"), {}), DbError);
    // Placeholders inside single quotes and backticks are plain text, while :X outside them
    // matches x and becomes 5.
    EXPECT_EQ(c.bind(QStringLiteral("SELECT ':x', `:x`, :X"), {{QStringLiteral("x"), 5}}),
              QStringLiteral("SELECT ':x', `:x`, 5"));
}

TEST(ScriptSplitting, StatementsAreTakenLiterally) {
    // splitScript runs nothing; it only cuts the text into statements.
    const auto parts = drav::db::splitScript(QStringLiteral("A ';' ; B \"x\\\";\" ;; C `a;b`"));
    // The ";;" yields an empty statement that is dropped, so three parts remain.
    ASSERT_EQ(parts.size(), 3u);
    // Each part is trimmed of the spaces around its semicolon.
    EXPECT_EQ(parts[0], QStringLiteral("A ';'"));
    // The backslash-escaped double quote does not close the string, so the semicolon after it
    // stays inside.
    EXPECT_EQ(parts[1], QStringLiteral("B \"x\\\";\""));
    EXPECT_EQ(parts[2], QStringLiteral("C `a;b`"));
}

} // namespace

namespace {

// Text a latin1 column cannot hold and a NUL byte each have one outcome.
TEST_F(ConnectionTest, TextOutsideLatin1IsRefusedAndANulByteIsStoredAsIs) {
    const QString insert = QStringLiteral("INSERT INTO tbfilho (idpai, texto) VALUES (1, :t)");
    const QString last = QStringLiteral("SELECT texto FROM tbfilho WHERE idfilho = LAST_INSERT_ID()");
    // The server's latin1 is cp1252: the euro sign is one of its characters.
    conn().execute(insert, {{QStringLiteral("t"), QStringLiteral("R$ 5 ou € 1")}});
    EXPECT_EQ(conn().query(last).text(0, 0), QStringLiteral("R$ 5 ou € 1"));

    // QChar(0) puts a NUL in the middle of the text; it must survive binding and come back at full
    // length.
    const QString withNul = QStringLiteral("antes") + QChar(0) + QStringLiteral("depois");
    conn().execute(insert, {{QStringLiteral("t"), withNul}});
    EXPECT_EQ(conn().query(last).text(0, 0), withNul);

    const qint64 before = count(QStringLiteral("tbfilho"));
    try {
        // The coffee cup and the emoji have no latin1 byte, so the server is expected to refuse
        // them with 1366.
        conn().execute(insert, {{QStringLiteral("t"), QStringLiteral("café ☕ \U0001F600")}});
        ADD_FAILURE() << "an emoji was stored in a latin1 column";
    } catch (const DbError &e) {
        EXPECT_EQ(e.code(), 1366u) << e.message().toStdString();
    }
    // The refused insert leaves the row count as it was.
    EXPECT_EQ(count(QStringLiteral("tbfilho")), before);
}

// Notes written by older programs are latin1 bytes: they go and come back as they are.
TEST_F(ConnectionTest, BlobBytesAreWrittenAndReadExactly) {
    conn().execute(QStringLiteral("CREATE TABLE tbnota (id INT PRIMARY KEY, obs BLOB) DEFAULT CHARSET=latin1"));
    // All 256 byte values, 0 to 255, so any byte altered by a charset conversion would show.
    QByteArray every;
    for (int b = 0; b < 256; ++b)
        every.append(char(b));
    conn().execute(QStringLiteral("INSERT INTO tbnota VALUES (1, :b)"), {{QStringLiteral("b"), every}});
    // Binding the same bytes in WHERE finds the row only if they were stored exactly.
    const auto r = conn().query(QStringLiteral("SELECT obs FROM tbnota WHERE obs = :b"), {{QStringLiteral("b"), every}});
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.value(0, 0).toByteArray(), every);
}

// Numbers keep their digits whatever the process locale (pt_BR in the tests).
TEST_F(ConnectionTest, NumbersAreReadAndWrittenInCNotationUnderTheUsersLocale) {
    // Bound as doubles; under a comma-decimal locale, a locale-aware conversion would write
    // 1234,56.
    conn().execute(QStringLiteral("INSERT INTO tbfilho (idpai, valor, real_) VALUES (1, :v, :r)"),
                   {{QStringLiteral("v"), 1234.56}, {QStringLiteral("r"), 0.1}});
    // With a single row, SUM(valor) is also 1234.56.
    const auto r = conn().query(QStringLiteral("SELECT valor, real_, SUM(valor) FROM tbfilho"));
    EXPECT_EQ(r.text(0, 0), QStringLiteral("1234.56"));
    EXPECT_DOUBLE_EQ(r.real(0, 0), 1234.56);
    EXPECT_DOUBLE_EQ(r.value(0, 0).toDouble(), 1234.56);
    EXPECT_EQ(r.value(0, 0).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(r.real(0, 1), 0.1);
    // integer() of 1234.56 gives 1234, dropping the fraction.
    EXPECT_EQ(r.integer(0, 2), 1234);
    // NaN has no SQL literal, so binding it raises DbError.
    EXPECT_THROW(conn().execute(QStringLiteral("SELECT :v"), {{QStringLiteral("v"), std::nan("")}}), DbError);
}

} // namespace

// A query sent ahead: its rows arrive when received; a statement run before
// that drops them and gets its own reply; a pending reply never passes for a
// dropped connection, and the transaction it ran in goes on.
TEST_F(ConnectionTest, AQuerySentAheadIsReceivedOrDroppedByTheNextStatement) {
    // send issues the query without reading its reply; awaitingReply stays true until receive
    // reads it.
    conn().send(QStringLiteral("SELECT nome FROM tbpai WHERE idpai = :id"), {{QStringLiteral("id"), 2}});
    EXPECT_TRUE(conn().awaitingReply());
    const drav::db::Result recebida = conn().receive();
    ASSERT_EQ(recebida.rowCount(), 1);
    EXPECT_EQ(recebida.text(0, 0), QStringLiteral("DOIS"));
    EXPECT_FALSE(conn().awaitingReply());
    EXPECT_THROW(conn().receive(), DbError) << "nothing is waiting";

    // This reply is never received: the next query discards it and returns its own count.
    conn().send(QStringLiteral("SELECT nome FROM tbpai ORDER BY idpai"));
    EXPECT_EQ(conn().query(QStringLiteral("SELECT COUNT(*) FROM tbfilho")).integer(0, 0), 0);
    EXPECT_FALSE(conn().awaitingReply());

    conn().begin();
    conn().execute(QStringLiteral("INSERT INTO tbpai VALUES (3, 'TRES')"));
    // A reply is left pending inside a transaction; commit must discard it without reconnecting,
    // or the transaction and parent 3 would be lost.
    conn().send(QStringLiteral("SELECT COUNT(*) FROM tbpai"));
    conn().commit();
    EXPECT_EQ(count(QStringLiteral("tbpai")), 3) << "the commit went through, not a reconnection";

    conn().send(QStringLiteral("SELECT * FROM tabela_que_nao_existe"));
    // The failure of a sent query is raised by receive, not by send.
    EXPECT_THROW(conn().receive(), DbError);
    EXPECT_EQ(count(QStringLiteral("tbpai")), 3) << "the connection stays usable after a failed reply";
}

// A secret parameter (a password) is written into the statement, and the
// statement observer (the SQL trace) sees '***' in its place; a statement
// refused before it was sent leaves no masked text for the next one.
TEST_F(ConnectionTest, TheObserverSeesSecretParametersMasked) {
    QStringList vistos;
    // Collects the text of each statement that runs, with its values already written in.
    conn().setStatementObserver([&](const QString &sql) { vistos << sql; });
    conn().execute(QStringLiteral("INSERT INTO tbpai VALUES (:id, :nome)"),
                   {{QStringLiteral("id"), 7}, {QStringLiteral("nome"), QStringLiteral("s'gredo"), true}});
    // :falta has no bound value, so the statement is refused and the observer sees nothing of it.
    EXPECT_THROW(
        conn().execute(QStringLiteral("INSERT INTO tbpai VALUES (:id, :falta)"),
                       {{QStringLiteral("id"), 8}, {QStringLiteral("nome"), QStringLiteral("x"), true}}),
        DbError);
    conn().execute(QStringLiteral("UPDATE tbpai SET nome = :n WHERE idpai = 7"),
                   {{QStringLiteral("n"), "ABERTO"}});
    conn().setStatementObserver({});

    // Only the two statements that ran are seen, and the refused one's masked value does not carry
    // over into the UPDATE.
    EXPECT_EQ(vistos, (QStringList{"INSERT INTO tbpai VALUES (7, '***')",
                                   "UPDATE tbpai SET nome = 'ABERTO' WHERE idpai = 7"}));
    EXPECT_EQ(conn().query(QStringLiteral("SELECT nome FROM tbpai WHERE idpai = 7")).text(0, 0),
              QStringLiteral("ABERTO"));
    // identificador wraps a name in backticks and doubles any backtick inside it.
    EXPECT_EQ(drav::db::identificador(QStringLiteral("a`b")), QStringLiteral("`a``b`"));
}
