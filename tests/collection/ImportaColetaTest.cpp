// Importing the field-collection product's files: the two parsers alone, and
// the storing against a real database and a "dravolta" database of the
// test's own.

#include "collection/ImportaColeta.h"

#include "ColetaFixture.h"

using namespace drav;
using namespace drav::test;

namespace {

// Fixture for the import functions. It builds on ColetaTest's seeded database and adds a separate
// time-attendance database for the certificate remarks. It routes both imports through the shared
// `opcoes`, so a test can change the options first: the remark connection, rows per statement and
// the progress callback.
class ImportaTest : public ColetaTest {
protected:
    void SetUp() override {
        ColetaTest::SetUp();
        if (IsSkipped())
            return;
        // The time-attendance database is made anew for each test, and its connection parameters
        // go into `opcoes.ponto`. The certificate import writes its remarks there, and a test can
        // point `ponto` at a missing database to make that step fail.
        dravolta = std::make_unique<TimeAttendanceTestDatabase>(data::TimeAttendanceDatabase::Import);
        opcoes.ponto = dravolta->params();
        // Company 1's worker 70 (company 7's ANA has that id too).
        conn().execute(QStringLiteral("INSERT INTO tbcolaborador (idcolaborador, nome, idempresa, idturma, "
                                      "memoria, demitido) VALUES (70, 'ANTONIO', 1, 0, 'AAAAA', 'S')"));
    }
    void TearDown() override {
        // The remark database is released before the base fixture tears down, in the reverse order
        // of SetUp.
        dravolta.reset();
        ColetaTest::TearDown();
    }
    importa::ResultadoImportacao produtividade(const QStringList &linhas) {
        return importa::importaProdutividade(*principal, linhas, opcoes);
    }
    importa::ResultadoImportacao atestados(const QStringList &linhas) {
        return importa::importaAtestados(*principal, linhas, opcoes);
    }
    // Runs a single-integer query on the remark database and returns its first cell, e.g. a row
    // count of captobs.
    qint64 contaDravolta(const QString &sql) { return dravolta->connection().query(sql).integer(0, 0); }
    // The program's connection is killed at the `chamada`-th progress call,
    // with two rows a statement so that some were sent already.
    void derrubaNaChamada(int chamada) {
        // The session id of the program's connection `principal` is read first, so that the KILL
        // issued later on the test's own `conn()` ends exactly that session.
        const qint64 sessao = principal->query(QStringLiteral("select connection_id()")).integer(0, 0);
        opcoes.linhasPorComando = 2;
        // The callback counts its own calls in the captured `chamadas`, and `mutable` lets that
        // count grow across calls. E.g. `derrubaNaChamada(15)` on ten lines fires at the fifth
        // planned row, when earlier two-row statements may already have run.
        opcoes.progresso = [this, sessao, chamada, chamadas = 0](int, int) mutable {
            if (++chamadas == chamada)
                conn().execute(QStringLiteral("KILL %1").arg(sessao));
        };
    }
    void semTransacaoAberta() {
        // Both the server's view and the client object's flag are checked, so a transaction left
        // open on either side after a failure or kill is caught.
        EXPECT_FALSE(serverInTransaction(*principal));
        EXPECT_FALSE(principal->inTransaction());
    }

    std::unique_ptr<TimeAttendanceTestDatabase> dravolta;
};

// Two well-formed productivity lines from the fixture helper. The memo expectations below show
// that A1B2C stands for JOSE and C0FFE for MARIA, on orders 12 and 44 with quantities 5 and 3.
const QString kJose = linhaProdutividade("20240506", "06:05:12", "A1B2C", 12, 5);
const QString kMaria = linhaProdutividade("20240506", "07:00:00", "C0FFE", 44, 3);

} // namespace

// Each fixed-width field is read at its position: the date becomes a QDate, the time stays text,
// and order and quantity become integers.
TEST(LinhaProdutividade, ReadsEveryFieldAtItsPosition) {
    const importa::Lida<importa::LinhaProdutividade> l = importa::leLinhaProdutividade(kJose);
    ASSERT_TRUE(l.valor) << l.motivo.toStdString();
    EXPECT_EQ(l.valor->data, QDate(2024, 5, 6));
    EXPECT_EQ(l.valor->hora, QStringLiteral("06:05:12"));
    EXPECT_EQ(l.valor->memoria, QStringLiteral("A1B2C"));
    EXPECT_EQ(l.valor->idordem, 12);
    EXPECT_EQ(l.valor->qtdunit, 5);
}

// Each case spoils one field and expects the refusal reason to start with that field's name, since
// the file-level error messages are built from these reasons.
TEST(LinhaProdutividade, RefusesWhatIsNoDateOrInteger) {
    struct Caso {
        QString linha;
        const char *motivo;
    };
    // `ordemLetra` puts a letter into the order field and `qtdDecimal` a comma into the quantity
    // field. `curta` cuts the line before the quantity; the test expects it to be reported as a
    // bad quantity, not read past the end.
    QString ordemLetra = kJose, qtdDecimal = kJose, curta = kJose.left(42);
    ordemLetra[35] = u'X';
    qtdDecimal.replace(50, 1, QStringLiteral(","));
    // "20240231" is a well-formed but impossible date (February 31), and its reason quotes the
    // date. A space inside the date and the one-character line "x" both fail at the date, the
    // first field read.
    const std::vector<Caso> casos{
        {linhaProdutividade("20240231", "06:05:12", "A1B2C", 12, 5), "a data \"20240231\""},
        {linhaProdutividade("2024 506", "06:05:12", "A1B2C", 12, 5), "a data"},
        {ordemLetra, "a ordem"},
        {qtdDecimal, "a quantidade"},
        {curta, "a quantidade"},
        {QStringLiteral("x"), "a data"},
    };
    for (const Caso &c : casos) {
        const importa::Lida<importa::LinhaProdutividade> l = importa::leLinhaProdutividade(c.linha);
        EXPECT_FALSE(l.valor) << c.linha.toStdString();
        EXPECT_TRUE(l.motivo.startsWith(QString::fromUtf8(c.motivo))) << l.motivo.toStdString();
    }
}

// A certificate line carries the reading's date and time as yyyyMMddhhmm, then the certificate
// date as ddMMyyyy, then the button. `hora` keeps only hh:mm, so "0730" becomes "07:30".
TEST(LinhaAtestado, ReadsDatesTimeAndButtonAndRefusesImpossibleDates) {
    const importa::Lida<importa::LinhaAtestado> l =
        importa::leLinhaAtestado(linhaAtestado("202405060730", "03052024", "A1B2C"));
    ASSERT_TRUE(l.valor) << l.motivo.toStdString();
    EXPECT_EQ(l.valor->data, QDate(2024, 5, 6));
    EXPECT_EQ(l.valor->hora, QStringLiteral("07:30"));
    EXPECT_EQ(l.valor->dataatestado, QDate(2024, 5, 3));
    EXPECT_EQ(l.valor->memoria, QStringLiteral("A1B2C"));

    // These are refused: February 31, day zero, and a letter in the year of the certificate date.
    for (const char *ruim : {"31022024", "00052024", "0305202X"})
        EXPECT_FALSE(importa::leLinhaAtestado(linhaAtestado("202405060730", ruim, "A1B2C")).valor) << ruim;
    // "2561" gives hour 25 and minute 61, so a bad reading time is refused as well as a bad
    // certificate date.
    EXPECT_FALSE(importa::leLinhaAtestado(linhaAtestado("202405062561", "03052024", "A1B2C")).valor);
    // `memoriaDoAtestado` still takes the button out of a line that the full parser refuses for
    // its date.
    EXPECT_EQ(importa::memoriaDoAtestado(linhaAtestado("202405060730", "31022024", "A1B2C")),
              QStringLiteral("A1B2C"));
}

// The remark connection keeps host, port, user and password of the main connection and only swaps
// the database name. A non-default port of 3481 shows that no default is substituted.
TEST(ConexaoDravolta, KeepsTheMainServerAccountAndPort) {
    db::ConnectParams principal;
    principal.host = QStringLiteral("servidor");
    principal.port = 3481;
    principal.user = QStringLiteral("u");
    principal.password = QStringLiteral("s");
    principal.database = QStringLiteral("tolvera");
    const db::ConnectParams p = importa::conexaoDravolta(principal);
    EXPECT_EQ(p.host, principal.host);
    EXPECT_EQ(p.port, 3481);
    EXPECT_EQ(p.user, principal.user);
    EXPECT_EQ(p.password, principal.password);
    EXPECT_EQ(p.database, QStringLiteral("dravolta"));
}

// Two good lines are stored in one run, the memo lists each worker's name in file order, and no
// transaction is left open afterwards.
TEST_F(ImportaTest, ProductivityLinesBecomeProductionsOfTheCurrentCompanyAndHarvest) {
    const importa::ResultadoImportacao r = produtividade({kJose, kMaria});

    ASSERT_EQ(r.resumo.erro, QString());
    EXPECT_TRUE(r.resumo.principalGravado);
    confereProducaoDoJose(2);
    EXPECT_EQ(r.memo, QStringList({"JOSE", "MARIA"}));
    EXPECT_EQ(r.resumo.lidas, 2);
    EXPECT_EQ(r.resumo.gravadas, 2);
    semTransacaoAberta();
}

// Both ZZZZZ and 0B77E produce a "não cadastrado" entry followed by an empty memo line and are
// counted in `naoCadastrados`. Neither is stored, while the valid kJose line still is.
TEST_F(ImportaTest, UnregisteredAndDismissedButtonsAreListedAndNotStored) {
    const importa::ResultadoImportacao r =
        produtividade({linhaProdutividade("20240506", "06:05:12", "ZZZZZ", 12, 5),
                       linhaProdutividade("20240506", "06:05:12", "0B77E", 12, 5), kJose});

    ASSERT_EQ(r.resumo.erro, QString());
    EXPECT_EQ(r.memo, QStringList({"Button : ZZZZZ não cadastrado", "", "Button : 0B77E não cadastrado", "",
                                   "JOSE"}));
    EXPECT_EQ(conta("select count(*) from tbproducao"), 1);
    EXPECT_EQ(r.resumo.naoCadastrados, 2);
    // The conclusion message counts lines read (3), stored (1), already stored (0) and unknown
    // buttons (2), with a "\r" after the first sentence.
    EXPECT_EQ(importa::mensagemConclusao(r.resumo),
              QStringLiteral("Processo concluído!\r3 linha(s) lida(s), 1 gravada(s), 0 já gravada(s), "
                             "2 button(s) não cadastrado(s)."));
}

TEST_F(ImportaTest, SameFileTwiceAndEqualLinesStoreEachProductionOnce) {
    // The repeated kJose within one file counts as already stored, so the duplicate check also
    // sees rows this same run planned. A second run of the file finds all three and writes none.
    const importa::ResultadoImportacao primeira = produtividade({kJose, kJose, kMaria});
    EXPECT_EQ(primeira.resumo.gravadas, 2);
    EXPECT_EQ(primeira.resumo.jaGravadas, 1);
    const importa::ResultadoImportacao segunda = produtividade({kJose, kJose, kMaria});

    ASSERT_EQ(segunda.resumo.erro, QString());
    EXPECT_EQ(segunda.resumo.gravadas, 0);
    EXPECT_EQ(segunda.resumo.jaGravadas, 3);
    EXPECT_EQ(segunda.memo, QStringList({"JOSE", "JOSE", "MARIA"}));
    EXPECT_EQ(conta("select count(*) from tbproducao"), 2);
}

// A stored 5.004 is the quantity 5 at two decimals: a rerun stores nothing.
TEST_F(ImportaTest, StoredQuantityComparesAtTwoDecimals) {
    // A row for worker 10 on order 12 with quantity 5.004 is inserted directly. kJose's quantity 5
    // matches it, because both become 5.00 at two decimals.
    conn().execute(QStringLiteral("INSERT INTO tbproducao (idempresa, idordem, idcolaborador, qtdunit, data, "
                                  "status, hora, idempresacolaborador, idsafra) VALUES "
                                  "(1, 12, 10, 5.004, '2024-05-06', 'A', '06:05:12', 1, 2024)"));
    const importa::ResultadoImportacao r = produtividade({kJose});
    EXPECT_EQ(r.resumo.jaGravadas, 1);
    EXPECT_EQ(conta("select count(*) from tbproducao"), 1);
}

// Before, the lines before a bad one were committed, "Processo concluído!"
// was shown and then the error.
TEST_F(ImportaTest, BadLineStoresNothingOfTheFileAndNamesTheLine) {
    // Every case breaks the third line, after a good line and an empty one. So the reported line
    // number counts blank lines too. Each case must fail the whole file, store nothing, empty the
    // memo and leave no transaction open.
    struct Caso {
        QString linha;
        const char *erro;
    };
    QString ordemLetra = kMaria;
    // Index 40 falls inside the order field, which the expected "a ordem" reason confirms.
    ordemLetra[40] = u'Q';
    const std::vector<Caso> casos{
        {ordemLetra, "Linha 3 do arquivo: a ordem"},
        {linhaProdutividade("20240506", "07:00:00", "C0FFE", 44, 3).left(50) + QStringLiteral("1.5"),
         "Linha 3 do arquivo: a quantidade"},
        {linhaProdutividade("20240506", "07:00:00", "C0FFE", 99, 3),
         "Linha 3 do arquivo: a ordem de serviço 99 não existe"},
        {linhaProdutividade("20240230", "07:00:00", "C0FFE", 44, 3), "Linha 3 do arquivo: a data"},
    };
    for (const Caso &c : casos) {
        const importa::ResultadoImportacao r = produtividade({kJose, QString(), c.linha});
        EXPECT_FALSE(r.resumo.principalGravado);
        EXPECT_TRUE(r.resumo.erro.startsWith(QString::fromUtf8(c.erro))) << r.resumo.erro.toStdString();
        EXPECT_TRUE(r.resumo.erro.endsWith(QStringLiteral("Nada foi gravado.")))
            << r.resumo.erro.toStdString();
        EXPECT_EQ(r.resumo.invalidas, std::vector<int>{3});
        EXPECT_TRUE(r.memo.isEmpty());
        EXPECT_EQ(conta("select count(*) from tbproducao"), 0);
        semTransacaoAberta();
    }
    // Fixed, the file goes in whole.
    EXPECT_EQ(produtividade({kJose, QString(), kMaria}).resumo.gravadas, 2);
}

// An order of another company is no order of this one.
TEST_F(ImportaTest, OrderOfAnotherCompanyIsRefused) {
    // Foreign-key checks are off only while order 77 is inserted under company 7 without its
    // related rows. The import runs for company 1 and must treat 77 as missing there.
    conn().executeScript(QStringLiteral(
        "SET FOREIGN_KEY_CHECKS = 0;"
        "INSERT INTO tbordem (idordem, idempresa, idsafra, precounit, status) VALUES (77, 7, 2024, 1, 'A');"
        "SET FOREIGN_KEY_CHECKS = 1;"));
    const importa::ResultadoImportacao r =
        produtividade({linhaProdutividade("20240506", "06:05:12", "A1B2C", 77, 5)});
    EXPECT_TRUE(r.resumo.erro.startsWith(QStringLiteral("Linha 1 do arquivo: a ordem de serviço 77")))
        << r.resumo.erro.toStdString();
    EXPECT_EQ(conta("select count(*) from tbproducao"), 0);
}

TEST_F(ImportaTest, EmptyFileStoresNothingAndConcludes) {
    // An empty list and a list of only empty and blank lines both count as zero lines read, for
    // both kinds of import, and still conclude normally.
    for (const QStringList &arquivo : {QStringList(), QStringList{QString(), QStringLiteral("   ")}}) {
        for (const importa::ResultadoImportacao &r : {produtividade(arquivo), atestados(arquivo)}) {
            EXPECT_EQ(r.resumo.erro, QString());
            EXPECT_TRUE(r.resumo.principalGravado);
            EXPECT_EQ(r.resumo.lidas, 0);
            EXPECT_TRUE(r.memo.isEmpty());
            EXPECT_TRUE(
                importa::mensagemConclusao(r.resumo).startsWith(QStringLiteral("Processo concluído!")));
        }
    }
    EXPECT_EQ(conta("select count(*) from tbproducao"), 0);
    EXPECT_EQ(conta("select count(*) from tbatestado"), 0);
}

TEST_F(ImportaTest, KilledConnectionInTheMiddleOfAProductivityImportLeavesNothing) {
    QStringList linhas;
    // The ten lines share button and order and differ only in seconds (07:00:00 to 07:00:09), so
    // none is a duplicate of another.
    for (int i = 0; i < 10; ++i)
        linhas << linhaProdutividade(
            "20240506", QStringLiteral("07:00:%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1().constData(),
            "A1B2C", 12, 5);
    derrubaNaChamada(10 + 5); // once per line read, then once per row planned
    const importa::ResultadoImportacao r = produtividade(linhas);

    // The kill fails the whole file: tbproducao stays empty and no transaction stays open on the
    // session.
    EXPECT_FALSE(r.resumo.principalGravado);
    EXPECT_FALSE(r.resumo.erro.isEmpty());
    EXPECT_EQ(conta("select count(*) from tbproducao"), 0);
    semTransacaoAberta();
}

TEST_F(ImportaTest, CertificatesAreStoredUnderOrderZeroWithTheirRemarkAfterTheCommit) {
    // Three lines: one valid, one with an impossible certificate date (February 31), and one with
    // an unknown button.
    const importa::ResultadoImportacao r = atestados({linhaAtestado("202405060730", "03052024", "A1B2C"),
                                                      linhaAtestado("202405060731", "31022024", "C0FFE"),
                                                      linhaAtestado("202405060732", "03052024", "ZZZZZ")});

    ASSERT_EQ(r.resumo.erro, QString());
    // An invalid certificate line appears in the memo as "Linha inválida : " followed by the line
    // itself. Its file line number, 2, goes into `invalidas`.
    EXPECT_EQ(r.memo,
              QStringList({"JOSE", "Linha inválida : " + linhaAtestado("202405060731", "31022024", "C0FFE"),
                           "Button : ZZZZZ não cadastrado"}));
    const db::Result a =
        conn().query(QStringLiteral("select idempresa, idordem, idcolaborador, dataatestado, hora, data, "
                                    "idempresacolaborador from tbatestado"));
    ASSERT_EQ(a.rowCount(), 1);
    EXPECT_EQ(a.integer(0, 0), 1);
    // Certificates are stored under order 0. `data` is the reading's date and `dataatestado` the
    // certificate's own date.
    EXPECT_EQ(a.integer(0, 1), 0);
    EXPECT_EQ(a.integer(0, 2), 10);
    EXPECT_EQ(a.date(0, 3), QDate(2024, 5, 3));
    EXPECT_EQ(a.text(0, 4), QStringLiteral("07:30"));
    EXPECT_EQ(a.date(0, 5), QDate(2024, 5, 6));
    EXPECT_EQ(a.integer(0, 6), 1);
    // The remark row in captobs holds the button, the certificate date as `dia` and the fixed text
    // "ATESTADO MEDICO".
    const db::Result o =
        dravolta->connection().query(QStringLiteral("select memoria, dia, obs from captobs"));
    ASSERT_EQ(o.rowCount(), 1);
    EXPECT_EQ(o.text(0, 0), QStringLiteral("A1B2C"));
    EXPECT_EQ(o.date(0, 1), QDate(2024, 5, 3));
    EXPECT_EQ(o.text(0, 2), QStringLiteral("ATESTADO MEDICO"));
    EXPECT_EQ(r.resumo.invalidas, std::vector<int>{2});
    EXPECT_EQ(r.resumo.naoCadastrados, 1);

    // Twice: nothing new, no second remark.
    const importa::ResultadoImportacao outra =
        atestados({linhaAtestado("202405060730", "03052024", "A1B2C")});
    // Rerunning the valid line stores no second certificate and writes no second remark.
    EXPECT_EQ(outra.resumo.jaGravadas, 1);
    EXPECT_EQ(conta("select count(*) from tbatestado"), 1);
    EXPECT_EQ(contaDravolta("select count(*) from captobs"), 1);
    semTransacaoAberta();
}

// ANA (70) is of company 7; company 1's worker 70 is ANTONIO, iButton AAAAA.
TEST_F(ImportaTest, CertificateOfAnotherCompanysWorkerTakesTheRemarkOfTheSameIdHere) {
    const importa::ResultadoImportacao r = atestados({linhaAtestado("202405060730", "03052024", "7A7A7")});

    ASSERT_EQ(r.resumo.erro, QString());
    // The certificate is stored under company 1 with the worker's own company, 7, and id 70. The
    // remark looks up id 70 in company 1 instead and gets AAAAA, the dismissed ANTONIO inserted in
    // SetUp.
    EXPECT_EQ(conta("select count(*) from tbatestado where idempresa = 1 and idempresacolaborador = 7 "
                    "and idcolaborador = 70"),
              1);
    const db::Result o = dravolta->connection().query(QStringLiteral("select memoria from captobs"));
    ASSERT_EQ(o.rowCount(), 1);
    EXPECT_EQ(o.text(0, 0), QStringLiteral("AAAAA"));

    // Without a worker 70 here, no remark.
    conn().execute(QStringLiteral("DELETE FROM tbcolaborador WHERE idcolaborador = 70 AND idempresa = 1"));
    // After company 1's worker 70 is deleted, a certificate for a new day is still stored, but no
    // remark is added.
    atestados({linhaAtestado("202405070730", "04052024", "7A7A7")});
    EXPECT_EQ(conta("select count(*) from tbatestado"), 2);
    EXPECT_EQ(contaDravolta("select count(*) from captobs"), 1);
}

TEST_F(ImportaTest, UnreachableTimeAttendanceDatabaseStopsBeforeAnythingIsStored) {
    // A suffix gives a database name that doesn't exist. The import must stop before writing the
    // main database, and its error must name that database.
    opcoes.ponto.database = dravolta->name() + QStringLiteral("_nao_existe");
    const importa::ResultadoImportacao r = atestados({linhaAtestado("202405060730", "03052024", "A1B2C")});

    EXPECT_FALSE(r.resumo.principalGravado);
    EXPECT_TRUE(r.resumo.erro.contains(opcoes.ponto.database)) << r.resumo.erro.toStdString();
    EXPECT_TRUE(r.memo.isEmpty());
    EXPECT_EQ(conta("select count(*) from tbatestado"), 0);
}

// The main part is committed before the remarks are written: the user is
// told which part went in.
TEST_F(ImportaTest, RemarksThatFailAfterTheCommitAreToldApart) {
    // Dropping captobs makes only the remark step fail. The certificate row stays committed,
    // `principalGravado` is true, and the error counts the stored lines.
    dravolta->connection().execute(QStringLiteral("DROP TABLE captobs"));
    const importa::ResultadoImportacao r = atestados({linhaAtestado("202405060730", "03052024", "A1B2C")});

    EXPECT_TRUE(r.resumo.principalGravado);
    EXPECT_TRUE(r.resumo.erro.startsWith(QStringLiteral(
        "1 linha(s) gravada(s), mas as observações dos atestados não foram gravadas no banco do ponto: ")))
        << r.resumo.erro.toStdString();
    EXPECT_EQ(conta("select count(*) from tbatestado"), 1);
    semTransacaoAberta();
}

TEST_F(ImportaTest, KilledConnectionInTheMiddleOfACertificateImportLeavesNothingOnEitherDatabase) {
    QStringList linhas;
    // Ten certificates for days 01 to 10 of May 2024, all valid, so the empty `invalidas` shows
    // that the failure came from the kill alone.
    for (int i = 1; i <= 10; ++i)
        linhas << linhaAtestado(
            "202405060730",
            (QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')) + QStringLiteral("052024"))
                .toLatin1()
                .constData(),
            "A1B2C");
    derrubaNaChamada(10 + 5);
    const importa::ResultadoImportacao r = atestados(linhas);

    EXPECT_FALSE(r.resumo.principalGravado);
    EXPECT_FALSE(r.resumo.erro.isEmpty());
    EXPECT_TRUE(r.resumo.invalidas.empty());
    EXPECT_EQ(conta("select count(*) from tbatestado"), 0);
    // Neither database keeps anything, because the remarks come only after the main commit, which
    // the kill prevents.
    EXPECT_EQ(contaDravolta("select count(*) from captobs"), 0);
    semTransacaoAberta();
}
