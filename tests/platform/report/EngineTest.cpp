/*
 * Tests of Report::generate on the fixture listing. Each test builds a report with buildListing,
 * changes one setting, band or hook, generates a Document and checks the bands it placed. Bands
 * are read back through Document::bandsOf and Page::bands in printing order, then compared by
 * their line() text, kind, box or fill. Expected totals follow from the fixture rows, so a change
 * to productionRows or numberedRows changes the strings here. Every expected string shows printed
 * numbers with a comma as the decimal separator.
 */
#include "Fixture.h"

#include <gtest/gtest.h>

namespace drav::report::test {
namespace {

// Returns the line() text of each band in the given order, so a whole run of bands compares in one
// expectation.
QStringList lines(const std::vector<const PlacedBand *> &bands) {
    QStringList out;
    for (const PlacedBand *b : bands)
        out << b->line();
    return out;
}

// The fixture rows are already ordered by idturma, so each of the three key values opens exactly
// one group header. All fifteen bands fit on the first page.
TEST(ReportEngine, GroupStartsWhenTheKeyChanges) {
    auto rows = productionRows();
    Report r;
    buildListing(r, *rows);
    const Document doc = r.generate();

    EXPECT_EQ(lines(doc.bandsOf(BandKind::GroupHeader)),
              (QStringList{"TURMA: | ALFA", "TURMA: | BETA", "TURMA: | GAMA"}));
    // Bands in order: header, details of the group, footer.
    QStringList order;
    for (const PlacedBand &b : doc.pages[0].bands)
        order << bandKindName(b.kind);
    EXPECT_EQ(order.join(u' '), "pageHeader columnHeader groupHeader detail detail groupFooter groupHeader detail "
                                "groupFooter groupHeader detail detail detail groupFooter summary");
}

// ALFA adds 10 + 4 and 25 + 10, BETA has only 7,5 and 18,75, and GAMA adds 2 + 3 + 1 and 5 + 7,5 +
// 2,5. Each footer equals its own group alone, which shows that the sums restart after every
// group.
TEST(ReportEngine, GroupFooterSumsStartAgainForEachGroup) {
    auto rows = productionRows();
    Report r;
    buildListing(r, *rows);
    const Document doc = r.generate();

    EXPECT_EQ(lines(doc.bandsOf(BandKind::GroupFooter)),
              (QStringList{"Total da Turma: | 14,0 | R$35,00", "Total da Turma: | 7,5 | R$18,75",
                           "Total da Turma: | 6,0 | R$15,00"}));
}

// The summary covers all six rows: qtd 10 + 4 + 7,5 + 2 + 3 + 1 = 27,5, valor 68,75, and the
// DetailCount field gives 6.
TEST(ReportEngine, SummarySumsTheWholeReportAndCountsDetails) {
    auto rows = productionRows();
    Report r;
    buildListing(r, *rows);
    const Document doc = r.generate();

    ASSERT_EQ(doc.bandsOf(BandKind::Summary).size(), 1u);
    EXPECT_EQ(doc.bandsOf(BandKind::Summary)[0]->line(), "TOTAL DE PRODUÇÕES | 6 | TOTAL | 27,5 | R$68,75");
}

// For ALFA, the values 25 and 10 give count 2, min 10, max 25 and average 17,50. BETA's single row
// makes min, max and average equal.
TEST(ReportEngine, MinMaxAverageAndCountOverTheGroup) {
    auto rows = productionRows();
    Report r;
    buildListing(r, *rows);
    Band &f = r.groups()[0].footer;
    // Clearing drops the label and the sums buildListing put in this footer, so its line holds
    // only the four new aggregates.
    f.elements().clear();
    f.count({0, 20});
    f.min({20, 30}, "valor").mask("R$ 0.00");
    f.max({50, 30}, "valor").mask("R$ 0.00");
    f.average({80, 30}, "valor").mask("R$ 0.00");
    const Document doc = r.generate();

    EXPECT_EQ(lines(doc.bandsOf(BandKind::GroupFooter)),
              (QStringList{"2 | R$ 10,00 | R$ 25,00 | R$ 17,50", "1 | R$ 18,75 | R$ 18,75 | R$ 18,75",
                           "3 | R$ 2,50 | R$ 7,50 | R$ 5,00"}));
}

// With resetAfterPrint(false) the qtd sum is not cleared after each footer prints, so it runs over
// the report: 14, then 14 + 7,5 = 21,5, then 21,5 + 6 = 27,5.
TEST(ReportEngine, FooterTotalsCanRunOverTheReport) {
    auto rows = productionRows();
    Report r;
    buildListing(r, *rows);
    Band &f = r.groups()[0].footer;
    f.elements().clear();
    f.sum({0, 30}, "qtd").resetAfterPrint(false);
    const Document doc = r.generate();

    EXPECT_EQ(lines(doc.bandsOf(BandKind::GroupFooter)), (QStringList{"14", "21,5", "27,5"}));
}

// With newPage set on the group, each of the three groups starts its own page. Every page repeats
// the page header and column header above its one group header, and the summary lands on the third
// page after the last group.
TEST(ReportEngine, EachGroupOnANewPage) {
    auto rows = productionRows();
    Report r;
    buildListing(r, *rows);
    r.groups()[0].newPage = true;
    const Document doc = r.generate();

    ASSERT_EQ(doc.pageCount(), 3);
    for (const Page &p : doc.pages) {
        EXPECT_EQ(p.bands.front().kind, BandKind::PageHeader);
        EXPECT_EQ(p.count(BandKind::GroupHeader), 1);
        EXPECT_EQ(p.count(BandKind::ColumnHeader), 1);
    }
    EXPECT_EQ(doc.pages[1].bandsOf(BandKind::GroupHeader)[0]->line(), "TURMA: | BETA");
    EXPECT_EQ(doc.pages[2].count(BandKind::Summary), 1);
}

// summaryOnNewPage moves the summary alone onto a second page. That page holds no details and
// still opens with the page header.
TEST(ReportEngine, SummaryOnANewPage) {
    auto rows = productionRows();
    Report r;
    buildListing(r, *rows);
    r.summaryOnNewPage = true;
    const Document doc = r.generate();

    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pages[1].count(BandKind::Summary), 1);
    EXPECT_EQ(doc.pages[1].count(BandKind::Detail), 0);
    EXPECT_EQ(doc.pages[1].bands.front().kind, BandKind::PageHeader);
}

// The sub-detail reads its own orders source, and its block comes after the main listing and just
// before the summary. Its footer sum is fed by the sub-detail band, so it adds 14,0 and 13,5 to
// 27,5 instead of summing the main detail.
TEST(ReportEngine, SubDetailRowsFollowTheMainDetails) {
    auto rows = productionRows();
    MemoryRowSource orders({"idordem", "total"}, {{5, 14.0}, {9, 13.5}});
    Report r;
    buildListing(r, *rows);
    SubDetail &s = r.subDetail(orders);
    s.header.setHeight(5).label({0, 60}, "ORDEM DE SERVIÇO");
    s.detail.setHeight(5);
    s.detail.field({0, 30}, "idordem").mask("00000");
    s.detail.field({30, 30}, "total").mask("0.0");
    s.footer.setHeight(5);
    s.footer.sum({30, 30}, "total").feedBy(s.detail).mask("0.0");
    const Document doc = r.generate();

    QStringList tail;
    const auto &bands = doc.pages.back().bands;
    // Only the last five bands of the last page are compared: the four sub-detail bands and the
    // summary.
    for (auto it = bands.end() - 5; it != bands.end(); ++it)
        tail << bandKindName(it->kind) + u'=' + it->line();
    EXPECT_EQ(tail, (QStringList{"subDetailHeader=ORDEM DE SERVIÇO", "subDetail=00005 | 14,0", "subDetail=00009 | 13,5",
                                 "subDetailFooter=27,5", "summary=TOTAL DE PRODUÇÕES | 6 | TOTAL | 27,5 | R$68,75"}));
}

// With perDetailRow set, the sub-detail prints after every main detail row. The detail hook runs
// first and fills workers for that order, so order 1 is followed by ANA and BIA and order 2 by
// CAIO.
TEST(ReportEngine, SubDetailPerDetailRowIsRepositionedByTheDetailHook) {
    MemoryRowSource master({"idordem"}, {{1}, {2}});
    MemoryRowSource workers({"nome"});
    Report r;
    r.setSource(master);
    r.detail.setHeight(5).field({0, 20}, "idordem");
    r.detail.beforePrint = [&](BandEvent &ev) {
        const int order = ev.row["idordem"].toInt();
        // Assigns new rows into the same workers object that was passed to r.subDetail, so the
        // sub-detail reads the current order's workers.
        workers = MemoryRowSource({"nome"}, order == 1 ? std::vector<QVariantList>{{"ANA"}, {"BIA"}}
                                                       : std::vector<QVariantList>{{"CAIO"}});
    };
    SubDetail &s = r.subDetail(workers);
    s.perDetailRow = true;
    s.detail.setHeight(5).field({20, 40}, "nome");
    const Document doc = r.generate();

    QStringList order;
    for (const PlacedBand &b : doc.pages[0].bands)
        order << b.line();
    EXPECT_EQ(order, (QStringList{"1", "ANA", "BIA", "2", "CAIO"}));
}

// Landscape turns the page to 297 by 210 mm. The page header's box starts at the 10 mm margins,
// spans 297 - 20 = 277 mm and keeps the header's height of 20.
TEST(ReportEngine, LandscapePage) {
    auto rows = productionRows();
    Report r;
    buildListing(r, *rows);
    r.setLandscape();
    const Document doc = r.generate();

    EXPECT_EQ(doc.orientation, Orientation::Landscape);
    EXPECT_EQ(doc.pageSize, QSizeF(297, 210));
    EXPECT_EQ(doc.pages[0].bands[0].box, QRectF(10, 10, 277, 20));
}

// Two generations from one Report must give identical dumps. runningAverage lives outside the
// report, so beforeGenerate resets it; without the reset the second summary would show 358,00.
// With numberedRows(120, 25), i % 7 over 1..120 is 17 full cycles of 0..6 (17 × 21 = 357) plus 120
// % 7 = 1, giving 358, and half of that is 179,00.
TEST(ReportEngine, SecondGenerationGivesTheSamePages) {
    auto rows = numberedRows(120, 25);
    Report r;
    buildListing(r, *rows);
    // A running value of the report's own, reset where every generation starts.
    double runningAverage = 0;
    r.beforeGenerate = [&] { runningAverage = 0; };
    // The label has no text of its own; summary.beforePrint sets its value just before the band
    // prints.
    Element &avg = r.summary.label({150, 1, 40, 5}, {}).mask("0.00");
    r.detail.afterPrint = [&](BandEvent &ev) { runningAverage += ev.row["qtd"].toDouble() / 2; };
    r.summary.beforePrint = [&](BandEvent &) { avg.setValue(runningAverage); };

    const QString first = r.generate().dump();
    const QString second = r.generate().dump();
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first.contains("\"TOTAL DE PRODUÇÕES\""));
    EXPECT_TRUE(first.contains("\"179,00\"")) << "sum of qtd/2 over 120 rows";
}

// Without groups, 150 rows spill past two pages. Every page opens with the page header, whose
// PageNumber text shows that page's number, followed by the column header. The date text comes
// from fixedNow, pinned by buildListing.
TEST(ReportEngine, PageHeaderOnEveryPageWithItsNumber) {
    auto rows = numberedRows(150);
    Report r;
    buildListing(r, *rows, false);
    const Document doc = r.generate();

    ASSERT_GT(doc.pageCount(), 2);
    for (const Page &p : doc.pages) {
        ASSERT_EQ(p.bands[0].kind, BandKind::PageHeader);
        EXPECT_EQ(p.bands[0].texts(), (QStringList{"RELAÇÃO DE PRODUÇÃO", "Data/Hora: 14/03/2024 09:30:05",
                                                   QStringLiteral("Página: %1").arg(p.number),
                                                   "FAZENDA MODELO - SAFRA 2024"}));
        EXPECT_EQ(p.bands[1].kind, BandKind::ColumnHeader);
        // Nothing crosses the bottom margin.
        EXPECT_LE(p.bands.back().box.bottom(), 287.0 + 1e-6);
    }
}

// A 5 mm page footer sits at 287 - 5 = 282 on both pages, including the last page, which ends
// early. Every other band must stay above 282.
TEST(ReportEngine, PageFooterAtTheBottomOfEveryPageTheLastToo) {
    auto rows = numberedRows(80);
    Report r;
    buildListing(r, *rows, false);
    r.pageFooter.setHeight(5).system({0, 190}, SystemField::PageNumber).right();
    const Document doc = r.generate();

    ASSERT_EQ(doc.pageCount(), 2);
    for (const Page &p : doc.pages) {
        const PlacedBand &last = p.bands.back();
        EXPECT_EQ(last.kind, BandKind::PageFooter);
        EXPECT_EQ(last.box, QRectF(10, 282, 190, 5));
        EXPECT_EQ(last.line(), QString::number(p.number));
        for (const PlacedBand &b : p.bands) {
            if (b.kind != BandKind::PageFooter) {
                EXPECT_LE(b.box.bottom(), 282.0 + 1e-6);
            }
        }
    }
}

// Alternate shading counts details over the whole report: even indexes are grey and odd ones
// white.
TEST(ReportEngine, AlternateShadingRunsOnAcrossPages) {
    auto rows = numberedRows(120);
    Report r;
    buildListing(r, *rows, false);
    r.title.setHeight(5).label({0, 190}, "Período: 01/03/2024 a 14/03/2024");
    const Document doc = r.generate();

    ASSERT_GT(doc.pageCount(), 1);
    const auto details = doc.bandsOf(BandKind::Detail);
    ASSERT_EQ(details.size(), 120u);
    for (std::size_t i = 0; i < details.size(); ++i)
        ASSERT_EQ(details[i]->fill, i % 2 == 0 ? kShadeGrey : QColor(Qt::white)) << "detail " << i;
    // The title makes room for an odd count of rows on the first page, so a
    // pattern restarted per page would show here.
    EXPECT_EQ(doc.pages[0].count(BandKind::Detail) % 2, 1);
    // The first page ends on an odd count, so its last row has an even index and is grey; the
    // second page then continues with white.
    EXPECT_EQ(doc.pages[1].bandsOf(BandKind::Detail)[0]->fill, QColor(Qt::white));
}

// ByRowNumber starts with white and alternates with kButtonFace, the reverse of the Alternate
// colours above.
TEST(ReportEngine, ShadingByRowNumber) {
    auto rows = productionRows();
    Report r;
    buildListing(r, *rows);
    r.detail.setShading(Shading::ByRowNumber);
    const Document doc = r.generate();

    const auto details = doc.bandsOf(BandKind::Detail);
    ASSERT_EQ(details.size(), 6u);
    for (std::size_t i = 0; i < details.size(); ++i)
        EXPECT_EQ(details[i]->fill, i % 2 == 0 ? QColor(Qt::white) : kButtonFace);
}

// The hook sets ev.print to false when qtd is below 3, which drops DANIEL (2) and FABIO (1). The
// four rows left give qtd 10 + 4 + 7,5 + 3 = 24,5 and valor 25 + 10 + 18,75 + 7,5 = 61,25, so the
// dropped bands are neither counted nor summed.
TEST(ReportEngine, HookLeavesABandOutAndItIsNeitherCountedNorSummed) {
    auto rows = productionRows();
    Report r;
    buildListing(r, *rows);
    r.detail.beforePrint = [](BandEvent &ev) { ev.print = ev.row["qtd"].toDouble() >= 3; };
    const Document doc = r.generate();

    EXPECT_EQ(doc.bandsOf(BandKind::Detail).size(), 4u);
    EXPECT_EQ(doc.bandsOf(BandKind::Summary)[0]->line(), "TOTAL DE PRODUÇÕES | 4 | TOTAL | 24,5 | R$61,25");
}

TEST(ReportEngine, RowsAHookKeepsStayAsTheyWerePrinted) {
    // The engine reads each row into storage it reuses: a copy taken by a
    // hook must not change under it.
    MemoryRowSource rows({"idordem", "nome"},
                         {{1, QStringLiteral("ANA")}, {2, QStringLiteral("BRUNO")}, {3, QStringLiteral("CARLA")}});
    Report r;
    r.setSource(rows);
    r.detail.setHeight(5).field({0, 30}, "nome");
    std::vector<Row> kept;
    // push_back copies the Row. idordem is read from the copies later even though the band prints
    // only nome, so the whole row must survive.
    r.detail.beforePrint = [&](BandEvent &ev) { kept.push_back(ev.row); };
    r.generate();

    QStringList names;
    for (const Row &row : kept)
        names << row["idordem"].toString() + u' ' + row["nome"].toString();
    EXPECT_EQ(names, (QStringList{"1 ANA", "2 BRUNO", "3 CARLA"}));
}

TEST(ReportEngine, ComputedLabelsAndAggregatesOverThem) {
    // The "Média" column of a summary per order: total / colab, 0 without entries.
    MemoryRowSource rows({"idordem", "total", "colab"}, {{5, 75.0, 3}, {6, 10.0, 0}});
    Report r;
    r.setSource(rows);
    r.detail.setHeight(5);
    Element &media = r.detail.label({0, 30}, {}).mask("R$ 0.00");
    // Sets the label's value before each band prints: order 5 gives 75 / 3 = 25,00, and colab 0
    // gives 0 instead of dividing.
    r.detail.beforePrint = [&](BandEvent &ev) {
        const int colab = ev.row["colab"].toInt();
        media.setValue(colab == 0 ? 0.0 : ev.row["total"].toDouble() / colab);
    };
    // The compute callback runs per row on the row itself: 75 × 2 = 150,0 and 10 × 2 = 20,0.
    r.detail.compute({30, 30}, [](const Row &row) { return row["total"].toDouble() * 2; }).mask("0.0");
    // The aggregate sums the values the hook set into media, 25 + 0, rather than a source column.
    r.summary.setHeight(5).aggregate({0, 30}, AggregateKind::Sum, media).mask("R$ 0.00");
    const Document doc = r.generate();

    EXPECT_EQ(lines(doc.bandsOf(BandKind::Detail)), (QStringList{"R$ 25,00 | 150,0", "R$ 0,00 | 20,0"}));
    EXPECT_EQ(doc.bandsOf(BandKind::Summary)[0]->line(), "R$ 25,00");
}

// With 100 rows and an 8 mm title, the title prints on the first page and on no later page.
TEST(ReportEngine, TitleOnlyOnTheFirstPage) {
    auto rows = numberedRows(100);
    Report r;
    buildListing(r, *rows, false);
    r.title.setHeight(8).label({0, 190}, "Período: 01/03/2024 a 14/03/2024");
    const Document doc = r.generate();

    ASSERT_GT(doc.pageCount(), 1);
    EXPECT_EQ(doc.pages[0].count(BandKind::Title), 1);
    EXPECT_EQ(doc.pages[1].count(BandKind::Title), 0);
}

// "quantidade" is not a column of productionRows, so generate throws invalid_argument instead of
// printing an empty field.
TEST(ReportEngine, MisspeltFieldIsAnError) {
    auto rows = productionRows();
    Report r;
    buildListing(r, *rows);
    r.detail.field({0, 10}, "quantidade");
    EXPECT_THROW(r.generate(), std::invalid_argument);
}

// A 400 mm detail is taller than any page. generate must still finish, placing all six details on
// at most seven pages.
TEST(ReportEngine, BandTallerThanAPageDoesNotLoop) {
    auto rows = productionRows();
    Report r;
    buildListing(r, *rows, false);
    r.detail.setHeight(400);
    const Document doc = r.generate();
    EXPECT_EQ(doc.bandsOf(BandKind::Detail).size(), 6u);
    EXPECT_LE(doc.pageCount(), 7);
}

// An empty source that has the listing's columns still gives one page, and its summary shows count
// 0 and zero sums.
TEST(ReportEngine, EmptySourcePrintsHeaderAndSummary) {
    MemoryRowSource none({"idturma", "turma", "nome", "qtd", "valor"});
    Report r;
    buildListing(r, none);
    const Document doc = r.generate();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.bandsOf(BandKind::Summary)[0]->line(), "TOTAL DE PRODUÇÕES | 0 | TOTAL | 0,0 | R$0,00");
}

// 130 rows at 50 per team make three groups (50, 50, 30) over three pages. qtd is 18 cycles of 21
// = 378 plus 127..130 adding 1 + 2 + 3 + 4, so 388; valor is 388 × 2,5 = 970. The dump is compared
// to a stored golden file.
TEST(ReportEngine, GoldenThreePageListing) {
    auto rows = numberedRows(130, 50);
    Report r;
    buildListing(r, *rows);
    r.pageFooter.setHeight(5).label({0, 190}, "DravTolvera").italic().size(7);
    const Document doc = r.generate();

    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.bandsOf(BandKind::Detail).size(), 130u);
    EXPECT_EQ(doc.bandsOf(BandKind::GroupFooter).size(), 3u);
    EXPECT_EQ(doc.bandsOf(BandKind::Summary)[0]->line(),
              "TOTAL DE PRODUÇÕES | 130 | TOTAL | 388,0 | R$970,00");
    const QString dump = doc.dump();
    EXPECT_EQ(dump, golden("three-page-listing.txt", dump));
}

} // namespace
} // namespace drav::report::test
