// What hooks, counts, shades and totals see at page breaks and around bands
// that a hook leaves out; totals summed exactly.

#include "Fixture.h"

#include <gtest/gtest.h>

namespace drav::report::test {
namespace {

// A listing of `count` rows without groups whose page header and footer
// print the detail count.
void countingListing(Report &r, RowSource &rows) {
    buildListing(r, rows, false);
    r.pageHeader.system({100, 13, 40, 5}, SystemField::DetailCount, QStringLiteral("até aqui: "));
    r.pageFooter.setHeight(5).system({0, 60}, SystemField::DetailCount, QStringLiteral("impressos: "));
}

// Returns the first text of the band that starts with prefix, or an empty string, so a missing
// field fails the comparison instead of matching.
QString textOf(const PlacedBand &band, const QString &prefix) {
    for (const QString &t : band.texts())
        if (t.startsWith(prefix))
            return t;
    return {};
}

// The 60 rows spill onto a second page: page one's footer and page two's header must both show the
// rows on page one, and the last footer all 60.
TEST(BandRules, PageFooterAndNextHeaderCountOnlyTheRowsPrintedBefore) {
    auto rows = numberedRows(60);
    Report r;
    countingListing(r, *rows);
    const Document doc = r.generate();

    ASSERT_EQ(doc.pageCount(), 2);
    const int onFirst = doc.pages[0].count(BandKind::Detail);
    EXPECT_EQ(textOf(*doc.pages[0].bandsOf(BandKind::PageFooter)[0], "impressos"),
              QStringLiteral("impressos: %1").arg(onFirst));
    EXPECT_EQ(textOf(*doc.pages[1].bandsOf(BandKind::PageHeader)[0], "até aqui"),
              QStringLiteral("até aqui: %1").arg(onFirst));
    EXPECT_EQ(textOf(*doc.pages[1].bandsOf(BandKind::PageFooter)[0], "impressos"), "impressos: 60");
}

// Each header's "turma" field must match the first detail row of its own page, not the last row
// printed before the break.
TEST(BandRules, EveryPageHeaderAndTheTitleSeeTheRowTheyStartWith) {
    auto rows = numberedRows(130, 50);
    Report r;
    buildListing(r, *rows);
    r.pageHeader.field({120, 13, 60, 5}, QStringLiteral("turma"));
    r.title.setHeight(5).field({0, 100}, QStringLiteral("nome"));
    const Document doc = r.generate();

    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_TRUE(doc.pages[0].bandsOf(BandKind::PageHeader)[0]->texts().contains("TURMA 1"));
    EXPECT_EQ(doc.bandsOf(BandKind::Title)[0]->line(), "COLABORADOR 00001");
    for (const Page &p : doc.pages) {
        SCOPED_TRACE(p.number);
        const QString firstRowTeam = p.bandsOf(BandKind::Detail)[0]->texts()[0];
        // The first detail text ends in the row number after twelve characters, as "COLABORADOR
        // 00001"; rows 1 to 50 are team 1, so row 51 gives (51 - 1) / 50 + 1 = 2.
        const int team = (firstRowTeam.mid(12).toInt() - 1) / 50 + 1;
        EXPECT_TRUE(
            p.bandsOf(BandKind::PageHeader)[0]->texts().contains(QStringLiteral("TURMA %1").arg(team)));
    }
}

// The hooks run after the totals are stored in the elements: each group footer sees its team's sum
// and the summary sees 35 + 18.75 + 15 = 68.75.
TEST(BandRules, HooksReadTheTotalsTheBandPrints) {
    auto rows = productionRows();
    Report r;
    buildListing(r, *rows);
    Band &footer = r.groups()[0].footer;
    const Element &teamValue = footer.elements()[2];
    QStringList seenByFooter;
    footer.beforePrint = [&](BandEvent &) { seenByFooter << teamValue.value().toString(); };
    const Element &grandValue = r.summary.elements().back();
    QString seenBySummary;
    r.summary.beforePrint = [&](BandEvent &) { seenBySummary = grandValue.value().toString(); };
    r.generate();

    EXPECT_EQ(seenByFooter, (QStringList{"35", "18.75", "15"}));
    EXPECT_EQ(seenBySummary, "68.75");
}

// Shading alternates over the bands actually printed, so with BRUNO's row left out the five
// remaining details still go grey, white, grey from the first.
TEST(BandRules, ABandLeftOutTakesNoShade) {
    auto rows = productionRows();
    Report r;
    buildListing(r, *rows, false);
    r.detail.beforePrint = [](BandEvent &ev) { ev.print = ev.row["nome"] != "BRUNO"; };
    const Document doc = r.generate();

    const auto details = doc.bandsOf(BandKind::Detail);
    ASSERT_EQ(details.size(), 5u);
    for (std::size_t i = 0; i < details.size(); ++i)
        EXPECT_EQ(details[i]->fill, i % 2 == 0 ? kShadeGrey : QColor(Qt::white))
            << details[i]->line().toStdString();
}

// 4,001 half-cent values whose sum as binary doubles ends a hair below
// R$198.932,845, so that a double total prints one cent short.
TEST(BandRules, MoneyTotalsAreExactOverThousandsOfHalfCents) {
    MemoryRowSource rows({"valor"});
    for (int i = 1; i <= 4001; ++i)
        rows.append({(((i * 15) % 9973) * 2 + 1) * 0.005});
    Report r;
    r.setSource(rows);
    r.detail.setHeight(0);
    r.summary.setHeight(5).sum({0, 60}, "valor").mask("R$#,##0.00");
    r.summary.average({60, 60}, "valor").mask("0.000000");
    const Document doc = r.generate();

    // The exact sum 198932.845 rounds half away to 198.932,85, and the average 198932.845 / 4001
    // prints as 49,720781 to six places.
    EXPECT_EQ(doc.bandsOf(BandKind::Summary)[0]->line(), "R$198.932,85 | 49,720781");
}

// Integers, decimals, a qint64 beyond 32 bits and a null value are summed without drift: 1.005 +
// 2.005 - 0.005 is 3.005, which rounds to 3,01, and the null adds nothing to 2.5.
TEST(BandRules, SumsOfIntegersAndMixedValuesStayExact) {
    struct Case {
        QVariantList values;
        QString mask;
        QString expected;
    };
    const std::vector<Case> cases{
        {{1, 2, 3}, "0", "6"},
        {{0.1, 0.2, 0.3, 0.4}, "0.00", "1,00"},
        {{1.005, 2.005, -0.005}, "0.00", "3,01"},
        {{qint64(4000000000), 0.5}, "0.0", "4000000000,5"},
        {{QVariant(), 2.5}, "0.0", "2,5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        MemoryRowSource rows({"v"});
        for (const QVariant &v : c.values)
            rows.append({v});
        Report r;
        r.setSource(rows);
        r.summary.setHeight(5).sum({0, 60}, "v").mask(c.mask);
        EXPECT_EQ(r.generate().bandsOf(BandKind::Summary)[0]->line(), c.expected);
    }
}

} // namespace
} // namespace drav::report::test
