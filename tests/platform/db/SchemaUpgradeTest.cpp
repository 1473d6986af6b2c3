// What the program needs of an older database is added, once, and nothing
// else changes: not on a second run, not where the need is met another way,
// not where it cannot be met (no ALTER privilege, a name taken, a table in
// use).

#include "platform/db/SchemaUpgrade.h"

#include "TestDatabase.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

// Texts in failure messages as text.
inline void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}

using drav::db::Connection;
using drav::db::SchemaRequirements;
using drav::db::SchemaUpgradeOptions;
using drav::db::SchemaUpgradeReport;
using drav::db::upgradeSchema;
using drav::test::DbTest;

namespace {

const SchemaRequirements kNecessario{
    .columns = {{"tbprod", "lote", "int(11) DEFAULT NULL"}},
    .indexes = {{"tbprod", "empresa_data", {"empresa", "data"}}},
};

class SchemaUpgradeTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        criaTabela();
    }
    // With the zero date default of the program's own tables.
    void criaTabela() {
        conn().executeScript(
            QStringLiteral("DROP TABLE IF EXISTS tbprod;"
                           "CREATE TABLE tbprod (id INT PRIMARY KEY, empresa INT NOT NULL, data DATE NOT "
                           "NULL DEFAULT '0000-00-00',"
                           " KEY empresa (empresa)) ENGINE=InnoDB DEFAULT CHARSET=latin1;"
                           "INSERT INTO tbprod VALUES (1, 1, '2024-05-06'), (2, 1, '0000-00-00');"));
    }
    // Every column and index of the database, one line each.
    QString estrutura() {
        QStringList linhas;
        const drav::db::Result c = conn().query(
            QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, COLUMN_TYPE FROM information_schema.COLUMNS "
                           "WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME, ORDINAL_POSITION"));
        for (int i = 0; i < c.rowCount(); ++i)
            linhas << c.text(i, 0) + u'.' + c.text(i, 1) + u' ' + c.text(i, 2);
        const drav::db::Result s = conn().query(
            QStringLiteral("SELECT TABLE_NAME, INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS "
                           "WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX"));
        for (int i = 0; i < s.rowCount(); ++i)
            linhas << s.text(i, 0) + QStringLiteral(" index ") + s.text(i, 1) + u' ' + s.text(i, 2);
        return linhas.join(u'\n');
    }
};

TEST_F(SchemaUpgradeTest, AddsWhatIsMissingOnceAndASecondRunDoesNothing) {
    QStringList avisados;
    SchemaUpgradeOptions opcoes;
    opcoes.progress = [&avisados](const QString &tabela) { avisados << tabela; };
    const SchemaUpgradeReport primeira = upgradeSchema(conn(), kNecessario, opcoes);

    EXPECT_EQ(primeira.added,
              QStringList({"coluna lote de tbprod", "índice empresa_data de tbprod (empresa, data)"}));
    EXPECT_EQ(primeira.warnings, QStringList());
    EXPECT_EQ(avisados, QStringList({"tbprod"})) << "one table, one change";
    const QString depois = estrutura();
    EXPECT_TRUE(
        depois.contains(QStringLiteral("tbprod index empresa_data empresa\ntbprod index empresa_data data")))
        << depois.toStdString();
    EXPECT_TRUE(depois.contains(QStringLiteral("tbprod.lote int(11)")));
    EXPECT_EQ(conn().query(QStringLiteral("SELECT COUNT(*) FROM tbprod")).integer(0, 0), 2);

    avisados.clear();
    const SchemaUpgradeReport segunda = upgradeSchema(conn(), kNecessario, opcoes);
    EXPECT_EQ(segunda.added, QStringList());
    EXPECT_EQ(segunda.notes, QStringList());
    EXPECT_EQ(segunda.warnings, QStringList());
    EXPECT_EQ(avisados, QStringList());
    EXPECT_EQ(estrutura(), depois);
}

// What the database already has decides; nothing is renamed or dropped.
TEST_F(SchemaUpgradeTest, AnIndexUnderAnotherNameOrANameTakenChangesNothing) {
    struct Caso {
        const char *nome;
        const char *prepara;
        const char *nota;
        const char *aviso;
    };
    const Caso casos[] = {
        {"same columns, another name", "ALTER TABLE tbprod ADD INDEX ix_emp_data (empresa, data)",
         "índice empresa_data de tbprod (empresa, data): já existe com o nome ix_emp_data", nullptr},
        {"an index that starts with them", "ALTER TABLE tbprod ADD INDEX ix_longo (empresa, data, id)",
         "índice empresa_data de tbprod (empresa, data): já existe com o nome ix_longo", nullptr},
        {"the name on other columns", "ALTER TABLE tbprod ADD INDEX empresa_data (data)", nullptr,
         "índice empresa_data de tbprod (empresa, data): já há um índice com esse nome em (data); nada foi "
         "mudado"},
        {"no such table", "DROP TABLE tbprod", nullptr,
         "índice empresa_data de tbprod (empresa, data): a tabela não existe"},
    };
    const SchemaRequirements soIndice{.indexes = kNecessario.indexes};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        criaTabela();
        conn().execute(QString::fromUtf8(c.prepara));
        const QString antes = estrutura();
        const SchemaUpgradeReport r = upgradeSchema(conn(), soIndice);
        EXPECT_EQ(r.added, QStringList());
        EXPECT_EQ(r.notes, c.nota ? QStringList({QString::fromUtf8(c.nota)}) : QStringList());
        EXPECT_EQ(r.warnings, c.aviso ? QStringList({QString::fromUtf8(c.aviso)}) : QStringList());
        EXPECT_EQ(estrutura(), antes);
    }
}

TEST_F(SchemaUpgradeTest, WithoutTheAlterPrivilegeItWarnsAndChangesNothing) {
    const drav::test::RestrictedUser escritorio(*database, QStringLiteral("SELECT, INSERT, UPDATE, DELETE"));
    Connection semAlter;
    semAlter.connect(escritorio.params());
    const QString antes = estrutura();
    const SchemaUpgradeReport r = upgradeSchema(semAlter, kNecessario);
    EXPECT_EQ(r.added, QStringList());
    ASSERT_EQ(r.warnings.size(), 2) << "each need that is missing, once";
    EXPECT_EQ(r.warnings[1],
              QStringLiteral("índice empresa_data de tbprod (empresa, data): o usuário do banco de "
                             "dados não tem permissão de alterar tabelas (ALTER)"));
    EXPECT_EQ(estrutura(), antes);
    EXPECT_FALSE(semAlter.inTransaction());
}

// An office that keeps a transaction open on the table (a form left in
// edit mode) holds its metadata lock; meanwhile an ALTER waiting for it would
// hold up every other statement on the table. The change waits a moment,
// is left for the next run, and nobody waits long.
TEST_F(SchemaUpgradeTest, ATableInUseIsLeftForTheNextRun) {
    auto escritorio = database->openConnection();
    escritorio->begin();
    escritorio->query(QStringLiteral("SELECT * FROM tbprod"));
    const QString antes = estrutura();
    const qint64 esperaDaSessao =
        conn().query(QStringLiteral("SELECT @@SESSION.lock_wait_timeout")).integer(0, 0);

    SchemaUpgradeOptions opcoes;
    opcoes.lockWaitSeconds = 1;
    QElapsedTimer t;
    t.start();
    const SchemaUpgradeReport r = upgradeSchema(conn(), kNecessario, opcoes);
    EXPECT_LT(t.elapsed(), 5000);
    ASSERT_EQ(r.warnings.size(), 2);
    EXPECT_TRUE(r.warnings[0].endsWith(
        QStringLiteral("a tabela está em uso por outra sessão; fica para a próxima vez")))
        << r.warnings[0].toStdString();
    EXPECT_EQ(estrutura(), antes);
    EXPECT_EQ(conn().query(QStringLiteral("SELECT @@SESSION.lock_wait_timeout")).integer(0, 0),
              esperaDaSessao)
        << "the session's own wait is put back";

    escritorio->commit();
    EXPECT_EQ(upgradeSchema(conn(), kNecessario, opcoes).added.size(), 2);
}

// A server whose sessions refuse zero dates and want full GROUP BYs, as
// MySQL 5.7 ships: the zero date default of the table does not stop the change.
TEST_F(SchemaUpgradeTest, AMySql57SqlModeDoesNotStopIt) {
    conn().execute(QStringLiteral(
        "SET SESSION sql_mode = 'ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,NO_ZERO_IN_DATE,NO_ZERO_DATE,"
        "ERROR_FOR_DIVISION_BY_ZERO,NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION'"));
    const QString modo = conn().query(QStringLiteral("SELECT @@SESSION.sql_mode")).text(0, 0);
    const SchemaUpgradeReport r = upgradeSchema(conn(), kNecessario);
    EXPECT_EQ(r.warnings, QStringList());
    EXPECT_EQ(r.added.size(), 2);
    EXPECT_EQ(conn().query(QStringLiteral("SELECT @@SESSION.sql_mode")).text(0, 0), modo) << "put back";
}

} // namespace
