// Two offices (or an office and a scheduled batch run) storing at the same
// moment: each line is stored once, whichever commits first, and the other
// says what it found stored; a storing that waits too long says so and
// stores nothing; companies do not wait for each other.

#include "collection/ImportaColeta.h"
#include "collection/TransfereButton.h"
#include "data/VezDeGravar.h"
#include "labour/IntegraColaboradores.h"

#include "ColetaFixture.h"

#include <QThread>

#include <future>

using namespace drav;
using namespace drav::test;

namespace {

// What a storing reports, whatever its kind.
struct Relato {
    // Rows written now: productions plus certificates. Punches are not counted.
    int gravadas = 0;
    // Rows found already stored and so not written again.
    int jaGravadas = 0;
    QString erro;
};

// Certificates are added to productions so that a collection and an import report alike.
Relato relato(const coleta::ResultadoColeta &r) {
    return {r.resumo.producoesGravadas + r.resumo.atestadosGravados, r.resumo.jaGravados, r.resumo.erro};
}
Relato relato(const importa::ResultadoImportacao &r) {
    return {r.resumo.gravadas, r.resumo.jaGravadas, r.resumo.erro};
}
// The storings that throw.
template <class F> Relato relatoDe(F grava) {
    // These storings return only a count and signal failure by throwing db::DbError. The message
    // becomes erro, and nothing is reported as already stored.
    try {
        return {grava(), 0, {}};
    } catch (const db::DbError &e) {
        return {0, 0, e.message()};
    }
}

// A field day: JOSE and MARIA on orders 12 and 44, a certificate of JOSE, a punch.
const QStringList kColeta{
    linhaColetada("20240506060000", '3', "00012"), linhaColetada("20240506060510", 'F', "A1B2C"),
    linhaColetada("20240506060512", '4', "00005"), linhaColetada("20240506060600", 'F', "C0FFE"),
    linhaColetada("20240506060605", '4', "00007"), linhaColetada("20240506060700", '3', "00000"),
    linhaColetada("20240506060710", 'F', "A1B2C"), linhaColetada("20240506060711", '4', "00105"),
    linhaColetada("20240506060800", 'F', "C0FFE"),
};
// JOSE's 06/05 06:05:12 line on order 12 with quantity 5 is the same production that kColeta
// makes. MARIA's two lines differ in date.
const QStringList kProdutividade{
    linhaProdutividade("20240506", "06:05:12", "A1B2C", 12, 5),
    linhaProdutividade("20240506", "07:00:00", "C0FFE", 44, 3),
    linhaProdutividade("20240507", "07:00:00", "C0FFE", 44, 4),
};
// The certificate date is written ddMMyyyy: 03/05/2024 and 04/05/2024.
const QStringList kAtestados{
    linhaAtestado("202405060730", "03052024", "A1B2C"),
    linhaAtestado("202405060731", "04052024", "C0FFE"),
};

class ConcorrenciaTest : public ColetaTest {
protected:
    void SetUp() override {
        ColetaTest::SetUp();
        if (IsSkipped())
            return;
        // A second connection to the same main database plays the other office.
        segunda = database->openConnection();
    }
    void TearDown() override {
        segunda.reset();
        ColetaTest::TearDown();
    }

    struct Gravacao {
        const char *nome;
        std::function<Relato(ConcorrenciaTest &, db::Connection &)> grava;
        int linhas; // rows a storing of the file writes
    };
    // Each storing writes to the fixture's databases with the fixture's options: company 1,
    // harvest 2024.
    static std::vector<Gravacao> gravacoes() {
        return {
            {"coleta",
             [](ConcorrenciaTest &t, db::Connection &c) {
                 return relato(coleta::gravaColeta(c, kColeta, t.opcoes));
             },
             3},
            {"produtividade",
             [](ConcorrenciaTest &t, db::Connection &c) {
                 return relato(importa::importaProdutividade(c, kProdutividade, t.opcoes));
             },
             3},
            {"atestados",
             [](ConcorrenciaTest &t, db::Connection &c) {
                 return relato(importa::importaAtestados(c, kAtestados, t.opcoes));
             },
             2},
        };
    }
    // Productions and certificates together, the same rows Relato::gravadas counts.
    qint64 linhasGravadas() {
        return conta(
            QStringLiteral("select (select count(*) from tbproducao) + (select count(*) from tbatestado)"));
    }
    void limpa() {
        conn().execute(QStringLiteral("delete from tbproducao"));
        conn().execute(QStringLiteral("delete from tbatestado"));
        ponto->connection().execute(QStringLiteral("delete from capt"));
        ponto->connection().execute(QStringLiteral("delete from captobs"));
    }

    std::unique_ptr<db::Connection> segunda; // the other office
};

// The first storing holds its transaction (its rows written, not committed)
// when the second starts; the second waits, and then finds every line.
TEST_F(ConcorrenciaTest, TwoStoringsOfTheSameFileAtOnceStoreEachLineOnce) {
    for (const Gravacao &g : gravacoes()) {
        SCOPED_TRACE(g.nome);
        limpa();
        const qint64 idSegunda = connectionId(*segunda);
        std::future<Relato> outra;
        // The hook runs just before principal's first insert into a tb… table. It starts the same
        // storing on segunda in another thread and holds principal there until the server shows
        // segunda in a lock wait. So the second storing is waiting while the first has begun
        // writing and has not committed.
        onceBeforeStatement(*principal, QStringLiteral("INSERT INTO `tb"), [&] {
            outra = std::async(std::launch::async, [&] { return g.grava(*this, *segunda); });
            EXPECT_TRUE(waitForLockWait(conn(), idSegunda))
                << "the second storing did not wait for the first";
        });
        const Relato primeira = g.grava(*this, *principal);
        // The observer is removed so that later statements on principal do not trigger it again.
        principal->setStatementObserver({});
        // The future is valid only if the hook ran, that is, if the first storing reached an
        // insert.
        ASSERT_TRUE(outra.valid());
        const Relato depois = outra.get();

        EXPECT_EQ(primeira.erro, QString());
        EXPECT_EQ(depois.erro, QString());
        EXPECT_EQ(linhasGravadas(), g.linhas);
        EXPECT_EQ(primeira.gravadas, g.linhas);
        EXPECT_EQ(depois.gravadas, 0);
        EXPECT_EQ(depois.jaGravadas, g.linhas) << "the second says what it found stored";
        EXPECT_FALSE(serverInTransaction(*principal));
        EXPECT_FALSE(serverInTransaction(*segunda));
    }
    // limpa clears captobs each round, so this counts the last round, the two certificates of
    // kAtestados: two remarks, not doubled by the second storing.
    EXPECT_EQ(contaPonto("select count(*) from captobs"), 2) << "one remark per certificate";
}

// The punches of two collections at once: each reads `capt` only after
// the other committed its punches. A third holds the punches' turn until
// both wait for it.
TEST_F(ConcorrenciaTest, TwoCollectionsAtOnceStoreEachPunchOnce) {
    auto vizinho = database->openConnection();
    // The neighbour takes every company's turn inside a transaction it keeps open. Both
    // collections queue behind it and then behind each other.
    ds::TransactionGuard segura(*vizinho);
    ds::serialize(*vizinho, data::vezDeTodasAsEmpresas());
    const qint64 idPrincipal = connectionId(*principal), idSegunda = connectionId(*segunda);
    auto uma =
        std::async(std::launch::async, [&] { return coleta::gravaColeta(*principal, kColeta, opcoes); });
    auto outra =
        std::async(std::launch::async, [&] { return coleta::gravaColeta(*segunda, kColeta, opcoes); });
    // Both sessions must be in a lock wait before the turn is released, so that they really run
    // one after the other.
    EXPECT_TRUE(waitForLockWait(conn(), idPrincipal) && waitForLockWait(conn(), idSegunda));
    segura.rollback();
    const coleta::ResultadoColeta r1 = uma.get(), r2 = outra.get();

    ASSERT_EQ(r1.resumo.erro, QString());
    ASSERT_EQ(r2.resumo.erro, QString());
    // Each collection reads capt only after the other has committed, so C0FFE's 06:08 punch is
    // written by one of them and found by the other.
    EXPECT_EQ(contaPonto("select count(*) from capt"), 1);
    EXPECT_EQ(r1.resumo.pontosGravados + r2.resumo.pontosGravados, 1);
    EXPECT_EQ(r1.resumo.pontosJaGravados + r2.resumo.pontosJaGravados, 1);
    EXPECT_EQ(linhasGravadas(), 3);
}

// Another office holds the company's turn longer than the server's lock
// wait: every storing of the company says so once and stores nothing.
TEST_F(ConcorrenciaTest, AStoringThatWaitsTooLongSaysSoAndStoresNothing) {
    // This existing production of JOSE gives the transfer a row to move. The snapshot below would
    // show a change in its worker.
    conn().executeScript(QStringLiteral(
        "INSERT INTO tbproducao (idproducao, idempresa, idordem, idcolaborador, qtdunit, data, status, hora, "
        "idempresacolaborador, idsafra) VALUES (1, 1, 12, 10, 5, '2024-05-02', 'A', '07:00:00', 1, 2024);"));
    const std::vector<Gravacao> outras{
        {"transferência",
         [](ConcorrenciaTest &, db::Connection &c) {
             return relatoDe([&] { return transfere::transfere(c, {1}, 11, 1); });
         },
         0},
        {"integração",
         [](ConcorrenciaTest &, db::Connection &c) {
             return relatoDe([&] {
                 return labour::gravaColaboradores(c, 1,
                                                   {{99, QStringLiteral("NOVO"), QStringLiteral("99999")}})
                     .incluidos;
             });
         },
         0},
    };
    // The snapshot holds productions, certificates, workers and the productions' worker ids, so
    // any stored, moved or added row would show.
    const QString antes = conn()
                              .query(QStringLiteral("select concat((select count(*) from tbproducao), '/', "
                                                    "(select count(*) from tbatestado), '/', "
                                                    "(select count(*) from tbcolaborador), '/', (select "
                                                    "group_concat(idcolaborador) from tbproducao))"))
                              .text(0, 0);
    auto vizinho = database->openConnection();
    ds::TransactionGuard segura(*vizinho);
    ds::serialize(*vizinho, data::vezDaEmpresa(1));
    // With a one-second lock wait, each storing gives up quickly while the neighbour holds company
    // 1's turn.
    principal->execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));

    std::vector<Gravacao> todas = gravacoes();
    todas.insert(todas.end(), outras.begin(), outras.end());
    for (const Gravacao &g : todas) {
        SCOPED_TRACE(g.nome);
        const Relato r = g.grava(*this, *principal);
        EXPECT_TRUE(r.erro.startsWith(QStringLiteral("Outra gravação da empresa 1 está em andamento")))
            << r.erro.toStdString();
        EXPECT_EQ(r.gravadas, 0);
        EXPECT_FALSE(serverInTransaction(*principal));
    }
    segura.rollback();
    EXPECT_EQ(conn()
                  .query(QStringLiteral("select concat((select count(*) from tbproducao), '/', (select "
                                        "count(*) from tbatestado), '/', "
                                        "(select count(*) from tbcolaborador), '/', (select "
                                        "group_concat(idcolaborador) from tbproducao))"))
                  .text(0, 0),
              antes);
    EXPECT_EQ(contaPonto("select count(*) from capt") + contaPonto("select count(*) from captobs"), 0);
}

// The neighbour holds company 7's turn, and company 1's storings must not wait for it, even with a
// one-second lock wait.
TEST_F(ConcorrenciaTest, StoringsOfAnotherCompanyDoNotWait) {
    auto vizinho = database->openConnection();
    ds::TransactionGuard segura(*vizinho);
    ds::serialize(*vizinho, data::vezDaEmpresa(7));
    principal->execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    for (const Gravacao &g : gravacoes()) {
        SCOPED_TRACE(g.nome);
        EXPECT_EQ(g.grava(*this, *principal).erro, QString());
    }
    EXPECT_EQ(linhasGravadas(), 3 + 3 + 2 - 1) << "the collection's JOSE on order 12 is the import's too";
}

// Killed while it holds the company's turn, half its rows sent: nothing of
// it stays, and the next storing goes straight through.
TEST_F(ConcorrenciaTest, AStoringKilledWhileHoldingTheTurnLeavesNothingAndNoTurnBehind) {
    // One row per command makes the second production its own INSERT, so the kill lands after
    // exactly one row has been sent.
    opcoes.linhasPorComando = 1;
    const qint64 id = connectionId(*principal);
    int insercoes = 0;
    principal->setStatementObserver([&](const QString &sql) {
        if (!sql.startsWith(QStringLiteral("INSERT INTO `tbproducao`")) || ++insercoes != 2)
            return;
        // The kill is sent from the fixture's other connection. The short sleep lets the server
        // end the session before the insert goes out.
        conn().execute(QStringLiteral("KILL :id"), {{QStringLiteral("id"), id}});
        QThread::msleep(100);
    });
    const coleta::ResultadoColeta morta = coleta::gravaColeta(*principal, kColeta, opcoes);
    principal->setStatementObserver({});
    EXPECT_FALSE(morta.resumo.principalGravado);
    EXPECT_NE(morta.resumo.erro, QString());
    EXPECT_EQ(linhasGravadas(), 0);

    // The same file is stored again from segunda, with a one-second limit on lock waits. If the
    // killed session had left company 1's turn held, this storing would fail instead of writing
    // all three rows.
    segunda->execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    const coleta::ResultadoColeta terceira = coleta::gravaColeta(*segunda, kColeta, opcoes);
    EXPECT_EQ(terceira.resumo.erro, QString());
    EXPECT_EQ(linhasGravadas(), 3);
}

} // namespace
