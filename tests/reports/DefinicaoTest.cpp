// Reports built from their definition: header kinds, totals under their
// columns, per-row look-ups, optional conditions; the catalogue and reports
// made by name without a screen; money totals against the server's.

#include "reports/CatalogoRelatorios.h"
#include "reports/ListagensCadastro.h"

#include "platform/report/Render.h"

#include "RelatoriosFixture.h"

#include <gtest/gtest.h>

using drav::report::BandKind;
using drav::report::Document;
using drav::test::agoraFixo;
using drav::test::golden;
namespace rel = drav::relatorios;
using rel::Align;

namespace {

// The plot listing by variety, with plant counts totalled per variety and
// over the report.
rel::Relatorio glebasPorVariedade() {
    // r is a copy, so the changes below leave rel::Glebas as it is for other tests.
    rel::Relatorio r = rel::Glebas;
    r.titulo = QStringLiteral("Glebas por variedade");
    // fim is appended to the statement; sorting by idvariedade first keeps each variety's plots
    // together, so each group break happens once per variety.
    r.fim = QStringLiteral(" order by g.idvariedade, g.idgleba");
    // The masks shape the output: "000" prints plot 1 as "001", and "#,##0" prints 12000 as
    // "12.000".
    r.colunas = {{QStringLiteral("Gleba"), "idgleba", 20, Align::Left, QStringLiteral("000")},
                 {QStringLiteral("Nome"), "nomegleba", 100},
                 {QStringLiteral("Plantas"), "qtdplantas", 40, Align::Right, QStringLiteral("#,##0")}};
    // The group breaks on idvariedade, heads each group with a label and the variety's descricao,
    // and closes it with the sum of qtdplantas placed under the Plantas column.
    r.grupos = {
        {.chave = QStringLiteral("idvariedade"),
         .cabecalho = {rel::rotulo(QStringLiteral("Variedade:")), rel::campo(QStringLiteral("descricao"))},
         .rodape = rel::totais(QStringLiteral("Total da variedade:"),
                               {rel::soma(QStringLiteral("qtdplantas")).sob(QStringLiteral("Plantas"))})}};
    // The summary counts the detail rows under Nome and sums qtdplantas under Plantas.
    r.resumo = rel::totais(QStringLiteral("TOTAL GERAL:"),
                           {rel::conta().sob(QStringLiteral("Nome")),
                            rel::soma(QStringLiteral("qtdplantas")).sob(QStringLiteral("Plantas"))});
    return r;
}

class Definicao : public drav::test::RelatoriosTest {
protected:
    // Builds the report screen from a definition, fixes its clock so that printed dates do not
    // change between runs, lets the caller adjust the screen before abre(), and returns the
    // generated pages.
    Document paginas(const rel::Relatorio &definicao,
                     const std::function<void(TFormRelatorio &)> &antes = {}) {
        TFormRelatorio relatorio(*dm, definicao);
        relatorio.QuickRep1.clock = agoraFixo;
        if (antes)
            antes(relatorio);
        // abre() is expected to find rows; a definition whose query comes back empty fails here.
        EXPECT_TRUE(relatorio.abre());
        return relatorio.QuickRep1.generate();
    }
};

// Gathers line() for every band of one kind, across all pages, in print order.
QStringList linhas(const Document &doc, BandKind tipo) {
    QStringList out;
    for (const auto *b : doc.bandsOf(tipo))
        out << b->line();
    return out;
}

TEST_F(Definicao, GroupsAndTotalsStandUnderTheirColumns) {
    // Adds plot 5 with 3000 plants in variety 1, so that the first variety holds two plots and its
    // total differs from a single row.
    conn().execute(
        QStringLiteral("INSERT INTO tbgleba (idgleba, nomegleba, idempresa, qtdplantas, dataplantio,"
                       " idvariedade, qtdhectare) VALUES (5, 'GLEBA NOVA', 1, 3000, '2010-01-01', 1, 1)"));
    const Document doc = paginas(glebasPorVariedade());

    EXPECT_EQ(doc.pageCount(), 1);
    // Variety 1 holds plots 001 (12.000) and 005 (3.000), summing to 15.000; variety 2 holds only
    // 002 with 8.500. The grand total is 23.500 over 3 rows.
    EXPECT_EQ(linhas(doc, BandKind::GroupHeader),
              QStringList({"Variedade: | CATUAÍ VERMELHO", "Variedade: | MUNDO NOVO"}));
    EXPECT_EQ(linhas(doc, BandKind::Detail),
              QStringList({"001 | GLEBA DO CÓRREGO | 12.000", "005 | GLEBA NOVA | 3.000",
                           "002 | GLEBA ALTA | 8.500"}));
    EXPECT_EQ(linhas(doc, BandKind::GroupFooter),
              QStringList({"Total da variedade: | 15.000", "Total da variedade: | 8.500"}));
    EXPECT_EQ(linhas(doc, BandKind::Summary), QStringList({"TOTAL GERAL: | 3 | 23.500"}));
    // Anchored to the columns: the plant total under "Plantas", the count under "Nome".
    const auto *resumo = doc.bandsOf(BandKind::Summary)[0];
    const auto *legendas = doc.bandsOf(BandKind::ColumnHeader)[0];
    // Finds the box of the text item with the given text; if none matches it returns an empty
    // QRectF, whose left edge is 0, so the comparisons below then fail.
    auto caixa = [](const drav::report::PlacedBand *b, const QString &texto) {
        for (const auto &item : b->items)
            if (const auto *t = std::get_if<drav::report::TextItem>(&item); t && t->text == texto)
                return t->box;
        return QRectF();
    };
    EXPECT_EQ(caixa(resumo, "23.500").left(), caixa(legendas, "Plantas").left());
    EXPECT_EQ(caixa(resumo, "23.500").width(), caixa(legendas, "Plantas").width());
    EXPECT_EQ(caixa(resumo, "3").left(), caixa(legendas, "Nome").left());
    const QString pagina = doc.dump();
    // The whole page dump is compared with the stored golden file.
    EXPECT_EQ(pagina, golden(QStringLiteral("glebas_por_variedade.txt"), pagina));
}

TEST_F(Definicao, ATotalUnderAMissingColumnIsAnErrorAtOnce) {
    rel::Relatorio errado = glebasPorVariedade();
    errado.resumo =
        rel::totais(QStringLiteral("TOTAL:"), {rel::soma(QStringLiteral("qtdplantas")).sob("Plnatas")});
    // The caption "Plnatas" matches no column, so building the screen throws before any query
    // runs.
    EXPECT_THROW(TFormRelatorio(*dm, errado), std::invalid_argument);
}

// Two columns sharing the caption "Plantas": each total finds its column by
// its field; naming the shared caption is an error, not a silent pick.
TEST_F(Definicao, TotalsUnderColumnsThatShareACaptionFindThemByField) {
    rel::Relatorio definicao = glebasPorVariedade();
    definicao.grupos.clear();
    // Two columns share the caption "Plantas", so a caption alone cannot name either of them.
    definicao.colunas = {{QStringLiteral("Gleba"), "idgleba", 20, Align::Left, QStringLiteral("000")},
                         {QStringLiteral("Plantas"), "qtdplantas", 40, Align::Right, QStringLiteral("#,##0")},
                         {QStringLiteral("Plantas"), "qtdhectare", 40, Align::Right, QStringLiteral("0.00")}};
    // The two sums carry no sob(), so each is placed by its field. The count is anchored to Gleba,
    // shows "0" when empty, and goes on a row below.
    definicao.resumo =
        rel::totais(QStringLiteral("TOTAL:"),
                    {rel::legenda(QStringLiteral("TOTAL")).sob(QStringLiteral("Gleba")),
                     rel::soma(QStringLiteral("qtdhectare")), rel::soma(QStringLiteral("qtdplantas")),
                     rel::conta().sob(QStringLiteral("Gleba")).com(QStringLiteral("0")).abaixo()});
    const Document doc = paginas(definicao);
    const auto *resumo = doc.bandsOf(BandKind::Summary)[0];
    const auto *detalhe = doc.bandsOf(BandKind::Detail)[0];
    // Returns the i-th text item of a band, skipping items that are not text; at() throws if the
    // band has fewer.
    auto item = [](const drav::report::PlacedBand *b, std::size_t i) {
        std::vector<drav::report::TextItem> textos;
        for (const auto &it : b->items)
            if (const auto *t = std::get_if<drav::report::TextItem>(&it))
                textos.push_back(*t);
        return textos.at(i);
    };
    // Item 0 of the summary is the "TOTAL:" label and item 1 the fixed "TOTAL", so the hectare and
    // plant sums are items 2 and 3.
    const auto hectares = item(resumo, 2), plantas = item(resumo, 3);
    EXPECT_EQ(hectares.box.left(), item(detalhe, 2).box.left()) << "the hectares under the hectares";
    EXPECT_EQ(plantas.box.left(), item(detalhe, 1).box.left()) << "the plants under the plants";
    // Without the extra plot from the first test, the plants add up to 12000 + 8500 = 20.500, over
    // 2 rows.
    EXPECT_EQ(plantas.text, QStringLiteral("20.500"));
    EXPECT_EQ(item(resumo, 1).text, QStringLiteral("TOTAL")) << "a fixed text prints as it is";
    EXPECT_EQ(item(resumo, 1).align(), Align::Right);
    const auto contagem = item(resumo, 4);
    EXPECT_EQ(contagem.text, QStringLiteral("2"));
    EXPECT_GT(contagem.box.top(), item(resumo, 0).box.top()) << "the count on the row below the label";
    EXPECT_GE(resumo->box.bottom(), contagem.box.bottom()) << "the band grows to hold the second row";

    // Naming the shared caption with sob() must throw instead of picking one of the two columns.
    definicao.resumo = rel::totais(QStringLiteral("TOTAL:"),
                                   {rel::soma(QStringLiteral("qtdplantas")).sob(QStringLiteral("Plantas"))});
    EXPECT_THROW(TFormRelatorio(*dm, definicao), std::invalid_argument) << "a shared caption is ambiguous";
}

// Dashed captions over narrow columns keep as many dashes as fit, so two
// neighbours never run into each other; other captions stay as written.
TEST_F(Definicao, DashedCaptionsOverSeveralColumnsFitTheirColumns) {
    rel::Relatorio definicao = rel::Glebas;
    // The middle caption has 40 dashes on each side, far more than two columns can hold.
    const QString longa = QString(40, u'-') + QStringLiteral(" Produção ") + QString(40, u'-');
    // Each pair gives a caption and how many columns it spans: a blank over two, the long dashed
    // one over two, and "Variedade" over one.
    definicao.legendasAcima = {{QString(), 2}, {longa, 2}, {QStringLiteral("Variedade"), 1}};
    const Document doc = paginas(definicao);
    const auto *legendas = doc.bandsOf(BandKind::ColumnHeader)[0];
    std::vector<drav::report::TextItem> acima;
    // The upper-row captions are told apart from the column captions by a top edge within 1 mm of
    // the band's top.
    for (const auto &i : legendas->items)
        if (const auto *t = std::get_if<drav::report::TextItem>(&i);
            t && t->box.top() < legendas->box.top() + 1)
            acima.push_back(*t);
    ASSERT_EQ(acima.size(), 3u);
    const auto &producao = acima[1];
    EXPECT_TRUE(producao.text.startsWith(QStringLiteral("--")) &&
                producao.text.endsWith(QStringLiteral("--")))
        << producao.text.toStdString();
    EXPECT_TRUE(producao.text.contains(QStringLiteral(" Produção ")));
    EXPECT_LT(producao.text.size(), longa.size());
    const double umaLinha =
        drav::report::wrappedHeight(QStringLiteral("X"), producao.font(), producao.box.width());
    EXPECT_LE(drav::report::wrappedHeight(producao.text, producao.font(), producao.box.width()), umaLinha)
        << "fits the width of its two columns";
    // With two dashes added at each end, the text wraps to a second line, so no more dashes would
    // have fitted.
    const QString maisDoisDeCadaLado = QStringLiteral("--") + producao.text + QStringLiteral("--");
    EXPECT_GT(drav::report::wrappedHeight(maisDoisDeCadaLado, producao.font(), producao.box.width()),
              umaLinha)
        << "and is about as wide as they allow, a millimetre short of each end";
    // A caption without dashes is printed as written.
    EXPECT_EQ(acima[2].text, QStringLiteral("Variedade"));
}

TEST_F(Definicao, HeaderKindsAndOrientation) {
    struct Caso {
        int cabecalho;
        bool paisagem;
        bool legendas;
        int bandasDoCabecalho;
        double largura; // of the header's frame
        int bandasDeLegendas;
    };
    // Each case sets the header flags, the orientation and whether captions print; it then expects
    // the page-header and caption band counts and the width of the header's frame, 190 in portrait
    // and 277 in landscape.
    const Caso casos[] = {
        {rel::Padrao, false, true, 1, 190, 1},
        {rel::Padrao, true, true, 1, 277, 1},
        {rel::Padrao | rel::Periodo, true, true, 1, 277, 1},
        {rel::SemCabecalho, false, true, 0, 0, 1},
        {rel::SemCabecalho, true, false, 0, 0, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.cabecalho << ' ' << c.paisagem << ' ' << c.legendas);
        rel::Relatorio definicao = rel::Turmas;
        definicao.cabecalho = c.cabecalho;
        definicao.paisagem = c.paisagem;
        definicao.legendas = c.legendas;
        const Document doc =
            paginas(definicao, [](TFormRelatorio &r) { r.setPeriodo(QDate(2024, 3, 1), QDate(2024, 3, 5)); });
        EXPECT_EQ(doc.orientation,
                  c.paisagem ? drav::report::Orientation::Landscape : drav::report::Orientation::Portrait);
        EXPECT_EQ(doc.pages[0].count(BandKind::PageHeader), c.bandasDoCabecalho);
        EXPECT_EQ(doc.pages[0].count(BandKind::ColumnHeader), c.bandasDeLegendas);
        EXPECT_EQ(doc.bandsOf(BandKind::Detail).size(), 3u);
        // Cases without a page header have no frame or texts to check.
        if (c.bandasDoCabecalho == 0)
            continue;
        const auto *cabecalho = doc.pages[0].bandsOf(BandKind::PageHeader)[0];
        // The header's first item must be the frame rectangle.
        const auto *moldura = std::get_if<drav::report::RectItem>(&cabecalho->items[0]);
        ASSERT_NE(moldura, nullptr);
        EXPECT_DOUBLE_EQ(moldura->box.width(), c.largura);
        EXPECT_EQ(cabecalho->texts().last().startsWith(QStringLiteral("Período")),
                  (c.cabecalho & rel::Periodo) != 0);
    }
}

TEST_F(Definicao, APerRowLookUpReadsItsValueForEachRow) {
    conn().execute(QStringLiteral("INSERT INTO tboperacao (idoperacao, nomeoperacao, idempresa, idgrupo)"
                                  " VALUES (4, 'ESPARRAMAÇÃO', 1, 1)"));
    rel::Relatorio definicao = rel::Operacoes;
    // Adds a column whose value comes from a query run for each row: :idgrupo takes the row's
    // group, so operations 1 and 4 in group 1 both show 2.
    definicao.colunas.push_back(
        {QStringLiteral("No grupo"),
         rel::PorLinha{QStringLiteral("select count(*) as n from tboperacao where idempresa = :pidempresa"
                                      " and idgrupo = :idgrupo"),
                       QStringLiteral("n")},
         20, Align::Right});
    const Document doc = paginas(definicao);
    EXPECT_EQ(linhas(doc, BandKind::Detail),
              QStringList({"1 | DERRIÇA NO PANO | COLHEITA | 2", "2 | ADUBAÇÃO | TRATOS CULTURAIS | 1",
                           "4 | ESPARRAMAÇÃO | COLHEITA | 2"}));
}

TEST_F(Definicao, RatiosOfColumnsAndOfTotals) {
    conn().execute(QStringLiteral("INSERT INTO tboperacao (idoperacao, nomeoperacao, idempresa, idgrupo)"
                                  " VALUES (4, 'ESPARRAMAÇÃO', 1, 1)"));
    rel::Relatorio definicao = rel::Operacoes;
    // razao takes two names. "Operação" and "No grupo" are column captions, giving 1/2 = 0,50, 2/1
    // = 2,00 and 4/2 = 2,00; "idoperacao" and "idgrupo" are fields, giving 1/1, 2/2 and 4/1.
    definicao.colunas = {
        {QStringLiteral("Operação"), "idoperacao", 25},
        {QStringLiteral("No grupo"),
         rel::PorLinha{QStringLiteral("select count(*) as n from tboperacao where idempresa = :pidempresa"
                                      " and idgrupo = :idgrupo"),
                       QStringLiteral("n")},
         20, Align::Right},
        {QStringLiteral("Razão"), rel::razao(QStringLiteral("Operação"), QStringLiteral("No grupo")), 20,
         Align::Right, QStringLiteral("0.00")},
        {QStringLiteral("Por grupo"), rel::razao(QStringLiteral("idoperacao"), QStringLiteral("idgrupo")), 20,
         Align::Right, QStringLiteral("0.0")}};
    // The ratio of totals divides the Operação sum (1+2+4 = 7) by the No grupo count (3), giving
    // 2,33.
    definicao.resumo = rel::totais(
        QStringLiteral("TOTAL:"), {rel::soma(QStringLiteral("idoperacao")).sob(QStringLiteral("Operação")),
                                   rel::conta().sob(QStringLiteral("No grupo")),
                                   rel::razaoDosTotais(QStringLiteral("Operação"), QStringLiteral("No grupo"))
                                       .sob(QStringLiteral("Razão"))});
    const Document doc = paginas(definicao);
    EXPECT_EQ(linhas(doc, BandKind::Detail),
              QStringList({"1 | 2 | 0,50 | 1,0", "2 | 1 | 2,00 | 1,0", "4 | 2 | 2,00 | 4,0"}));
    EXPECT_EQ(linhas(doc, BandKind::Summary), QStringList({"TOTAL: | 7 | 3 | 2,33"}));

    // Here the ratio names totals that the summary does not define, so building the screen throws.
    definicao.resumo = rel::totais(
        QStringLiteral("TOTAL:"), {rel::razaoDosTotais(QStringLiteral("Operação"), QStringLiteral("No grupo"))
                                       .sob(QStringLiteral("Razão"))});
    EXPECT_THROW(TFormRelatorio(*dm, definicao), std::invalid_argument) << "the totals it names come first";
}

TEST_F(Definicao, CaptionsOverSeveralColumnsSetByCode) {
    rel::Relatorio definicao = rel::Glebas;
    definicao.paisagem = true;
    definicao.legendasAcima = {{QString(), 3}, {QStringLiteral("Safra"), 2}};
    // Runs before abre(): it changes the text of the Safra caption and the second column's caption
    // through the screen's members.
    const Document doc = paginas(definicao, [](TFormRelatorio &r) {
        r.legendasAcima[1]->setText(QStringLiteral("SAFRA 2009"));
        r.QuickRep1.captions()[1]->setText(QStringLiteral("Nome da Gleba"));
    });
    const auto *legendas = doc.bandsOf(BandKind::ColumnHeader)[0];
    EXPECT_EQ(legendas->line(),
              QStringLiteral("Gleba | Nome da Gleba | Data Plantio | Qtd Plantas | Qtd Hectare |  | "
                             "Variedade |  | SAFRA 2009"));
    // The band height adds the 5 mm upper row to the 6 mm captions.
    EXPECT_DOUBLE_EQ(legendas->box.height(), 11) << "a row of 5 mm over the 6 mm captions";
    const auto *safra = std::get_if<drav::report::TextItem>(&legendas->items.back());
    ASSERT_NE(safra, nullptr);
    // The blank caption spans the first three columns, so Safra's left edge is where Qtd Plantas
    // starts, and its width is two 22 mm columns.
    EXPECT_DOUBLE_EQ(safra->box.left(), 10 + 1 + 15 + 55 + 22);
    EXPECT_DOUBLE_EQ(safra->box.width(), 22 + 22) << "over Qtd Plantas and Qtd Hectare";
}

TEST_F(Definicao, OptionalConditionsReachTheServerAsParameters) {
    struct Caso {
        QString fragmento, parametro;
        QVariant valor;
        QStringList esperadas;
    };
    // Each case appends a condition with one named parameter. The value with quotes is compared as
    // one whole name, so it matches nothing and abre() returns false with no detail rows.
    const Caso casos[] = {
        {QStringLiteral(" and idturma = :pidturma"),
         QStringLiteral("pidturma"),
         12,
         {"000012 | TURMA DA ANA | ANA PAULA"}},
        {QStringLiteral(" and nome = :pnome"), QStringLiteral("pnome"), QStringLiteral("x' or 'a'='a"), {}},
        {QStringLiteral(" and responsavel like :presp"),
         QStringLiteral("presp"),
         QStringLiteral("JO%"),
         {"000001 | TURMA DO JOÃO | JOÃO DA SILVA"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.valor.toString().toStdString());
        TFormRelatorio relatorio(*dm, rel::Turmas);
        relatorio.condicao(c.fragmento, c.parametro, c.valor);
        ASSERT_EQ(relatorio.abre(), !c.esperadas.isEmpty());
        EXPECT_EQ(linhas(relatorio.QuickRep1.generate(), BandKind::Detail), c.esperadas);
        // The fragment is placed before the order clause and keeps its placeholder, so the value
        // is bound as a parameter rather than written into the text.
        EXPECT_TRUE(
            relatorio.QyRelatorio.sqlText().endsWith(c.fragmento + QStringLiteral(" order by idturma")));
    }
}

TEST_F(Definicao, TheCatalogueNamesEachReportOnceWithItsMessage) {
    QStringList classes;
    // Each class may appear only once, must carry a definition, an empty-result message and a menu
    // entry, and looking it up by name must return this very entry.
    for (const rel::EntradaRelatorio &e : rel::catalogoRelatorios()) {
        SCOPED_TRACE(e.classe.toStdString());
        EXPECT_FALSE(classes.contains(e.classe));
        classes << e.classe;
        ASSERT_NE(e.definicao, nullptr);
        EXPECT_FALSE(e.vazio().isEmpty());
        EXPECT_FALSE(e.menu.isEmpty());
        EXPECT_EQ(rel::entradaRelatorio(e.classe), &e);
    }
    // The catalogue is compared in order, not just as a set.
    EXPECT_EQ(classes,
              QStringList({"TFrVariedade", "TFrTurma", "TFrGleba", "TFrOperacao", "TFrResumoPgtoSinteticoq",
                           "TFrResumoPgtoAnaliticoq", "TFrResumoPgtoOpercaoq", "TFrResumoPgtoTurmaq",
                           "TFrResumoPgtoBrutoAnalitico", "TFrResumoPgtoValorBrutoAnalitico",
                           "TFRProducaoDiaria", "TFROrdemProducao", "TFRProducaoDiariaAnalitico"}));
    EXPECT_EQ(rel::entradaRelatorio(QStringLiteral("TFrNaoExiste")), nullptr);
}

TEST_F(Definicao, AReportIsMadeByNameWithoutAScreen) {
    const rel::EntradaRelatorio &turmas = *rel::entradaRelatorio(QStringLiteral("TFrTurma"));
    const std::optional<Document> doc = rel::geraRelatorio(*dm, turmas);
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(doc->bandsOf(BandKind::Detail).size(), 3u);
    EXPECT_EQ(doc->caption, QStringLiteral("RELAÇÃO DE TURMAS"));

    // After trabalhaEm(3, ...), the same report finds no rows, so geraRelatorio returns no
    // document.
    trabalhaEm(3, QStringLiteral("FAZENDA TRÊS"), 2009);
    EXPECT_FALSE(rel::geraRelatorio(*dm, turmas).has_value())
        << "empty: the caller shows " << turmas.vazio().toStdString();
    // Passing a filter the report does not declare throws instead of being ignored.
    EXPECT_THROW(rel::geraRelatorio(*dm, turmas, {{QStringLiteral("turma"), 1}}), std::invalid_argument)
        << "a filter the report does not take";
}

// 4,001 half-cent amounts: the summary prints what the server's
// ROUND(SUM(...), 2) gives, to the cent.
TEST_F(Definicao, MoneyTotalsAgreeWithTheServerToTheCent) {
    conn().execute(QStringLiteral("CREATE TABLE tbmeiocentavo (id int primary key, valor decimal(15,3))"));
    QStringList valores;
    for (int i = 1; i <= 4001; ++i)
        valores << QStringLiteral("(%1, %2 * 0.005)").arg(i).arg(((i * 15) % 9973) * 2 + 1);
    conn().execute(QStringLiteral("INSERT INTO tbmeiocentavo VALUES ") + valores.join(u','));
    const QString doServidor =
        conn().query(QStringLiteral("select round(sum(valor), 2) from tbmeiocentavo")).text(0, 0);
    // The server's rounded sum is pinned first, so that a change in the data shows up here rather
    // than as a wrong report total.
    ASSERT_EQ(doServidor, QStringLiteral("198932.85"));

    const rel::Relatorio valoresMeioCentavo{
        .titulo = QStringLiteral("Meio centavo"),
        .sql = QStringLiteral("select * from tbmeiocentavo"),
        .fim = QStringLiteral(" order by id"),
        .vazio = QStringLiteral("Vazio"),
        .colunas = {{QStringLiteral("Id"), "id", 20},
                    {QStringLiteral("Valor"), "valor", 40, Align::Right, rel::kMascaraDinheiro}},
        .resumo = rel::totais(QStringLiteral("TOTAL:"),
                              {rel::soma(QStringLiteral("valor")).sob(QStringLiteral("Valor"))})};
    const Document doc = paginas(valoresMeioCentavo);
    EXPECT_EQ(doc.bandsOf(BandKind::Detail).size(), 4001u);
    // The report's own sum, printed with the money mask, must match the server's 198932.85 to the
    // cent, with a decimal comma and the R$ prefix.
    EXPECT_EQ(doc.bandsOf(BandKind::Summary)[0]->line(), QStringLiteral("TOTAL: | R$198932,85"));
}

} // namespace
