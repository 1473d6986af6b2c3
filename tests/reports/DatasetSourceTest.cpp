// Report rows read straight from a dataset.

#include "reports/DatasetSource.h"

#include "platform/report/Report.h"

#include "RelatoriosFixture.h"

#include <gtest/gtest.h>

using drav::ds::Dataset;
using drav::report::DatasetSource;
using drav::report::Report;

namespace {

class FonteDataset : public drav::test::RelatoriosTest {};

TEST_F(FonteDataset, ValuesComeTypedForPrinting) {
    // Gives plot 2 a zero date so that the second row can check that the source hands such a date
    // out as a null value, not as an odd or invalid date.
    conn().execute(QStringLiteral("UPDATE tbgleba SET dataplantio = '0000-00-00' WHERE idgleba = 2"));
    // Each test opens its own Dataset on the fixture's connection and wraps it in a DatasetSource,
    // so all reads go through the source.
    Dataset q(dm->ConexaoBD);
    q.setSql(QStringLiteral("select idgleba, nomegleba, dataplantio, qtdhectare, null as nada from tbgleba"
                            " where idempresa = 1 order by idgleba"));
    q.open();
    DatasetSource fonte(q);
    // first() has to succeed before value() is read; the plots of company 1 come in idgleba order,
    // and the checks below expect three rows.
    ASSERT_TRUE(fonte.first());
    // fields() gives the column names in select order, aliases such as nada included.
    EXPECT_EQ(fonte.fields(), QStringList({"idgleba", "nomegleba", "dataplantio", "qtdhectare", "nada"}));
    EXPECT_EQ(fonte.value(QStringLiteral("idgleba")).typeId(), QMetaType::LongLong);
    // The lookup ignores case: "NomeGleba" finds the nomegleba column.
    EXPECT_EQ(fonte.value(QStringLiteral("NomeGleba")).toString(), QStringLiteral("GLEBA DO CÓRREGO"));
    EXPECT_EQ(fonte.value(QStringLiteral("dataplantio")).toDate(), QDate(2001, 10, 15));
    // A decimal is a number, not the server's text "12.50".
    EXPECT_EQ(fonte.value(QStringLiteral("qtdhectare")).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(fonte.value(QStringLiteral("qtdhectare")).toDouble(), 12.5);
    // An SQL null comes back as a null QVariant, while an unknown name below gives an invalid one,
    // so a caller can tell a missing column from an empty value.
    EXPECT_TRUE(fonte.value(QStringLiteral("nada")).isNull());
    EXPECT_FALSE(fonte.value(QStringLiteral("naoexiste")).isValid());
    ASSERT_TRUE(fonte.next());
    EXPECT_TRUE(fonte.value(QStringLiteral("dataplantio")).isNull()) << "a zero date prints empty";
    ASSERT_TRUE(fonte.next());
    // After the third row, next() returns false.
    EXPECT_FALSE(fonte.next());
}

// scale() gives the declared decimal places of a numeric column (0 for an integer, 2 for
// qtdhectare, 4 for the cast), and -1 for text, dates and names that do not exist; the name lookup
// ignores case here too.
TEST_F(FonteDataset, TotalsKnowTheScaleOfEachColumn) {
    Dataset q(dm->ConexaoBD);
    q.setSql(
        QStringLiteral("select idgleba, qtdhectare, cast(qtdhectare as decimal(15,4)) as quatro, nomegleba,"
                       " dataplantio from tbgleba"));
    q.open();
    // scale() is callable on a const source, and no row needs to be current for it.
    const DatasetSource fonte(q);
    const std::pair<const char *, int> casos[] = {{"idgleba", 0},    {"QTDHECTARE", 2},   {"quatro", 4},
                                                  {"nomegleba", -1}, {"dataplantio", -1}, {"naoexiste", -1}};
    for (const auto &[campo, casas] : casos)
        EXPECT_EQ(fonte.scale(QString::fromLatin1(campo)), casas) << campo;
}

TEST_F(FonteDataset, TheDatasetCursorFollowsThePrintedRow) {
    Dataset q(dm->ConexaoBD);
    q.setSql(QStringLiteral("select idturma, nome from tbturma where idempresa = 1 order by idturma"));
    q.open();
    DatasetSource fonte(q);
    Report r;
    r.setSource(fonte);
    r.detail.setHeight(5).field({0, 50}, QStringLiteral("nome"));
    QStringList vistos;
    // The handler reads q directly, not the source; it sees the printed row's name only if the
    // source moves the dataset's own cursor as the report walks the rows.
    r.detail.beforePrint = [&](drav::report::BandEvent &) { vistos << q.fieldByName("nome").asString(); };
    const auto doc = r.generate();
    EXPECT_EQ(vistos, QStringList({"MENSALISTA", "TURMA DO JOÃO", "TURMA DA ANA"}));
    // The printed texts and the names read from q must agree row for row.
    EXPECT_EQ(doc.texts(), vistos);
}

TEST_F(FonteDataset, ANewStatementGivesItsOwnFields) {
    Dataset q(dm->ConexaoBD);
    q.setSql(QStringLiteral("select idturma, nome from tbturma where idempresa = 1 order by idturma"));
    q.open();
    DatasetSource fonte(q);
    ASSERT_TRUE(fonte.first());
    // The same q is given a new statement and reopened while the source stays as built; the source
    // must drop the old columns and pick up the new ones.
    q.setSql(QStringLiteral(
        "select descricao, idvariedade from tbvariedade where idempresa = 1 order by idvariedade"));
    q.open();
    ASSERT_TRUE(fonte.first());
    EXPECT_EQ(fonte.fields(), QStringList({"descricao", "idvariedade"}));
    EXPECT_EQ(fonte.value(QStringLiteral("descricao")).toString(), QStringLiteral("CATUAÍ VERMELHO"));
    q.close();
    // Once q is closed, first() returns false instead of reading stale rows.
    EXPECT_FALSE(fonte.first()) << "a closed dataset has no rows";
}

} // namespace

namespace {

TEST_F(FonteDataset, ALayoutAfterTheStatementChangedReadsTheNewColumns) {
    Dataset q(dm->ConexaoBD);
    // The source and the report are set up before q has any statement, so the field "nome" in the
    // layout can only be found when generate() runs.
    DatasetSource fonte(q);
    Report r;
    r.setSource(fonte);
    r.detail.setHeight(5).field({0, 50}, QStringLiteral("nome"));
    q.setSql(QStringLiteral("select idturma, nome from tbturma where idempresa = 1 order by idturma"));
    q.open();
    EXPECT_EQ(r.generate().texts(), QStringList({"MENSALISTA", "TURMA DO JOÃO", "TURMA DA ANA"}));
    // The second statement replaces idturma with responsavel; generating again must still print
    // the nome column found by name.
    q.setSql(QStringLiteral("select responsavel, nome from tbturma where idempresa = 1 order by idturma"));
    q.open();
    EXPECT_EQ(r.generate().texts(), QStringList({"MENSALISTA", "TURMA DO JOÃO", "TURMA DA ANA"}));
}

} // namespace

namespace {

// Sorted rows repeat the cell above them, and the source hands the value
// read for that cell out again: a neighbour that differs in any way (an
// accent, empty against NULL, a zero date) must still read as itself.
TEST_F(FonteDataset, RepeatedCellsReadAsTheirNeighboursAndDifferentOnesAsThemselves) {
    // Seven rows with neighbours that are equal, differ by an accent, or differ as empty text
    // against NULL and a zero date against a real one.
    conn().execute(QStringLiteral("CREATE TABLE tbcelulas (n int primary key, t varchar(10), d date,"
                                  " v decimal(8,2))"));
    conn().execute(QStringLiteral("INSERT INTO tbcelulas VALUES (1, 'ANA', '2024-03-01', 2.50),"
                                  " (2, 'ANA', '2024-03-01', 2.50), (3, 'ANÁ', '2024-03-01', 2.50),"
                                  " (4, '', '0000-00-00', 2.5), (5, null, null, null),"
                                  " (6, '', '2024-03-02', 3.75), (7, 'ANA', '2024-03-02', 3.75)"));
    Dataset q(dm->ConexaoBD);
    q.setSql(QStringLiteral("select n, t, d, v from tbcelulas order by n"));
    q.open();
    DatasetSource fonte(q);
    struct Esperado {
        QVariant t, d, v;
    };
    const QDate primeiro(2024, 3, 1), segundo(2024, 3, 2);
    // Row 4 inserts 2.5 into decimal(8,2) and reads 2.5 like the 2.50 rows; its zero date reads as
    // a null date, and row 5 reads null in all three columns.
    const Esperado esperados[] = {{QStringLiteral("ANA"), primeiro, 2.5},
                                  {QStringLiteral("ANA"), primeiro, 2.5},
                                  {QStringLiteral("ANÁ"), primeiro, 2.5},
                                  {QStringLiteral(""), {}, 2.5},
                                  {{}, {}, {}},
                                  {QStringLiteral(""), segundo, 3.75},
                                  {QStringLiteral("ANA"), segundo, 3.75}};
    ASSERT_TRUE(fonte.first());
    for (const Esperado &e : esperados) {
        const QString linha = QStringLiteral("linha %1").arg(fonte.value(QStringLiteral("n")).toInt());
        EXPECT_EQ(fonte.value(QStringLiteral("t")), e.t) << qPrintable(linha);
        // The null state is checked on its own, since row 4's empty text and row 5's NULL must not
        // pass for each other.
        EXPECT_EQ(fonte.value(QStringLiteral("t")).isNull(), e.t.isNull()) << qPrintable(linha);
        // Column 1 is t, so reading by position must give the same value as reading by name.
        EXPECT_EQ(fonte.valueAt(1), fonte.value(QStringLiteral("t"))) << qPrintable(linha);
        EXPECT_EQ(fonte.value(QStringLiteral("d")), e.d) << qPrintable(linha);
        EXPECT_EQ(fonte.value(QStringLiteral("v")), e.v) << qPrintable(linha);
        // next() is called after the seventh row as well; the check after the loop then confirms
        // that no eighth row exists.
        fonte.next();
    }
    EXPECT_FALSE(fonte.next());
}

TEST_F(FonteDataset, AColumnThatStopsOrStartsRepeatingReadsRightThroughout) {
    // Unique names for 100 rows, then one name repeated: the source stops
    // comparing the first column early and keeps comparing the second.
    conn().execute(
        QStringLiteral("CREATE TABLE tbcelulas (n int primary key, t varchar(20), u varchar(20))"));
    // Rows 1 to 200 come from the seq_1_to_200 sequence. t is unique up to row 100 and 'IGUAL'
    // after it; u is 'MESMO' except on every 50th row, so row 150 reads t = "IGUAL" and u = "OUTRO
    // 150".
    conn().execute(
        QStringLiteral("INSERT INTO tbcelulas SELECT seq, if(seq <= 100, concat('NOME ', seq), 'IGUAL'),"
                       " if(seq % 50 = 0, concat('OUTRO ', seq), 'MESMO') FROM seq_1_to_200"));
    Dataset q(dm->ConexaoBD);
    q.setSql(QStringLiteral("select n, t, u from tbcelulas order by n"));
    q.open();
    DatasetSource fonte(q);
    ASSERT_TRUE(fonte.first());
    for (int n = 1; n <= 200; ++n) {
        // ASSERT stops the loop at the first row out of step, rather than reporting every row
        // after it.
        ASSERT_EQ(fonte.valueAt(0).toInt(), n);
        EXPECT_EQ(fonte.valueAt(1).toString(),
                  n <= 100 ? QStringLiteral("NOME %1").arg(n) : QStringLiteral("IGUAL"));
        EXPECT_EQ(fonte.valueAt(2).toString(),
                  n % 50 == 0 ? QStringLiteral("OUTRO %1").arg(n) : QStringLiteral("MESMO"));
        fonte.next();
    }
}

TEST_F(FonteDataset, TheSameBytesUnderAnotherStatementReadWithTheirNewType) {
    Dataset q(dm->ConexaoBD);
    DatasetSource fonte(q);
    // The text '2024-03-01' first arrives as a string; the second statement returns the same
    // characters as a date.
    q.setSql(QStringLiteral("select '2024-03-01' as c"));
    q.open();
    ASSERT_TRUE(fonte.first());
    EXPECT_EQ(fonte.valueAt(0).typeId(), QMetaType::QString);
    q.setSql(QStringLiteral("select cast('2024-03-01' as date) as c"));
    q.open();
    // Read before first(): after the reopen, the source already reports the new row with its date
    // type, not the string from the old statement.
    EXPECT_EQ(fonte.valueAt(0), QVariant(QDate(2024, 3, 1)));
    ASSERT_TRUE(fonte.first());
    EXPECT_EQ(fonte.valueAt(0), QVariant(QDate(2024, 3, 1)));
}

TEST_F(FonteDataset, ARowBeingEditedReadsItsNewValues) {
    Dataset q(dm->ConexaoBD);
    q.setSql(QStringLiteral("select idturma, nome from tbturma where idempresa = 1 order by idturma"));
    q.open();
    DatasetSource fonte(q);
    ASSERT_TRUE(fonte.first());
    EXPECT_EQ(fonte.valueAt(1), QVariant(QStringLiteral("MENSALISTA")));
    q.edit();
    // The edit is not posted, yet valueAt sees it, so the source reads the row's current buffer.
    q.fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("OUTRO NOME"));
    EXPECT_EQ(fonte.valueAt(1), QVariant(QStringLiteral("OUTRO NOME")));
    q.cancel();
    // cancel() drops the edit, and the source reads the stored value again.
    EXPECT_EQ(fonte.valueAt(1), QVariant(QStringLiteral("MENSALISTA")));
}

} // namespace
