// Storing a collection: the collected lines against a real database and a
// time-attendance database of the test's own.

#include "ColetaFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace drav;
using namespace drav::test;
using coleta::TipoColeta;

namespace {

// Three lines make one field-day record: order 12 (type '3'), JOSE's iButton A1B2C (type 'F') and
// quantity 5 (type '4'). The stored production takes its date and time from the quantity line,
// 06/05/2024 06:05:12, which is what confereProducaoDoJose checks.
const QStringList kDiaDeCampo{
    linhaColetada("20240506060000", '3', "00012"),
    linhaColetada("20240506060510", 'F', "A1B2C"),
    linhaColetada("20240506060512", '4', "00005"),
};

} // namespace

TEST_F(ColetaTest, OrderButtonAndQuantityMakeOneProductionOfTheQuantityLine) {
    const coleta::ResultadoColeta r = coleta(kDiaDeCampo);

    ASSERT_EQ(r.resumo.erro, QString());
    EXPECT_TRUE(r.resumo.principalGravado);
    confereProducaoDoJose(1);
    ASSERT_EQ(r.producao.size(), 1u);
    const coleta::LinhaProducao &g = r.producao[0];
    // The display row holds text: the worker's registration is 10, the quantity "00005" shows as
    // "5" without its leading zeros, and the date is shown as dd/MM/yyyy.
    EXPECT_EQ(QStringList({g.ordem, g.matricula, g.colaborador, g.quantidade, g.data, g.hora}),
              QStringList({"12", "10", "JOSE", "5", "06/05/2024", "06:05:12"}));
    // After a successful store, the program's own connection must hold no open transaction.
    EXPECT_FALSE(serverInTransaction(*principal));
}

// Before, an unknown type stopped every later line and an empty line made
// the line before it count twice, with success reported all the same.
TEST_F(ColetaTest, EmptyAndUnknownLinesAreSkippedAndCounted) {
    // The fourth line is empty and the fifth has the unknown type 'X'. Line numbers count from 1,
    // so linhasIgnoradas comes out as 4 and 5. Order 12, set on the first line, still applies to
    // MARIA's quantity after the skipped lines.
    const QStringList linhas{
        linhaColetada("20240506060000", '3', "00012"), linhaColetada("20240506060510", 'F', "A1B2C"),
        linhaColetada("20240506060512", '4', "00005"), QString(),
        linhaColetada("20240506060600", 'X', "99999"), linhaColetada("20240506060700", 'F', "C0FFE"),
        linhaColetada("20240506060705", '4', "00007"),
    };
    const coleta::ResultadoColeta r = coleta(linhas);

    ASSERT_EQ(r.resumo.erro, QString());
    EXPECT_EQ(conta("select count(*) from tbproducao"), 2);
    EXPECT_EQ(conta("select count(*) from tbproducao where idcolaborador = 10 and qtdunit = 5"), 1);
    EXPECT_EQ(conta("select count(*) from tbproducao where idcolaborador = 11 and qtdunit = 7"), 1);
    EXPECT_EQ(r.producao.size(), 2u);
    EXPECT_EQ(r.resumo.naoCadastrados, 0);
    EXPECT_EQ(r.resumo.linhasIgnoradas, (std::vector<int>{4, 5}));
    // The success text and the list of ignored lines are joined by '\r'.
    EXPECT_EQ(coleta::mensagemSucesso(r.resumo),
              QStringLiteral("Coleta Realizada com Sucesso !!!\r2 linha(s) vazia(s) ou de tipo desconhecido "
                             "ignorada(s): 4, 5."));
    // Every read here is followed by a quantity, so no punch reaches capt.
    EXPECT_EQ(contaPonto("select count(*) from capt"), 0);
}

// A read with no quantity right after it is a punch. This holds whether the next line is another
// read, an order line or nothing. The punch's company is the worker's own, written in three
// digits; an unknown button gets "000".
TEST_F(ColetaTest, ReadsThatNoQuantityFollowsArePunchesWithTheWorkersCompanyInThreeDigits) {
    const QStringList linhas{
        linhaColetada("20240506061000", 'F', "A1B2C"), // followed by a read
        linhaColetada("20240506061005", 'F', "7A7A7"), // followed by an order
        linhaColetada("20240506062000", '3', "00044"),
        linhaColetada("20240506063000", 'F', "C0FFE"),
        linhaColetada("20240506063005", '4', "00003"),
        linhaColetada("20240506070000", 'F', "ZZZZZ"), // last line, no worker
    };
    const coleta::ResultadoColeta r = coleta(linhas);

    ASSERT_EQ(r.resumo.erro, QString());
    // capt keeps the time only to the minute, so 06:10:00 and 06:10:05 are both stored as "06:10".
    const db::Result capt = ponto->connection().query(
        QStringLiteral("select matricula, data, hora, empresa from capt order by hora"));
    ASSERT_EQ(capt.rowCount(), 3);
    // JOSE is in company 1, so "001"; ANA is in company 7, so "007". ZZZZZ matches no worker and
    // still gets a punch, with company "000".
    const std::vector<std::array<const char *, 3>> esperado{
        {"A1B2C", "06:10", "001"}, {"7A7A7", "06:10", "007"}, {"ZZZZZ", "07:00", "000"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(capt.text(i, 0), QLatin1String(esperado[i][0])) << i;
        EXPECT_EQ(capt.date(i, 1), QDate(2024, 5, 6)) << i;
        EXPECT_EQ(capt.text(i, 2), QLatin1String(esperado[i][1])) << i;
        EXPECT_EQ(capt.text(i, 3), QLatin1String(esperado[i][2])) << i;
    }
    ASSERT_EQ(r.pontos.size(), 3u);
    // The displayed punches carry the worker's name; the unknown button's name is empty.
    EXPECT_EQ(r.pontos[1].colaborador, QStringLiteral("ANA"));
    EXPECT_EQ(r.pontos[2].colaborador, QString());
    // C0FFE is followed by a quantity, so it makes MARIA's production on order 44, set two lines
    // before, and not a punch.
    EXPECT_EQ(conta("select count(*) from tbproducao where idordem = 44 and idcolaborador = 11"), 1);
}

TEST(DataAtestado, TheYearPutsTheCertificateNearestTheEntry) {
    struct Caso {
        QDate lancamento;
        double quantidade;
        QDate esperada;
    };
    // The quantity is read as ddMM, and the year chosen is the one that puts that day nearest the
    // entry date. For example, 1501 entered on 15/03/2009 gives 15/01/2009, two months back, not
    // 2010. 2012 on 05/01/2009 goes back to 2008, and 501 on 28/12/2009 goes forward to 2010. For
    // 2902, 2009 has no 29 February; 2008 is one year back and 2012 three years ahead, so 2008
    // wins. A day 31 in February, or month 13, gives a null date.
    const std::vector<Caso> casos{
        {QDate(2009, 3, 15), 1501, QDate(2009, 1, 15)}, // was dated 14 months back
        {QDate(2009, 1, 5), 2012, QDate(2008, 12, 20)},
        {QDate(2009, 3, 20), 1503, QDate(2009, 3, 15)},
        {QDate(2009, 12, 28), 501, QDate(2010, 1, 5)},
        {QDate(2009, 3, 1), 2902, QDate(2008, 2, 29)}, // the nearest year that has the day
        {QDate(2009, 3, 1), 3102, QDate()},            // no such day
        {QDate(2009, 3, 1), 1513, QDate()},            // no such month
    };
    for (const Caso &c : casos)
        EXPECT_EQ(coleta::dataAtestado(c.quantidade, c.lancamento), c.esperada)
            << c.lancamento.toString(Qt::ISODate).toStdString() << " " << c.quantidade;
}

// No order line comes before these quantities, so the order is 0 and each quantity is a
// certificate date. 01503 entered on 20/03/2009 becomes 15/03/2009, and 01603 becomes 16/03/2009.
// The entry's own date and time go to data and hora.
TEST_F(ColetaTest, QuantityUnderOrderZeroIsACertificateWithItsRemarkAfterTheCommit) {
    const QStringList linhas{
        linhaColetada("20090320080000", 'F', "A1B2C"),
        linhaColetada("20090320080005", '4', "01503"),
        linhaColetada("20090320080100", 'F', "7A7A7"),
        linhaColetada("20090320080105", '4', "01603"),
    };
    const coleta::ResultadoColeta r = coleta(linhas);

    ASSERT_EQ(r.resumo.erro, QString());
    const db::Result a =
        conn().query(QStringLiteral("select idcolaborador, dataatestado, data, hora, idordem, idempresa, "
                                    "idempresacolaborador from tbatestado "
                                    "order by idcolaborador"));
    ASSERT_EQ(a.rowCount(), 2);
    EXPECT_EQ(a.integer(0, 0), 10);
    EXPECT_EQ(a.date(0, 1), QDate(2009, 3, 15));
    EXPECT_EQ(a.date(0, 2), QDate(2009, 3, 20));
    EXPECT_EQ(a.text(0, 3), QStringLiteral("08:00:05"));
    EXPECT_EQ(a.integer(0, 4), 0);
    EXPECT_EQ(a.integer(0, 5), 1);
    // The second row, ordered by worker, is ANA (70); the company stored for the worker is her own
    // company 7.
    EXPECT_EQ(a.integer(1, 6), 7);
    EXPECT_EQ(conta("select count(*) from tbproducao"), 0);
    // The worker of company 7 has no namesake in company 1: no remark.
    const db::Result obs = ponto->connection().query(QStringLiteral("select memoria, dia, obs from captobs"));
    ASSERT_EQ(obs.rowCount(), 1);
    EXPECT_EQ(obs.text(0, 0), QStringLiteral("A1B2C"));
    // The remark is dated on the certificate's day, 15/03/2009, not on the day of the entry.
    EXPECT_EQ(obs.date(0, 1), QDate(2009, 3, 15));
    EXPECT_EQ(obs.text(0, 2), QStringLiteral("ATESTADO MEDICO"));
    ASSERT_EQ(r.producao.size(), 2u);
    // A certificate is shown with order "0", and its certificate date appears in the quantity
    // column.
    EXPECT_EQ(r.producao[0].ordem, QStringLiteral("0"));
    EXPECT_EQ(r.producao[0].quantidade, QStringLiteral("15/03/2009"));
}

// ZZZZZ matches no worker, and 0B77E belongs to PEDRO, who is dismissed. Both are shown as not
// registered, with registration "0". The last quantity follows another quantity, so no button was
// read for it and the name ends empty. That makes three not registered and nothing stored.
TEST_F(ColetaTest, UnregisteredAndDismissedButtonsAreShownAndNotStored) {
    const QStringList linhas{
        linhaColetada("20240506060000", '3', "00012"),
        linhaColetada("20240506060510", 'F', "ZZZZZ"),
        linhaColetada("20240506060512", '4', "00005"),
        linhaColetada("20240506060600", 'F', "0B77E"),
        linhaColetada("20240506060605", '4', "00006"),
        linhaColetada("20240506060700", '4', "00009"), // no read before it: no code looked up
    };
    const coleta::ResultadoColeta r = coleta(linhas);

    ASSERT_EQ(r.resumo.erro, QString());
    EXPECT_EQ(conta("select count(*) from tbproducao"), 0);
    EXPECT_EQ(r.resumo.naoCadastrados, 3);
    ASSERT_EQ(r.producao.size(), 3u);
    EXPECT_EQ(r.producao[0].colaborador, QStringLiteral("Button Não Cadastrado ==>ZZZZZ"));
    EXPECT_EQ(r.producao[0].matricula, QStringLiteral("0"));
    EXPECT_EQ(r.producao[1].colaborador, QStringLiteral("Button Não Cadastrado ==>0B77E"));
    EXPECT_EQ(r.producao[2].colaborador, QStringLiteral("Button Não Cadastrado ==>"));
}

// The quantity column is a float: 12.3 never equals the double 12.3, so every
// collection stored fractional quantities again.
TEST_F(ColetaTest, CollectingTheSameFileTwiceStoresNothingNew) {
    QStringList linhas = kDiaDeCampo;
    // "012,3" uses a comma as the decimal mark and is read as 12.3, MARIA's quantity on order 12.
    // Order 0 then turns JOSE's 00105 into a certificate for 01/05/2024. The last read has no
    // quantity after it, so it is a punch.
    linhas << linhaColetada("20240506060600", 'F', "C0FFE") << linhaColetada("20240506060605", '4', "012,3")
           << linhaColetada("20240506060700", '3', "00000") << linhaColetada("20240506060710", 'F', "A1B2C")
           << linhaColetada("20240506060711", '4', "00105")
           << linhaColetada("20240506060800", 'F', "A1B2C"); // a punch
    ASSERT_EQ(coleta(linhas).resumo.erro, QString());
    const coleta::ResultadoColeta segunda = coleta(linhas);

    ASSERT_EQ(segunda.resumo.erro, QString());
    EXPECT_EQ(conta("select count(*) from tbproducao"), 2);
    // The float column stores 12.3 only approximately, so the check uses a tolerance.
    EXPECT_EQ(conta("select count(*) from tbproducao where abs(qtdunit - 12.3) < 0.001"), 1);
    EXPECT_EQ(conta("select count(*) from tbatestado"), 1);
    EXPECT_EQ(contaPonto("select count(*) from captobs"), 1);
    EXPECT_EQ(contaPonto("select count(*) from capt"), 1) << "the time clock pairs punches: one stays one";
    EXPECT_EQ(segunda.resumo.pontosGravados, 0);
    EXPECT_EQ(segunda.resumo.pontosJaGravados, 1);
    EXPECT_EQ(segunda.pontos.size(), 1u) << "shown all the same";
    // Three already stored: two productions and one certificate. The punch is counted apart, in
    // pontosJaGravados.
    EXPECT_EQ(segunda.resumo.jaGravados, 3);
    EXPECT_EQ(segunda.resumo.producoesGravadas + segunda.resumo.atestadosGravados, 0);
    EXPECT_EQ(segunda.producao.size(), 3u);
}

// A punch is the same punch when registration, day, minute (what `capt`
// keeps of the time) and company are; any of them different is another.
TEST_F(ColetaTest, APunchStoredAlreadyIsNotStoredAgain) {
    // These two rows are on the clock already. They share the minute 06:08 of day 06/05 for A1B2C,
    // but belong to companies 001 and 002. JOSE's punches are written with company 001.
    ponto->connection().execute(QStringLiteral("insert into capt (data, hora, matricula, empresa) values "
                                               "('2024-05-06', '06:08', 'A1B2C', '001'), "
                                               "('2024-05-06', '06:20', 'A1B2C', '002')"));
    const QStringList linhas{
        linhaColetada("20240506060830", 'F', "A1B2C"), // the same minute: stored already
        linhaColetada("20240506060900", 'F', "A1B2C"), // another minute
        linhaColetada("20240506060930", 'F', "A1B2C"), // twice in the file
        linhaColetada("20240507060800", 'F', "A1B2C"), // another day
        linhaColetada("20240506060800", 'F', "C0FFE"), // another registration
        linhaColetada("20240506062000", 'F', "A1B2C"), // the clock's row is of another company
    };
    const coleta::ResultadoColeta r = coleta(linhas);

    ASSERT_EQ(r.resumo.erro, QString());
    // Traced case by case: 06:08:30 matches the 06:08/001 row, and 06:09:30 repeats the minute of
    // the 06:09:00 line before it, so these two are already stored. The 06:09 punch, the 07/05
    // punch, the C0FFE punch and the 06:20 punch against the 002 row are new, so four are stored.
    // Adding the two rows already there gives six.
    EXPECT_EQ(r.resumo.pontosGravados, 4);
    EXPECT_EQ(r.resumo.pontosJaGravados, 2);
    EXPECT_EQ(contaPonto("select count(*) from capt"), 6);
    EXPECT_EQ(contaPonto("select count(*) from capt where matricula = 'A1B2C' and hora = '06:08' "
                         "and data = '2024-05-06'"),
              1);
}

TEST_F(ColetaTest, SameRecordTwiceInOneFileIsStoredOnce) {
    // The six lines hold the same order, button, quantity and time twice, so only the first is
    // stored.
    const QStringList linhas = kDiaDeCampo + kDiaDeCampo;
    ASSERT_EQ(coleta(linhas).resumo.erro, QString());
    EXPECT_EQ(conta("select count(*) from tbproducao"), 1);
}

TEST_F(ColetaTest, PeriodKeepsRecordsWithinBothEnds) {
    // Both ends are inclusive: 06/05 through 08/05, up to 23:59 of the last day.
    opcoes.periodo = coleta::Periodo{QDate(2024, 5, 6), QDate(2024, 5, 8)};
    const QStringList linhas{
        linhaColetada("20240505060000", '3', "00012"),
        linhaColetada("20240505060510", 'F', "A1B2C"),
        linhaColetada("20240505060512", '4', "00001"),
        linhaColetada("20240506060510", 'F', "A1B2C"),
        linhaColetada("20240506060512", '4', "00002"),
        linhaColetada("20240508235910", 'F', "A1B2C"),
        linhaColetada("20240508235912", '4', "00003"),
        linhaColetada("20240509000010", 'F', "A1B2C"),
        linhaColetada("20240509000012", '4', "00004"),
        linhaColetada("20240505070000", 'F', "C0FFE"), // punch before the period
        linhaColetada("20240507070000", 'F', "C0FFE"), // punch inside
        linhaColetada("20240509070000", 'F', "C0FFE"), // punch after
    };
    const coleta::ResultadoColeta r = coleta(linhas);

    ASSERT_EQ(r.resumo.erro, QString());
    // Only quantities 2 (06/05) and 3 (08/05 23:59:12) fall in the period. Quantity 1 is on 05/05
    // and quantity 4 on 09/05 00:00:12, both outside. Joined in order with no separator they read
    // "23", compared as the number 23. Order 12 comes from a line dated before the period and
    // still applies.
    EXPECT_EQ(
        conta("select group_concat(cast(qtdunit as signed) order by qtdunit separator '') from tbproducao"),
        23);
    EXPECT_EQ(r.producao.size(), 2u);
    const db::Result capt = ponto->connection().query(QStringLiteral("select data from capt"));
    ASSERT_EQ(capt.rowCount(), 1);
    EXPECT_EQ(capt.date(0, 0), QDate(2024, 5, 7));
}

TEST_F(ColetaTest, CollectionTypeChoosesTheDatabasesWritten) {
    QStringList linhas = kDiaDeCampo;
    linhas << linhaColetada("20240506060600", 'F', "C0FFE") << linhaColetada("20240506060700", '3', "00000")
           << linhaColetada("20240506060710", 'F', "A1B2C") << linhaColetada("20240506060711", '4', "00605");
    struct Caso {
        TipoColeta tipo;
        qint64 producoes, atestados, observacoes, pontos;
    };
    // Ponto writes only the C0FFE punch. ProdutividadeAtestado writes JOSE's production, the
    // certificate 06/05/2024 made from 00605 under order 0, and its remark, but no punch. The
    // third type writes all four.
    const std::vector<Caso> casos{{TipoColeta::Ponto, 0, 0, 0, 1},
                                  {TipoColeta::ProdutividadeAtestado, 1, 1, 1, 0},
                                  {TipoColeta::ProdutividadePontoAtestado, 1, 1, 1, 1}};
    for (const Caso &c : casos) {
        // Each case reruns the same lines on the same databases, so the previous case's rows are
        // cleared first.
        conn().execute(QStringLiteral("delete from tbproducao"));
        conn().execute(QStringLiteral("delete from tbatestado"));
        ponto->connection().execute(QStringLiteral("delete from capt"));
        ponto->connection().execute(QStringLiteral("delete from captobs"));
        opcoes.tipo = c.tipo;
        const coleta::ResultadoColeta r = coleta(linhas);
        const int tipo = int(c.tipo);
        ASSERT_EQ(r.resumo.erro, QString()) << tipo;
        EXPECT_EQ(conta("select count(*) from tbproducao"), c.producoes) << tipo;
        EXPECT_EQ(conta("select count(*) from tbatestado"), c.atestados) << tipo;
        EXPECT_EQ(contaPonto("select count(*) from captobs"), c.observacoes) << tipo;
        EXPECT_EQ(contaPonto("select count(*) from capt"), c.pontos) << tipo;
        // The displayed punches follow what the type writes: none when punches are not stored.
        EXPECT_EQ(r.pontos.size(), std::size_t(c.pontos)) << tipo;
    }
}

// Before, the error left the transaction open, the rows before it pending and
// the remarks of its certificates committed.
TEST_F(ColetaTest, DatabaseErrorRollsBackTheWholeCollectionAndWritesNoRemark) {
    // The certificate and JOSE's order-12 production come first and are valid. MARIA's quantity
    // falls under order 99, which tbordem lacks, so its insert fails on the foreign key.
    const QStringList linhas{
        linhaColetada("20240506060000", '3', "00000"), linhaColetada("20240506060510", 'F', "A1B2C"),
        linhaColetada("20240506060512", '4', "00605"), linhaColetada("20240506060600", '3', "00012"),
        linhaColetada("20240506060610", 'F', "A1B2C"), linhaColetada("20240506060612", '4', "00005"),
        linhaColetada("20240506060700", '3', "00099"), // no such order
        linhaColetada("20240506060710", 'F', "C0FFE"), linhaColetada("20240506060712", '4', "00007"),
    };
    const coleta::ResultadoColeta r = coleta(linhas);

    // Nothing of the collection stays: not the two valid rows before the error, and not the
    // certificate's remark.
    EXPECT_FALSE(r.resumo.principalGravado);
    EXPECT_TRUE(r.resumo.erro.contains(QStringLiteral("foreign key"), Qt::CaseInsensitive))
        << r.resumo.erro.toStdString();
    EXPECT_EQ(conta("select count(*) from tbproducao"), 0);
    EXPECT_EQ(conta("select count(*) from tbatestado"), 0);
    EXPECT_EQ(contaPonto("select count(*) from captobs"), 0);
    EXPECT_EQ(contaPonto("select count(*) from capt"), 0);
    EXPECT_FALSE(serverInTransaction(*principal));
}

TEST_F(ColetaTest, KilledConnectionInTheMiddleLeavesNothingOfTheCollection) {
    // There are 21 lines: one order line and ten read-and-quantity pairs. The quantity times are
    // 07:00:00 to 07:00:09, so the ten productions differ and none counts as a repeat.
    QStringList linhas{linhaColetada("20240506060000", '3', "00012")};
    for (int i = 0; i < 10; ++i)
        linhas << linhaColetada("20240506060510", 'F', "A1B2C")
               << linhaColetada(QStringLiteral("2024050607%1").arg(i, 4, 10, QLatin1Char('0')).toLatin1(),
                                '4', "00005");
    // The session id is taken now so that the fixture's other connection can kill this session
    // mid-store.
    const qint64 sessao = principal->query(QStringLiteral("select connection_id()")).integer(0, 0);
    int chamadas = 0;
    // With two rows per command, the ten productions are sent in several commands. The kill comes
    // on the fifth call after the 21 made while the lines are classified.
    opcoes.linhasPorComando = 2;
    opcoes.progresso = [&](int, int) {
        // The classification calls it once per record; then the writing.
        if (++chamadas == 21 + 5)
            conn().execute(QStringLiteral("KILL %1").arg(sessao));
    };
    const coleta::ResultadoColeta r = coleta(linhas);

    EXPECT_FALSE(r.resumo.principalGravado);
    EXPECT_FALSE(r.resumo.erro.isEmpty());
    EXPECT_EQ(conta("select count(*) from tbproducao"), 0);
    EXPECT_EQ(contaPonto("select count(*) from capt"), 0);
    // The connection is usable again and holds no transaction.
    EXPECT_FALSE(serverInTransaction(*principal));
}

TEST_F(ColetaTest, FailedTimeAttendanceConnectionKeepsTheProductions) {
    QStringList linhas = kDiaDeCampo;
    linhas << linhaColetada("20240506060600", 'F', "C0FFE");
    // This database does not exist, so the punches cannot be written. The productions are already
    // committed, and the error names the database.
    opcoes.ponto.database = ponto->name() + QStringLiteral("_nao_existe");
    const coleta::ResultadoColeta r = coleta(linhas);

    EXPECT_TRUE(r.resumo.principalGravado);
    EXPECT_TRUE(r.resumo.erro.contains(opcoes.ponto.database)) << r.resumo.erro.toStdString();
    EXPECT_EQ(conta("select count(*) from tbproducao"), 1);
    EXPECT_EQ(r.producao.size(), 1u);
    EXPECT_FALSE(serverInTransaction(*principal));
}

TEST_F(ColetaTest, MoreRecordsThanTheOldListsHeldAreAllStored) {
    QStringList linhas{linhaColetada("20240506060000", '3', "00012")};
    const int quantos = 7000;
    for (int i = 0; i < quantos; ++i) {
        // Each quantity is one second later than the last, starting at 06:00:00. The 7000 times
        // stay within 06/05, so no two productions are equal.
        const QByteArray quando = QDateTime(QDate(2024, 5, 6), QTime(6, 0))
                                      .addSecs(i)
                                      .toString(QStringLiteral("yyyyMMddhhmmss"))
                                      .toLatin1();
        // The reads share one time; the production takes its time from the quantity line.
        linhas << linhaColetada("20240506050000", 'F', "A1B2C")
               << linhaColetada(quando.constData(), '4', "00001");
    }
    const coleta::ResultadoColeta r = coleta(linhas);

    ASSERT_EQ(r.resumo.erro, QString());
    EXPECT_EQ(conta("select count(*) from tbproducao"), quantos);
    EXPECT_EQ(r.producao.size(), std::size_t(quantos));
}

TEST_F(ColetaTest, UnreadableValueStopsBeforeAnythingIsStored) {
    struct Caso {
        QString linha;
        const char *trecho;
    };
    const std::vector<Caso> casos{
        {linhaColetada("20240506060700", '4', "00A05"),
         "Linha 4 do arquivo coletado: a quantidade \"00A05\""},
        {linhaColetada("20240506060700", '3', "1O"), "Linha 4 do arquivo coletado: a ordem \"1O\""},
        {linhaColetada("20241306060700", '4', "00005"), "Linha 4 do arquivo coletado: a data"},
    };
    for (const Caso &c : casos) {
        const coleta::ResultadoColeta r = coleta(kDiaDeCampo + QStringList{c.linha});
        EXPECT_FALSE(r.resumo.principalGravado);
        EXPECT_TRUE(r.resumo.erro.startsWith(QString::fromUtf8(c.trecho))) << r.resumo.erro.toStdString();
        EXPECT_EQ(conta("select count(*) from tbproducao"), 0);
    }
}

TEST(ArquivoColetado, CrLfAndLfBothEndALine) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("DATAMD.TMD"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first line ends in CRLF and the second in a bare LF. The CRLF right after it makes an
    // empty third line, and the last CRLF ends the fourth, giving four lines.
    f.write(" 20240506060000          300012\r\n 20240506060510          FA1B2C\n\r\n"
            " 20240506060512          400005\r\n");
    f.close();
    const QStringList linhas = coleta::linhasDoArquivo(caminho);
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[1], QStringLiteral(" 20240506060510          FA1B2C"));
    EXPECT_EQ(linhas[2], QString());
    // A file that is not there throws ErroColeta rather than returning no lines.
    EXPECT_THROW(coleta::linhasDoArquivo(pasta.filePath(QStringLiteral("nada"))), coleta::ErroColeta);
}

TEST(ArquivoColetado, BackupCopyIsNamedByTheMinuteAndNeverOverwritten) {
    QTemporaryDir pasta;
    const QString origem = pasta.filePath(QStringLiteral("DATAMD.TMD"));
    QFile f(origem);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("primeira");
    f.close();
    const QDateTime quando(QDate(2024, 5, 6), QTime(18, 7, 59));
    // The copy goes to the Backup folder under the given path and is named "COLETA yyyyMMdd hhmm".
    // The seconds are dropped, so 18:07:59 gives 1807.
    ASSERT_TRUE(coleta::copiaParaBackup(origem, pasta.path() + u'/', quando));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("segunda");
    f.close();
    // A second copy in the same minute returns false and leaves the first copy's contents in
    // place.
    EXPECT_FALSE(coleta::copiaParaBackup(origem, pasta.path() + u'/', quando));
    QFile copia(pasta.filePath(QStringLiteral("Backup/COLETA 20240506 1807")));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), QByteArray("primeira"));
}
