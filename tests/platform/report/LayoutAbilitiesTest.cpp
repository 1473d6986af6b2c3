// Layouts the later reports need: stretching memo text, values derived from
// totals, captions over several columns and set by code, dashed rules, bold
// columns, and group headers kept with their first row.

#include "Fixture.h"

#include "platform/report/Render.h"

#include <gtest/gtest.h>

namespace drav::report::test {
namespace {

// Returns the first text item whose text equals text exactly, or nullptr when none does.
const TextItem *textItem(const PlacedBand &band, const QString &text) {
    for (const Item &item : band.items)
        if (const auto *t = std::get_if<TextItem>(&item); t && t->text == text)
            return t;
    return nullptr;
}

// A short note keeps the 5 mm band, while the long note wraps at 60 mm and grows the band past 12
// mm. The field's 1 mm top offset is kept, so the memo height plus 1 equals the band height, and
// the next band starts where the stretched one ends. When DRAV_REPORT_SNAPSHOT names a folder, the
// page is also saved as a PNG.
TEST(LayoutAbilities, ABandStretchesForItsMemoText) {
    const QString longNote =
        QStringLiteral("Título renegociado com o fornecedor; o saldo restante vence no fim do "
                       "mês seguinte, sem juros, conforme combinado por telefone com o gerente.");
    MemoryRowSource rows({"obs"}, {{QStringLiteral("curta")}, {longNote}, {QStringLiteral("curta")}});
    Report r;
    r.setSource(rows);
    r.detail.setHeight(5).field({0, 1, 60, 4}, "obs").stretch();
    const Document doc = r.generate();

    const auto details = doc.bandsOf(BandKind::Detail);
    ASSERT_EQ(details.size(), 3u);
    EXPECT_DOUBLE_EQ(details[0]->box.height(), 5);
    EXPECT_GT(details[1]->box.height(), 12) << "several lines at 60 mm";
    const TextItem *memo = textItem(*details[1], longNote);
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->wrap());
    EXPECT_DOUBLE_EQ(memo->box.height() + 1, details[1]->box.height()) << "the box keeps its top offset";
    EXPECT_DOUBLE_EQ(details[2]->box.top(), details[1]->box.bottom()) << "the next band follows below";
    if (qEnvironmentVariableIsSet("DRAV_REPORT_SNAPSHOT"))
        renderPage(doc, 0, 150)
            .save(qEnvironmentVariable("DRAV_REPORT_SNAPSHOT") + QStringLiteral("/memo.png"));
}

// The hook restyles the valor element for each row. Only FABIO's 2,50 is below 5, so it alone
// turns red and bold; DANIEL's 5,00 is not below 5. The hook sets black and not bold on every
// other row, because the element keeps the last look given to it.
TEST(LayoutAbilities, AHookChangesTheLookOfOneRowOnly) {
    auto rows = productionRows();
    Report r;
    buildListing(r, *rows, false);
    // The last element of the detail is the valor column, the last one added by r.columns in
    // buildListing.
    Element &valor = r.detail.elements().back();
    r.detail.beforePrint = [&valor](BandEvent &ev) {
        const bool pouco = ev.row["valor"].toDouble() < 5;
        valor.color(pouco ? Qt::red : Qt::black).bold(pouco);
    };
    const Document doc = r.generate();
    QStringList looks;
    for (const PlacedBand *b : doc.bandsOf(BandKind::Detail)) {
        const auto *t = std::get_if<TextItem>(&b->items.back());
        looks << t->text + u' ' + t->color().name() + (t->font().bold ? u'b' : u'-');
    }
    EXPECT_EQ(looks, (QStringList{"R$25,00 #000000-", "R$10,00 #000000-", "R$18,75 #000000-", "R$5,00 #000000-",
                                  "R$7,50 #000000-", "R$2,50 #ff0000b"}));
    const auto details = doc.bandsOf(BandKind::Detail);
    auto style = [&](std::size_t row) { return std::get_if<TextItem>(&details[row]->items.back())->style; };
    // Rows with the same colour and weight are expected to carry an equal style value; the red
    // bold row must differ.
    EXPECT_EQ(style(0), style(4)) << "texts of one look share their style";
    EXPECT_NE(style(4), style(5));
}

// The footer of order 1 sums 45 and 3 days, and the ratio gives 15. Order 2 has 0 days, so the
// ratio has an empty value and prints nothing. The footer hook can already read the derived value
// through media.value().
TEST(LayoutAbilities, DerivedValuesOverTotalsAreReadableFromHooks) {
    // Average production per worker-day: a ratio of two sums of the group.
    MemoryRowSource rows({"idordem", "qtdade", "dias"}, {{1, 30.0, 2}, {1, 15.0, 1}, {2, 10.0, 0}});
    Report r;
    r.setSource(rows);
    r.detail.setHeight(5);
    Group &g = r.group("idordem");
    Element &qtd = g.footer.setHeight(5).sum({0, 30}, "qtdade");
    Element &dias = g.footer.sum({30, 30}, "dias");
    Element &media = g.footer.derived({60, 30}, ratio(qtd, dias)).mask("0.00");
    QStringList seen;
    g.footer.beforePrint = [&](BandEvent &) { seen << media.value().toString(); };
    const Document doc = r.generate();

    EXPECT_EQ(seen, (QStringList{"15", ""})) << "no days: no average";
    const auto footers = doc.bandsOf(BandKind::GroupFooter);
    ASSERT_EQ(footers.size(), 2u);
    EXPECT_EQ(footers[0]->line(), "45 | 3 | 15,00");
    EXPECT_EQ(footers[1]->line(), "10 | 0 | ");
}

// True when any page ends on a group header, that is, a header left without its first row below
// it.
bool hasOrphanHeader(const Document &doc) {
    for (const Page &p : doc.pages)
        if (!p.bands.empty() && p.bands.back().kind == BandKind::GroupHeader)
            return true;
    return false;
}

TEST(LayoutAbilities, GroupHeaderIsKeptWithItsFirstRow) {
    // Some group size puts a header at the foot of a page when nothing keeps it.
    int orphansWithout = 0;
    // Tries group sizes 3..60 over 120 rows. With keepWithDetail no page may end on a group
    // header. Without it, at least one size must produce such a page, or the test would not show
    // that keeping matters.
    for (int perTeam = 3; perTeam <= 60; ++perTeam) {
        SCOPED_TRACE(perTeam);
        auto rows = numberedRows(120, perTeam);
        for (const bool keep : {true, false}) {
            Report r;
            buildListing(r, *rows);
            r.groups()[0].keepWithDetail = keep;
            const Document doc = r.generate();
            ASSERT_EQ(doc.bandsOf(BandKind::Detail).size(), 120u);
            if (keep)
                EXPECT_FALSE(hasOrphanHeader(doc));
            else
                orphansWithout += hasOrphanHeader(doc);
        }
    }
    EXPECT_GT(orphansWithout, 0) << "the fixture shows the fault";
}

// Two harvests side by side: a caption over each pair of columns, the
// harvests' years written by code; a dashed rule and a bold total column;
// a landscape page.
TEST(LayoutAbilities, GoldenSpanningCaptionsDashedRuleAndBoldColumn) {
    MemoryRowSource rows({"gleba", "q1", "p1", "q2", "p2"},
                         {{QStringLiteral("GLEBA ALTA"), 120.0, 10.0, 150.0, 12.5},
                          {QStringLiteral("GLEBA DO CÓRREGO"), 80.0, 6.4, 60.0, 4.8}});
    Report r;
    r.setSource(rows);
    r.clock = fixedNow;
    r.setLandscape();
    // Widths 77 + 4 × 50 = 277 mm fill the landscape width between margins. The fourth column
    // carries an extra true flag.
    const auto fields = r.columns({{"Gleba", "gleba", 77},
                                   {"Sacas", "q1", 50, Align::Right, "0.00"},
                                   {"Sacas/ha", "p1", 50, Align::Right, "0.00"},
                                   {"Sacas", "q2", 50, Align::Right, "0.00", true},
                                   {"Sacas/ha", "p2", 50, Align::Center, "0.00"}});
    // The spans cover 1, 2 and 2 columns: Gleba alone, then each harvest's pair. Their texts start
    // empty and are set by code below; the first one stays empty, which shows as the empty entry
    // in the header line.
    const auto spans = r.spanCaptions({{"", 1}, {"", 2}, {"", 2}});
    spans[1]->setText("SAFRA 2023");
    spans[2]->setText("SAFRA 2024");
    r.captions()[0]->setText("Gleba / Variedade");
    // The dashed rule sits half a millimetre above the column header's bottom edge.
    r.columnHeader.rule(r.columnHeader.height() - 0.5).dashed();
    // The summary sums q1: 120 + 80 = 200,00.
    r.summary.setHeight(5).sum({127, 50}, "q1").mask("0.00").right();
    const Document doc = r.generate();

    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.bandsOf(BandKind::ColumnHeader)[0]->line(),
              "Gleba / Variedade | Sacas | Sacas/ha | Sacas | Sacas/ha |  | SAFRA 2023 | SAFRA 2024");
    EXPECT_EQ(doc.bandsOf(BandKind::Summary)[0]->line(), "200,00");
    // The extra flag on the fourth column leaves its mask as given.
    EXPECT_TRUE(fields[3]->maskText() == "0.00");
    const QString dump = doc.dump();
    EXPECT_EQ(dump, golden("span-captions-landscape.txt", dump));
    if (qEnvironmentVariableIsSet("DRAV_REPORT_SNAPSHOT"))
        renderPage(doc, 0, 150)
            .save(qEnvironmentVariable("DRAV_REPORT_SNAPSHOT") + QStringLiteral("/spans.png"));
}

} // namespace
} // namespace drav::report::test
