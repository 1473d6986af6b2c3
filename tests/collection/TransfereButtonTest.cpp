// Moving productions between workers against a real database.

#include "collection/TransfereButton.h"

#include "ColetaFixture.h"

using namespace drav;
using namespace drav::test;

namespace {

class TransfereTest : public ColetaTest {
protected:
    // The transfers run on *principal, while the checks and the KILL go through conn(), a second
    // session.
    void SetUp() override {
        ColetaTest::SetUp();
        if (IsSkipped())
            return;
        // JOSE (10) of company 1: three rows in May 2024, one in June, one of
        // harvest 2023; ANA (70) of company 7: one row ordered by company 1.
        conn().executeScript(QStringLiteral("INSERT INTO tbproducao (idproducao, idempresa, idordem, "
                                            "idcolaborador, qtdunit, data, status, hora, "
                                            "idempresacolaborador, idsafra) VALUES "
                                            "(1, 1, 12, 10, 5, '2024-05-02', 'A', '07:00:00', 1, 2024),"
                                            "(2, 1, 12, 10, 6, '2024-05-03', 'A', '07:00:00', 1, 2024),"
                                            "(3, 1, 44, 10, 7, '2024-05-31', 'A', '07:00:00', 1, 2024),"
                                            "(4, 1, 12, 10, 8, '2024-06-01', 'A', '07:00:00', 1, 2024),"
                                            "(5, 1, 12, 10, 9, '2024-05-03', 'A', '07:00:00', 1, 2023),"
                                            "(6, 1, 12, 70, 4, '2024-05-03', 'A', '07:00:00', 7, 2024);"));
    }
    // Ids in the list's order, for comparing against expected vectors.
    std::vector<qint64> ids(const std::vector<transfere::Producao> &lista) {
        std::vector<qint64> v;
        for (const transfere::Producao &p : lista)
            v.push_back(p.idproducao);
        return v;
    }
    // "idproducao:idcolaborador/idempresacolaborador" of every row.
    QStringList donos() {
        // One "id:worker/company" string per row in id order, so a single comparison checks every
        // owner.
        const db::Result r = conn().query(QStringLiteral(
            "select idproducao, idcolaborador, idempresacolaborador from tbproducao order by idproducao"));
        QStringList v;
        for (int i = 0; i < r.rowCount(); ++i)
            v << QStringLiteral("%1:%2/%3").arg(r.integer(i, 0)).arg(r.integer(i, 1)).arg(r.integer(i, 2));
        return v;
    }
    // This matches the seeded rows exactly. Tests that must change nothing compare against it.
    const QStringList kAntes{"1:10/1", "2:10/1", "3:10/1", "4:10/1", "5:10/1", "6:70/7"};
};

} // namespace

TEST(CodigoEmpresa, OnlyAWholeNumberIsACompanyCode) {
    struct Caso {
        const char *texto;
        std::optional<int> codigo;
    };
    // Blank, signed, exponent and extra-text inputs give no code, while " 12 " is trimmed to 12.
    // 99999999999 is past the int limit of 2147483647 and is rejected too.
    const std::vector<Caso> casos{
        {"7", 7},
        {" 12 ", 12},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-1", std::nullopt},
        {"1 or 1=1", std::nullopt},
        {"1e3", std::nullopt},
        {"99999999999", std::nullopt},
        {"7;drop table tbproducao", std::nullopt},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(transfere::codigoEmpresa(QString::fromUtf8(c.texto)), c.codigo) << c.texto;
}

TEST_F(TransfereTest, ListHoldsTheWorkersRowsOfTheHarvestWithinBothEnds) {
    // Both ends are included: row 1 (2 May) and row 3 (31 May) are in. Rows 4 (June), 5 (harvest
    // 2023) and 6 (worker 70) are out. Each row carries the worker's name and memory code.
    const std::vector<transfere::Producao> lista =
        transfere::producoes(*principal, 10, 1, 2024, QDate(2024, 5, 2), QDate(2024, 5, 31));
    EXPECT_EQ(ids(lista), (std::vector<qint64>{1, 2, 3}));
    ASSERT_FALSE(lista.empty());
    EXPECT_EQ(lista[0].nome, QStringLiteral("JOSE"));
    EXPECT_EQ(lista[0].memoria, QStringLiteral("A1B2C"));
    EXPECT_EQ(lista[0].data, QDate(2024, 5, 2));
}

TEST_F(TransfereTest, MovesTheListedRowsToTheDestinationOfTheCurrentCompanyOnly) {
    const auto lista = transfere::producoes(*principal, 10, 1, 2024, QDate(2024, 5, 2), QDate(2024, 5, 31));
    // The return value is the number of rows moved, here 3. Rows 4 to 6 keep their owners, the
    // same rows list under worker 11, and no transaction is left open.
    EXPECT_EQ(transfere::transfere(*principal, ids(lista), 11, 1), 3);

    EXPECT_EQ(donos(), QStringList({"1:11/1", "2:11/1", "3:11/1", "4:10/1", "5:10/1", "6:70/7"}));
    EXPECT_EQ(ids(transfere::producoes(*principal, 11, 1, 2024, QDate(2024, 5, 2), QDate(2024, 5, 31))),
              (std::vector<qint64>{1, 2, 3}));
    EXPECT_FALSE(serverInTransaction(*principal));
}

TEST_F(TransfereTest, NothingToMoveChangesNothingAndSucceeds) {
    // A July range lists nothing. An empty id list then returns 0 and changes no row.
    const auto lista = transfere::producoes(*principal, 10, 1, 2024, QDate(2024, 7, 1), QDate(2024, 7, 31));
    EXPECT_TRUE(lista.empty());
    EXPECT_EQ(transfere::transfere(*principal, ids(lista), 11, 1), 0);
    EXPECT_EQ(donos(), kAntes);
}

// The origin worker of company 7 keeps its id; the moved row takes the
// current company.
TEST_F(TransfereTest, RowsOfAnotherCompanysWorkerTakeTheCurrentCompany) {
    // The list for worker 70 of company 7 holds only row 6. Moving it to worker 10 also sets its
    // worker company to 1.
    const auto lista = transfere::producoes(*principal, 70, 7, 2024, QDate(2024, 5, 1), QDate(2024, 5, 31));
    ASSERT_EQ(ids(lista), std::vector<qint64>{6});
    EXPECT_EQ(lista[0].nome, QStringLiteral("ANA"));
    transfere::transfere(*principal, ids(lista), 10, 1);
    EXPECT_EQ(donos().last(), QStringLiteral("6:10/1"));
}

// Before, the rows moved before the error were committed.
TEST_F(TransfereTest, DatabaseErrorInTheMiddleMovesNothing) {
    // The trigger refuses any update of row 3. The callback has run twice before that refusal
    // throws, yet rows 1 and 2 still belong to worker 10, so the move is undone as a whole.
    conn().execute(QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE ON tbproducao FOR EACH ROW "
                                  "IF OLD.idproducao = 3 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                                  "'linha recusada'; END IF"));
    int comandos = 0;
    EXPECT_THROW(transfere::transfere(
                     *principal, {1, 2, 3}, 11, 1, [&](int) { ++comandos; }, 1),
                 db::DbError);
    EXPECT_EQ(comandos, 2);
    EXPECT_EQ(donos(), kAntes);
    EXPECT_FALSE(serverInTransaction(*principal));
}

TEST_F(TransfereTest, KilledConnectionInTheMiddleMovesNothing) {
    // The callback kills principal's session from conn() once one row is done. A DbError follows
    // and no row keeps the change.
    const qint64 sessao = principal->query(QStringLiteral("select connection_id()")).integer(0, 0);
    EXPECT_THROW(transfere::transfere(
                     *principal, {1, 2, 3}, 11, 1,
                     [&](int feitos) {
                         if (feitos == 1)
                             conn().execute(QStringLiteral("KILL %1").arg(sessao));
                     },
                     1),
                 db::DbError);
    EXPECT_EQ(donos(), kAntes);
    EXPECT_FALSE(serverInTransaction(*principal));
}
