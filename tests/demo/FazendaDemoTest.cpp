// The demo farm: the size asked for, rows that hang together, and the same
// farm for the same seed.

#include "FazendaDemo.h"

#include "collection/ColetaTerminal.h"
#include "data/sql/SqlScripts.h"

#include "ContasDeTeste.h"
#include "TestDatabase.h"
#include "TimeAttendanceTestDatabase.h"

using namespace drav;
using namespace drav::test;

namespace {

// Tests the demo farm generator against the schema script. The fixture's SetUp runs that script on
// the test connection, unless DbTest reports the test as skipped. Each test then calls geraFazenda
// with an Escala and checks the rows through the conta helper. One test builds a second
// TestDatabase to compare aggregates for equal seeds. Others pass the generated workers to the
// collector storage and the time-attendance employee generator, and check the demo users against
// their server accounts.
class FazendaDemoTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        // Every generator call writes into tables this script defines, so the script runs before
        // any test body.
        conn().executeScript(data::schemaScript());
    }
    // Reads row 0, column 0 as an integer, so the SQL must be a single-value query such as
    // count(*).
    qint64 conta(const QString &sql) { return conn().query(sql).integer(0, 0); }
};

TEST_F(FazendaDemoTest, WritesTheProductionAskedForOnRowsThatExist) {
    const demo::Escala escala{.producao = 5000, .colaboradores = 90};
    const demo::Resumo r = demo::geraFazenda(conn(), escala);

    EXPECT_EQ(r.producoes, 5000);
    EXPECT_EQ(conta("select count(*) from tbproducao"), 5000);
    // The summary's certificate count must match the table, and the next check requires at least
    // one.
    EXPECT_EQ(conta("select count(*) from tbatestado"), r.atestados);
    EXPECT_GT(r.atestados, 0);
    EXPECT_GT(conta("select count(*) from tblancamento"), 0);
    // Every production on an order of its company and harvest, by a worker of that company.
    EXPECT_EQ(conta("select count(*) from tbproducao p left join tbordem o on o.idordem = p.idordem and "
                    "o.idempresa = p.idempresa and o.idsafra = p.idsafra where o.idordem is null"),
              0);
    EXPECT_EQ(conta("select count(*) from tbproducao p left join tbcolaborador c on c.idcolaborador = "
                    "p.idcolaborador and c.idempresa = p.idempresacolaborador where c.idcolaborador is null"),
              0);
    // As in the joins above, a left join leaves a null key where no parent exists, so zero means
    // each worker's team is in the worker's own company.
    EXPECT_EQ(conta("select count(*) from tbcolaborador c left join tbturma t on t.idturma = c.idturma and "
                    "t.idempresa = c.idempresa where t.idturma is null"),
              0);
    // Equal counts mean no two workers share a memoria value.
    EXPECT_EQ(conta("select count(distinct memoria) from tbcolaborador"),
              conta("select count(*) from tbcolaborador"));
    EXPECT_GT(conta("select count(*) from tbproducao where status = 'F'"), 0);
    // Both statuses occur, with more 'A' rows than 'F' rows.
    EXPECT_GT(conta("select count(*) from tbproducao where status = 'A'"),
              conta("select count(*) from tbproducao where status = 'F'"));
    // MySQL's dayofweek returns 1 for Sunday.
    EXPECT_EQ(conta("select count(*) from tbproducao where dayofweek(data) = 1"), 0) << "no work on Sundays";
    // The generator must not leave a transaction open on the connection.
    EXPECT_FALSE(serverInTransaction(conn()));
}

TEST_F(FazendaDemoTest, TheSameSeedGivesTheSameFarm) {
    const demo::Escala escala{.producao = 800, .colaboradores = 40, .semente = 7};
    demo::geraFazenda(conn(), escala);
    // Count, total qtdunit and latest hora are joined into one string, so a single comparison
    // covers all three aggregates.
    const QString soma =
        QStringLiteral("select concat(count(*), '/', sum(qtdunit), '/', max(hora)) from tbproducao");
    const QString primeira = conn().query(soma).text(0, 0);

    // A separate database with its own fresh schema, so equal output cannot come from rows already
    // written by the first run.
    TestDatabase outra;
    outra.connection().executeScript(data::schemaScript());
    demo::geraFazenda(outra.connection(), escala);
    EXPECT_EQ(outra.connection().query(soma).text(0, 0), primeira);
}

TEST_F(FazendaDemoTest, TheCollectorsDayStoresAsTheDemoWorkersProduction) {
    const demo::Escala escala{.producao = 100, .colaboradores = 40};
    demo::geraFazenda(conn(), escala);
    TimeAttendanceTestDatabase ponto(data::TimeAttendanceDatabase::Collector);
    coleta::OpcoesColeta opcoes;
    opcoes.empresa = 1;
    opcoes.safra = escala.safra;
    opcoes.ponto = ponto.params();
    const QDate dia(escala.safra, 10, 2);
    // diaDoColetor builds the collector's day from the same Escala, so its workers are those
    // geraFazenda wrote.
    const coleta::ResultadoColeta r = coleta::gravaColeta(conn(), demo::diaDoColetor(escala, dia), opcoes);

    ASSERT_EQ(r.resumo.erro, QString());
    EXPECT_EQ(r.resumo.naoCadastrados, 0);
    // Stored rows plus rows already stored must reach 30, and capt in the time-attendance database
    // must also hold 30.
    EXPECT_EQ(r.resumo.producoesGravadas + r.resumo.jaGravados, 30);
    EXPECT_EQ(ponto.connection().query(QStringLiteral("select count(*) from capt")).integer(0, 0), 30);
}

TEST_F(FazendaDemoTest, TheTimeAttendanceEmployeesMatchTheWorkers) {
    const demo::Escala escala{.producao = 10, .colaboradores = 25};
    demo::geraFazenda(conn(), escala);
    TimeAttendanceTestDatabase empresa(data::TimeAttendanceDatabase::Company);
    demo::geraFuncionariosPonto(empresa.connection(), escala);
    // Both results are sorted by id, so row i pairs an employee with a worker: des_docto cast to a
    // number must equal idcolaborador, and memoria must match.
    const db::Result a = empresa.connection().query(
        QStringLiteral("select cast(des_docto as unsigned), memoria from arquivo order by 1"));
    const db::Result c = conn().query(
        QStringLiteral("select idcolaborador, memoria from tbcolaborador where idempresa = 1 order by 1"));
    ASSERT_EQ(a.rowCount(), 25);
    ASSERT_EQ(c.rowCount(), 25);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(a.integer(i, 0), c.integer(i, 0));
        EXPECT_EQ(a.text(i, 1), c.text(i, 1));
    }
}

// The demo's users log in with what the login dialog sends, and each has
// its account on the server; a second run adds nobody.
TEST_F(FazendaDemoTest, AddsUsersWithTheirServerAccounts) {
    ContasDeTeste contas;
    for (const char *login : {"GERENTE", "APONTADOR", "ESCRITORIO"})
        contas.registra(QLatin1String(login));
    // geraUsuarios returns the logins it added, in the order the test expects.
    const QStringList incluidos = demo::geraUsuarios(database->params());

    EXPECT_EQ(incluidos, (QStringList{"GERENTE", "APONTADOR", "ESCRITORIO"}));
    for (const QString &login : incluidos) {
        const QString senha = conn()
                                  .query(QStringLiteral("SELECT senha FROM tbusuario WHERE idusuario = :l"),
                                         {{QStringLiteral("l"), login}})
                                  .text(0, 0);
        // The stored password must be uppercase and at most 10 characters long.
        EXPECT_EQ(senha, senha.toUpper());
        EXPECT_LE(senha.size(), 10);
        // Each login needs a server account for the hosts "%" and "localhost".
        EXPECT_EQ(contas.hosts(login), (QStringList{"%", "localhost"}));
        db::ConnectParams p = database->params();
        p.user = login;
        p.password = senha;
        db::Connection entra;
        // Connecting with the stored password proves that the account and the table row agree.
        EXPECT_NO_THROW(entra.connect(p)) << login.toStdString();
    }
    // A second run returns an empty list, and the table keeps four rows: the three added plus one
    // that was already there.
    EXPECT_EQ(demo::geraUsuarios(database->params()), QStringList());
    EXPECT_EQ(conta("select count(*) from tbusuario"), 4);
}

} // namespace
