// The six gross payment summaries on one small farm: what each variant
// counts, its rows and totals, the company filter, the optional choices, and
// the dialog the main menu arranges per variant.

#include "reports/ResumoPagamento.h"
#include "forms/TFPesquisa.h"
#include "reports/CatalogoRelatorios.h"
#include "reports/TFrResumoPagto.h"

#include "platform/report/Render.h"
#include "platform/widgets/DateEdit.h"

#include "RelatoriosFixture.h"
#include "ScriptedDialogs.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using drav::report::BandKind;
using drav::report::Document;
using drav::test::agoraFixo;
using drav::test::dialogs;
using drav::test::golden;
namespace rel = drav::relatorios;

namespace {

// Numbered 0 to 5 in this order. These are the values gera passes to classeResumoPagto and the
// dialog tests pass to arranja. Only the first four take the company filter.
enum Variante { Sintetico, Analitico, PorOperacao, PorTurma, BrutoAnalitico, ValorBruto };

// Company 1, harvest 2009, June. ANA worked 10 and 4 units on order 5 at
// 2.5; BRUNO worked on orders of different prices (6 at 3.0 and 7 at 1.0),
// once with status "F" and once on an order whose operation does not exist;
// CARLA made 2.4 units three times. DAVI is worker 10 of company 2, working
// on company 1's order 6 (another company's worker sharing ANA's number).
// Rows of company 2 and of harvest 2010 must never count.
class ResumoPagamento : public drav::test::RelatoriosTest {
protected:
    // Foreign key checks are off while the rows go in. Order 8 names operation 9, which is never
    // inserted.
    void SetUp() override {
        RelatoriosTest::SetUp();
        if (IsSkipped())
            return;
        // Team 1 is also inserted for company 2 under another name. The team report can then be
        // checked to print company 1's name for team 1.
        conn().executeScript(QStringLiteral(
            "SET FOREIGN_KEY_CHECKS = 0;"
            "INSERT INTO tbturma (idturma, nome, idempresa, responsavel) VALUES (1, 'TURMA DE FORA', 2, "
            "'ZÉ');"
            "INSERT INTO tbcolaborador (idcolaborador, nome, idempresa, idturma) VALUES (10, 'ANA', 1, 1),"
            " (11, 'BRUNO', 1, 1), (12, 'CARLA', 1, 12), (10, 'DAVI DE FORA', 2, 1);"
            "INSERT INTO tbordem (idordem, idempresa, idturma, dataordem, idoperacao, precounit, status, "
            "idgleba,"
            " idsafra) VALUES (5, 1, 1, '2009-06-01', 1, 2.5, 'A', 1, 2009), (6, 1, 1, '2009-06-01', 1, 3, "
            "'A', 1,"
            " 2009), (7, 1, 1, '2009-06-01', 2, 1, 'A', 1, 2009), (8, 1, 1, '2009-06-01', 9, 2, 'A', 1, "
            "2009),"
            " (5, 2, 1, '2009-06-01', 1, 100, 'A', 4, 2009);"
            "INSERT INTO tbproducao (idempresa, idordem, idcolaborador, qtdunit, data, status,"
            " idempresacolaborador, idsafra) VALUES"
            " (1, 5, 10, 10, '2009-06-01', 'A', 1, 2009), (1, 5, 10, 4, '2009-06-02', 'A', 1, 2009),"
            " (1, 6, 11, 2, '2009-06-03', 'A', 1, 2009), (1, 7, 11, 10, '2009-06-03', 'A', 1, 2009),"
            " (1, 7, 11, 5, '2009-06-04', 'F', 1, 2009), (1, 8, 11, 3, '2009-06-05', 'A', 1, 2009),"
            " (1, 7, 12, 2.4, '2009-06-04', 'A', 1, 2009), (1, 7, 12, 2.4, '2009-06-05', 'A', 1, 2009),"
            " (1, 7, 12, 2.4, '2009-06-06', 'A', 1, 2009), (1, 6, 10, 7, '2009-06-03', 'A', 2, 2009),"
            " (2, 5, 10, 50, '2009-06-03', 'A', 2, 2009), (1, 5, 10, 100, '2009-06-03', 'A', 1, 2010);"
            "SET FOREIGN_KEY_CHECKS = 1;"));
    }

    // The variant's report for June with the company filter and the given
    // optional choices, laid out at a fixed moment.
    Document gera(int variante, int extraEmpresa = 0, const QVariantMap &escolhas = {}) {
        // classeResumoPagto maps the variant to its catalog class, and entradaRelatorio finds its
        // entry. The dereference expects every variant from 0 to 5 to be registered.
        const rel::EntradaRelatorio &entrada = *rel::entradaRelatorio(rel::classeResumoPagto(variante));
        QVariantMap filtros = escolhas;
        filtros[QStringLiteral("inicio")] = QDate(2009, 6, 1);
        filtros[QStringLiteral("fim")] = QDate(2009, 6, 30);
        // Only Sintetico through PorTurma get the extraEmpresa key; the two gross variants go
        // without it. An extraEmpresa of 0 sends "empresa", and any other value sends
        // "extra-empresa".
        if (variante <= PorTurma)
            filtros[QStringLiteral("extraEmpresa")] =
                extraEmpresa ? QStringLiteral("extra-empresa") : QStringLiteral("empresa");
        // An empty optional fails the test but still returns an empty Document, so the caller's
        // checks run and fail instead of crashing.
        std::optional<Document> doc = rel::geraRelatorio(*dm, entrada, filtros);
        EXPECT_TRUE(doc.has_value());
        return doc ? std::move(*doc) : Document{};
    }
};

QStringList linhas(const Document &doc, BandKind tipo) {
    QStringList out;
    for (const auto *b : doc.bandsOf(tipo))
        out << b->line();
    return out;
}

// Drops the "Data/Hora: " text, which geraRelatorio takes from the clock.
QString semHora(QString dump) {
    // Static, so the pattern is compiled once. Every run of digits, slashes, colons and spaces
    // after the caption becomes "-", so golden dumps do not depend on when the test ran.
    static const QRegularExpression hora(QStringLiteral("Data/Hora: [0-9/: ]+"));
    return dump.replace(hora, QStringLiteral("Data/Hora: -"));
}

// The analytic variant prints one header per worker, one detail per production and one footer per
// worker, with no summary band.
TEST_F(ResumoPagamento, AnalyticShowsEachProductionAndTotalsPerWorker) {
    const Document doc = gera(Analitico);
    EXPECT_EQ(linhas(doc, BandKind::GroupHeader),
              QStringList({"COLABORADOR: | ANA", "COLABORADOR: | BRUNO", "COLABORADOR: | CARLA"}));
    // Worker 10 of company 1 has two rows on order 5: 10 × 2,5 = R$25,00 and 4 × 2,5 = R$10,00.
    // Its footer adds them to 14 units and R$35,00.
    EXPECT_EQ(linhas(doc, BandKind::Detail).mid(0, 2),
              QStringList({"5 | 01/06/2009 | DERRIÇA NO PANO | 10,00 | 2,5000 | R$25,00",
                           "5 | 02/06/2009 | DERRIÇA NO PANO | 4,00 | 2,5000 | R$10,00"}));
    // Worker 11's footer is 12 units and R$16,00, because its F row and its row on order 8 are not
    // counted. Worker 12's three rows of 2,4 units make 7,20.
    EXPECT_EQ(linhas(doc, BandKind::GroupFooter),
              QStringList({"Total de Produções/Colaborador: | 14,00 | R$35,00",
                           "Total de Produções/Colaborador: | 12,00 | R$16,00",
                           "Total de Produções/Colaborador: | 7,20 | R$7,20"}));
    EXPECT_TRUE(doc.bandsOf(BandKind::Summary).empty());
    EXPECT_EQ(doc.pages.size(), 1u);
    drav::test::confereGolden(doc, QStringLiteral("resumo_pgto_analitico"), semHora(doc.dump()));
}

// BRUNO worked 2 units at 3.0 and 10 at 1.0: R$16,00, never 12 × one price.
TEST_F(ResumoPagamento, SyntheticSumsEachProductionAtItsOwnOrdersPrice) {
    const Document doc = gera(Sintetico);
    const QStringList detalhes = linhas(doc, BandKind::Detail);
    ASSERT_EQ(detalhes.size(), 3);
    EXPECT_TRUE(detalhes[0].endsWith(QStringLiteral("| 14,00 | 2,5000 | R$35,00")))
        << detalhes[0].toStdString();
    // Either price may stand on worker 11's line, since it mixes orders 6 and 7. Only the value 2
    // × 3 + 10 × 1 = 16 is fixed.
    EXPECT_TRUE(detalhes[1].endsWith(QStringLiteral("| 12,00 | 3,0000 | R$16,00")) ||
                detalhes[1].endsWith(QStringLiteral("| 12,00 | 1,0000 | R$16,00")))
        << detalhes[1].toStdString();
    EXPECT_TRUE(detalhes[2].endsWith(QStringLiteral("| 7,20 | 1,0000 | R$7,20")))
        << detalhes[2].toStdString();
    // The count below "TOTAL DE PRODUÇÕES", "TOTAL" before the sums.
    EXPECT_EQ(linhas(doc, BandKind::Summary),
              QStringList({"TOTAL DE PRODUÇÕES | 3 | TOTAL | 33,20 | R$58,20"}));
    // The summary above counts 3 workers. Its totals are 14 + 12 + 7,2 = 33,20 units and 35 + 16 +
    // 7,2 = R$58,20.
    EXPECT_EQ(doc.pages.size(), 1u);
    drav::test::confereGolden(doc, QStringLiteral("resumo_pgto_sintetico"), semHora(doc.dump()));
}

// "Extra-Empresa": only DAVI, worker 10 of company 2, and never merged
// with ANA, worker 10 of company 1.
TEST_F(ResumoPagamento, ExtraCompanyShowsOnlyOtherCompaniesWorkers) {
    struct Caso {
        int variante;
        QStringList detalhes;
    };
    // With "extra-empresa" only worker 10 of company 2 is left: 7 units on order 6 at 3,0 =
    // R$21,00. The same row appears in each of the four variants that take the filter.
    const Caso casos[] = {
        {Sintetico, {"6 | DERRIÇA NO PANO | 7,00 | 3,0000 | R$21,00"}},
        {Analitico, {"6 | 03/06/2009 | DERRIÇA NO PANO | 7,00 | 3,0000 | R$21,00"}},
        {PorOperacao, {"DERRIÇA NO PANO | 1 | 7,00 | 7 | 3,0000 | R$21,00"}},
        {PorTurma, {"6 | DERRIÇA NO PANO | 7,00 | 3,0000 | R$21,00"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.variante);
        EXPECT_EQ(linhas(gera(c.variante, 1), BandKind::Detail), c.detalhes);
    }
}

TEST_F(ResumoPagamento, PerOrderCountsWorkerDaysAndAveragesOverThem) {
    const Document doc = gera(PorOperacao);
    EXPECT_EQ(linhas(doc, BandKind::GroupHeader), QStringList({"O.S: | 5", "O.S: | 6", "O.S: | 7"}));
    // Order 7 counts 4 worker-days (one of worker 11, three of worker 12) for 17,20 units,
    // averaged 17,2 / 4 = 4,3 and shown as 4. Order 6 keeps only worker 11's day, because company
    // 2's worker falls to the company filter. Order 8 never shows.
    EXPECT_EQ(linhas(doc, BandKind::Detail),
              QStringList({"DERRIÇA NO PANO | 2 | 14,00 | 7 | 2,5000 | R$35,00",
                           "DERRIÇA NO PANO | 1 | 2,00 | 2 | 3,0000 | R$6,00",
                           "ADUBAÇÃO | 4 | 17,20 | 4 | 1,0000 | R$17,20"}));
    // The same 33,20 units and R$58,20 as the synthetic report, reached by order instead of by
    // worker.
    EXPECT_EQ(linhas(doc, BandKind::Summary), QStringList({"TOTAL DE GERAL: | TOTAL | 33,20 | R$58,20"}));
    EXPECT_EQ(doc.pages.size(), 1u);
    drav::test::confereGolden(doc, QStringLiteral("resumo_pgto_operacao"), semHora(doc.dump()));
}

// Team 1's DERRIÇA was 14 units at 2.5 and 2 at 3.0: R$41,00.
TEST_F(ResumoPagamento, PerTeamSumsEachProductionAtItsOwnOrdersPrice) {
    const Document doc = gera(PorTurma);
    // Teams come out by name, so team 12 comes before team 1. Worker 12 works on team 1's order 7
    // but is listed under team 12, the team in the worker's own record.
    EXPECT_EQ(linhas(doc, BandKind::GroupHeader),
              QStringList({"TURMA: | TURMA DA ANA", "TURMA: | TURMA DO JOÃO"}));
    const QStringList detalhes = linhas(doc, BandKind::Detail);
    ASSERT_EQ(detalhes.size(), 3);
    EXPECT_TRUE(detalhes[0].endsWith(QStringLiteral("ADUBAÇÃO | 7,20 | 1,0000 | R$7,20")));
    EXPECT_TRUE(detalhes[1].endsWith(QStringLiteral("ADUBAÇÃO | 10,00 | 1,0000 | R$10,00")));
    EXPECT_TRUE(detalhes[2].contains(QStringLiteral("DERRIÇA NO PANO | 16,00 |")));
    // Orders 5 and 6 fall in one line for team 1 and DERRIÇA NO PANO. That gives 14 + 2 = 16 units
    // and 35 + 6 = R$41,00, which no single price on the line would give.
    EXPECT_TRUE(detalhes[2].endsWith(QStringLiteral("| R$41,00"))) << detalhes[2].toStdString();
    EXPECT_EQ(linhas(doc, BandKind::Summary), QStringList({"Total de Produções/Turma | 33,20 | R$58,20"}));
    drav::test::confereGolden(doc, QStringLiteral("resumo_pgto_turma"), semHora(doc.dump()));
}

// Every status; the order without operation stands under an empty name.
TEST_F(ResumoPagamento, GrossTotalPerOrderCountsEveryStatusWithAveragesPerWorkerDay) {
    // The gross variant keeps the F row and order 8. Groups are operations, and order 8's empty
    // operation name comes first.
    const Document doc = gera(BrutoAnalitico);
    EXPECT_EQ(linhas(doc, BandKind::GroupHeader), QStringList({"", "DERRIÇA NO PANO", "ADUBAÇÃO"}));
    // Order 7 has 10 + 5 (F) + 3 × 2,4 = 22,2 units, shown as 22, over 5 worker-days, so its
    // average 4,44 is shown as 4. Order 6 joins worker 11's 2 units and company 2's worker's 7: 9
    // units, value 6 + 21 = 27.
    EXPECT_EQ(linhas(doc, BandKind::Detail),
              QStringList({"8 | 1 | 3 | 3 | 6,000 | 6,000", "5 | 2 | 14 | 7 | 35,000 | 17,500",
                           "6 | 2 | 9 | 5 | 27,000 | 13,500", "7 | 5 | 22 | 4 | 22,200 | 4,440"}));
    // Operation footers add the detail columns, averages included. DERRIÇA NO PANO has 14 + 9 = 23
    // units, 7 + 5 = 12 and 17,5 + 13,5 = 31.
    EXPECT_EQ(linhas(doc, BandKind::GroupFooter),
              QStringList({"TOTAL DA OPERAÇÃO | 3 | 3 | 6,000 | 6,000",
                           "TOTAL DA OPERAÇÃO | 23 | 12 | 62,000 | 31,000",
                           "TOTAL DA OPERAÇÃO | 22 | 4 | 22,200 | 4,440"}));
    // The summary adds the footers the same way: 3 + 23 + 22 = 48, 3 + 12 + 4 = 19, 6 + 62 + 22,2
    // = 90,2 and 6 + 31 + 4,44 = 41,44.
    EXPECT_EQ(linhas(doc, BandKind::Summary), QStringList({"TOTAL GERAL | 48 | 19 | 90,200 | 41,440"}));
    drav::test::confereGolden(doc, QStringLiteral("resumo_pgto_bruto_analitico"), semHora(doc.dump()));
}

// Each production is rounded to a whole number first (3 × 2.4 → 6); ANA
// and DAVI share the number 10 in different companies and stay apart.
TEST_F(ResumoPagamento, GrossValuePerWorkerTellsWorkersOfDifferentCompaniesApart) {
    const Document doc = gera(ValorBruto);
    // Worker 11 has 4 productions of 2, 10, 5 (F) and 3 units. That is 20 units, 20 / 4 = 5, and a
    // value of 6 + 10 + 5 + 6 = 27, so 27 / 4 = 6,75. Worker 12's units round to 2 each (6 in
    // all), while the value stays 7,200.
    EXPECT_EQ(
        linhas(doc, BandKind::Detail),
        QStringList({"ANA | 2 | 14 | 7 | 35,000 | 17,500", "BRUNO | 4 | 20 | 5 | 27,000 | 6,750",
                     "CARLA | 3 | 6 | 2 | 7,200 | 2,400", "DAVI DE FORA | 1 | 7 | 7 | 21,000 | 21,000"}));
    // Unlike the per-order gross summary, this one divides over all 10 productions: 47 / 10 = 4,7,
    // shown as 5, and 90,2 / 10 = 9,02.
    EXPECT_EQ(linhas(doc, BandKind::Summary), QStringList({"TOTAL GERAL | 10 | 47 | 5 | 90,200 | 9,020"}));
    EXPECT_EQ(doc.pages.size(), 1u);
    drav::test::confereGolden(doc, QStringLiteral("resumo_pgto_valor_bruto"), semHora(doc.dump()));
}

// Variants 4 and 5: the dashed "Produção" and "Valores" captions each fit
// over their two columns, and every total stands under the column of its
// own field although "Total" and "Media" appear twice.
TEST_F(ResumoPagamento, GrossReportsSpanCaptionsAndTotalsKeepToTheirColumns) {
    for (const int variante : {BrutoAnalitico, ValorBruto}) {
        SCOPED_TRACE(variante);
        const Document doc = gera(variante);
        const auto *legendas = doc.bandsOf(BandKind::ColumnHeader)[0];
        std::vector<drav::report::TextItem> textos;
        for (const auto &i : legendas->items)
            if (const auto *t = std::get_if<drav::report::TextItem>(&i))
                textos.push_back(*t);
        // The first six texts are column captions, and the third to sixth read Total, Media,
        // Total, Media. The spanning captions are at positions 7 and 8, and position 6 is not
        // checked.
        ASSERT_EQ(textos.size(), 9u) << "six column captions and three over them";
        std::vector<drav::report::TextItem> colunas(textos.begin(), textos.begin() + 6);
        for (std::size_t i = 0; i < 2; ++i) {
            const auto &acima = textos[7 + i];
            EXPECT_TRUE(
                acima.text.contains(i == 0 ? QStringLiteral(" Produção ") : QStringLiteral(" Valores ")));
            // "Produção" must span columns 2 and 3 edge to edge, and "Valores" columns 4 and 5.
            EXPECT_DOUBLE_EQ(acima.box.left(), colunas[2 + 2 * i].box.left());
            EXPECT_DOUBLE_EQ(acima.box.right(), colunas[3 + 2 * i].box.right());
            // A caption no taller than a single "X" in the same font and width fits on one line.
            EXPECT_LE(drav::report::wrappedHeight(acima.text, acima.font(), acima.box.width()),
                      drav::report::wrappedHeight(QStringLiteral("X"), acima.font(), acima.box.width()))
                << acima.text.toStdString();
            EXPECT_EQ(colunas[2 + 2 * i].text, QStringLiteral("Total"));
            EXPECT_EQ(colunas[3 + 2 * i].text, QStringLiteral("Media"));
        }
        const auto *resumo = doc.bandsOf(BandKind::Summary)[0];
        std::vector<double> esquerdas;
        for (const auto &i : resumo->items)
            if (const auto *t = std::get_if<drav::report::TextItem>(&i))
                esquerdas.push_back(t->box.left());
        // The summary's last four texts are the totals. Each must start at the left edge of its
        // column, matched by position because Total and Media repeat.
        const std::vector<double> lastro(esquerdas.end() - 4, esquerdas.end());
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(lastro[i], colunas[2 + i].box.left()) << "total " << i;
    }
}

// The optional choices narrow the rows; they reach the server as integers.
TEST_F(ResumoPagamento, OptionalChoicesNarrowEachVariant) {
    struct Caso {
        int variante;
        QVariantMap escolhas;
        qsizetype detalhes;
    };
    // Worker 11 keeps one synthetic line and worker 12 three productions. Operation 1 covers
    // orders 5 and 6, giving two gross lines. Order 7's gross value report has workers 11 and 12.
    // Operation 1 with order 6 keeps worker 11 and company 2's worker.
    const Caso casos[] = {
        {Sintetico, {{"colaborador", 11}}, 1}, {Analitico, {{"colaborador", 12}}, 3},
        {PorOperacao, {{"ordem", 7}}, 1},      {PorTurma, {{"turma", 12}}, 1},
        {BrutoAnalitico, {{"ordem", 5}}, 1},   {BrutoAnalitico, {{"operacao", 1}}, 2},
        {ValorBruto, {{"ordem", 7}}, 2},       {ValorBruto, {{"operacao", 1}, {"ordem", 6}}, 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.variante);
        EXPECT_EQ(linhas(gera(c.variante, 0, c.escolhas), BandKind::Detail).size(), c.detalhes);
    }
}

class DialogoResumoPagto : public ResumoPagamento {
protected:
    void SetUp() override {
        ResumoPagamento::SetUp();
        if (IsSkipped())
            return;
        // The dialog is built after the farm data exists. TearDown destroys it before the base
        // teardown, since it was built on the data module.
        dialogo = std::make_unique<TFrResumoPagto>(*dm);
    }
    void TearDown() override {
        dialogo.reset();
        ResumoPagamento::TearDown();
    }
    // arranja lays out the groups, and OpcaoRelatorio is the value read at print. Both get the
    // same variant here.
    void abre(int opcao) {
        dm->OpcaoRelatorio = opcao;
        dialogo->arranja(opcao);
        dialogo->show();
        dialogo->JvDtPInicial->setDate(QDate(2009, 6, 1));
        dialogo->JvDtPFinal->setDate(QDate(2009, 6, 30));
    }
    std::unique_ptr<TFrResumoPagto> dialogo;
};

TEST_F(DialogoResumoPagto, EachVariantShowsItsGroups) {
    struct Caso {
        int opcao;
        bool colaborador, turma, os, operacao;
    };
    // The worker group is visible for variants 0 and 1, the order group for 2, the team group for
    // 3, and the order and operation groups for 4 and 5. The filter group shows in each.
    const Caso casos[] = {{0, true, false, false, false}, {1, true, false, false, false},
                          {2, false, false, true, false}, {3, false, true, false, false},
                          {4, false, false, true, true},  {5, false, false, true, true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.opcao);
        TFrResumoPagto d(*dm);
        d.arranja(c.opcao);
        d.show();
        EXPECT_EQ(d.gbColaborador->isVisible(), c.colaborador);
        EXPECT_EQ(d.gbTurma->isVisible(), c.turma);
        EXPECT_EQ(d.gbOS->isVisible(), c.os);
        EXPECT_EQ(d.BoxOperacao->isVisible(), c.operacao);
        EXPECT_TRUE(d.rgFiltro->isVisible());
    }
    TFrResumoPagto turma(*dm);
    turma.arranja(3);
    turma.show();
    EXPECT_LT(turma.gbTurma->y(), turma.rgFiltro->y()) << "the team group moves up";
    EXPECT_EQ(turma.gbTurma->edNome->text(), QStringLiteral("TODOS"));
    // The team search is rejected, so the group must keep showing all teams.
    dialogs().answerModal([](QDialog *pesquisa) {
        const auto *titulo = static_cast<TFPesquisaBase *>(pesquisa)->Label1;
        EXPECT_EQ(titulo->text(), QStringLiteral("Pesquisa de Turma"));
        return int(QDialog::Rejected);
    });
    turma.gbTurma->pesquisa();
    EXPECT_TRUE(turma.gbTurma->todos()) << "a cancelled search keeps all";
    EXPECT_EQ(turma.gbOS->edNome->text(), QStringLiteral("TODAS"));
}

// Each group opens and, on a real double-click, goes back to the text its
// choice names: the operation opens on "TODOS" and returns to "TODAS".
TEST_F(DialogoResumoPagto, DoubleClickBringsEachChoiceBackToAll) {
    // Variant 4 hides the worker and team groups. Each group is therefore made visible below so
    // that the double-click reaches its name field.
    abre(4);
    struct Caso {
        TGrupoSelecao *grupo;
        QString inicio, todos;
    };
    const Caso casos[] = {{dialogo->gbColaborador, "TODOS", "TODOS"},
                          {dialogo->gbTurma, "TODOS", "TODOS"},
                          {dialogo->gbOS, "TODAS", "TODAS"},
                          {dialogo->BoxOperacao, "TODOS", "TODAS"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.grupo->title().toStdString());
        EXPECT_EQ(c.grupo->edNome->text(), c.inicio);
        c.grupo->escolhe({QStringLiteral("ESCOLHIDA"), 7});
        ASSERT_FALSE(c.grupo->todos());
        c.grupo->setVisible(true);
        QTest::mouseDClick(c.grupo->edNome, Qt::LeftButton);
        EXPECT_EQ(c.grupo->edNome->text(), c.todos);
        EXPECT_TRUE(c.grupo->todos()) << "and no id is kept";
    }
}

// The variant is read at "Imprimir": the dialog made for one entry prints
// the report of the value written after it was made.
TEST_F(DialogoResumoPagto, PrintsTheVariantsReportWithTheChoicesMade) {
    // Variant 1 with worker 12 and the own-company filter finds its three productions. The preview
    // opens once and is rejected.
    abre(1);
    int previas = 0;
    dialogs().answerModal([&](QDialog *) {
        ++previas;
        return int(QDialog::Rejected);
    });
    dialogo->gbColaborador->escolhe({QStringLiteral("CARLA"), 12});
    dialogo->rgFiltro->setIndice(0);
    dialogo->BtImprimeClick();
    EXPECT_EQ(previas, 1);
    EXPECT_TRUE(dialogo->BtImprime->isEnabled());

    // No rows are found here, so no preview opens and the empty-period message is answered with
    // Ok. The print button is enabled again afterwards.
    dialogo->rgFiltro->setIndice(1); // CARLA is the company's own worker
    dialogs().answer(drav::dlg::Ok);
    dialogo->BtImprimeClick();
    EXPECT_EQ(previas, 1);
    EXPECT_EQ(dialogs().last().message.text, QStringLiteral("Não há produção nesse período!"));
    EXPECT_TRUE(dialogo->BtImprime->isEnabled());
}

} // namespace
