/*
 * Builds the shared fixture: two row sets, a pinned clock and the standard production listing that
 * the report tests generate from. Callers own the rows and pass them to buildListing by reference,
 * which makes them the report's source.
 */
#include "Fixture.h"

#include "Golden.h"

namespace drav::report::test {

// Six rows over three teams, already ordered by idturma: ALFA has 2 rows, BETA 1 and GAMA 3. valor
// is qtd × 2,5 in every row.
std::unique_ptr<MemoryRowSource> productionRows() {
    return std::make_unique<MemoryRowSource>(
        QStringList{"idturma", "turma", "nome", "qtd", "valor"},
        std::vector<QVariantList>{
            {1, "ALFA", "ANA", 10.0, 25.0},
            {1, "ALFA", "BRUNO", 4.0, 10.0},
            {2, "BETA", "CARLA", 7.5, 18.75},
            {3, "GAMA", "DANIEL", 2.0, 5.0},
            {3, "GAMA", "EVA", 3.0, 7.5},
            {3, "GAMA", "FABIO", 1.0, 2.5},
        });
}

std::unique_ptr<MemoryRowSource> numberedRows(int count, int perTeam) {
    auto rows = std::make_unique<MemoryRowSource>(QStringList{"idturma", "turma", "nome", "qtd", "valor"});
    for (int i = 1; i <= count; ++i) {
        // Integer division groups rows by perTeam: with perTeam 50, rows 1..50 are team 1 and row
        // 51 starts team 2. With the header's default, every row up to a million falls in team 1.
        const int team = (i - 1) / perTeam + 1;
        // The name is zero-padded to five digits, so row 7 is COLABORADOR 00007. qtd is i % 7,
        // cycling 1..6 and then 0, and valor is qtd × 2,5.
        rows->append({team, QStringLiteral("TURMA %1").arg(team), QStringLiteral("COLABORADOR %1").arg(i, 5, 10, QChar(u'0')),
                      double(i % 7), (i % 7) * 2.5});
    }
    return rows;
}

// A fixed moment keeps the DateTime text the same on every run and in golden files.
QDateTime fixedNow() { return QDateTime(QDate(2024, 3, 14), QTime(9, 30, 5)); }

void buildListing(Report &r, RowSource &rows, bool groupByTeam) {
    r.caption = QStringLiteral("Relação de Produção");
    r.clock = fixedNow;
    r.setSource(rows);

    Band &ph = r.pageHeader.setHeight(20);
    ph.frame({0, 0, 190, 18});
    ph.label({0, 1, 190, 7}, QStringLiteral("RELAÇÃO DE PRODUÇÃO")).size(12).bold().center();
    ph.system({2, 8, 80, 5}, SystemField::DateTime, QStringLiteral("Data/Hora: "));
    ph.system({140, 8, 48, 5}, SystemField::PageNumber, QStringLiteral("Página: ")).right();
    ph.label({2, 13, 120, 5}, QStringLiteral("FAZENDA MODELO - SAFRA 2024"));

    // Column widths 100 + 40 + 50 add up to 190 mm, the same width the page header frame spans.
    r.columns({{QStringLiteral("Colaborador"), QStringLiteral("nome"), 100},
               {QStringLiteral("Quantidade"), QStringLiteral("qtd"), 40, Align::Right, QStringLiteral("0.0")},
               {QStringLiteral("Valor Total"), QStringLiteral("valor"), 50, Align::Right, QStringLiteral("R$0.00")}});
    r.detail.setShading(Shading::Alternate);

    // Passing false leaves the report without a group, which the page-flow tests use so that only
    // details fill the pages.
    if (groupByTeam) {
        Group &g = r.group(QStringLiteral("idturma"));
        g.header.setHeight(6).setName(QStringLiteral("turma"));
        g.header.label({0, 30}, QStringLiteral("TURMA:")).bold();
        g.header.field({30, 100}, QStringLiteral("turma")).bold();
        g.footer.setHeight(6);
        g.footer.label({0, 100}, QStringLiteral("Total da Turma:"));
        g.footer.sum({100, 40}, QStringLiteral("qtd")).mask(QStringLiteral("0.0")).right();
        g.footer.sum({140, 50}, QStringLiteral("valor")).mask(QStringLiteral("R$0.00")).right();
    }

    Band &s = r.summary.setHeight(12);
    // Draws the summary's rule at its top edge, above the totals.
    s.rule(0);
    s.label({0, 1, 60, 5}, QStringLiteral("TOTAL DE PRODUÇÕES"));
    s.system({60, 1, 30, 5}, SystemField::DetailCount);
    s.label({0, 6, 100, 5}, QStringLiteral("TOTAL"));
    s.sum({100, 6, 40, 5}, QStringLiteral("qtd")).mask(QStringLiteral("0.0")).right();
    s.sum({140, 6, 50, 5}, QStringLiteral("valor")).mask(QStringLiteral("R$0.00")).right();
}

// Resolves name inside the directory given by the DRAV_REPORT_GOLDEN_DIR build macro and returns
// goldenFile's result for it and actual.
QString golden(const QString &name, const QString &actual) {
    return drav::test::goldenFile(QStringLiteral(DRAV_REPORT_GOLDEN_DIR) + u'/' + name, actual);
}

} // namespace drav::report::test
