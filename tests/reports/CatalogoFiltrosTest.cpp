// The filters of the catalogue: each declares the kind of value it takes and
// refuses any other before anything runs; a name chosen in a filter dialog
// and the same name given to the batch path reach one condition as text; a
// choice among fixed values starts on the dialog's default and prints each
// of its variants; several names select any of them.

#include "reports/CatalogoRelatorios.h"
#include "reports/TFormFiltro.h"

#include "RelatoriosFixture.h"
#include "ScriptedDialogs.h"

#include <QComboBox>
#include <QRadioButton>

#include <gtest/gtest.h>

using drav::report::BandKind;
using drav::report::Document;
namespace rel = drav::relatorios;

namespace {

// ---- values as a command line gives them

TEST(FiltroDeclarado, EachKindTakesItsOwnValuesAndRefusesOthersByName) {
    // Each kind of filter declares how it parses the text given for it and what it refuses.
    const rel::Filtro inicio = rel::Filtro::data(QStringLiteral("inicio"), QStringLiteral("pdataini"));
    const rel::Filtro colaborador =
        rel::Filtro::inteiro(QStringLiteral("colaborador"), QStringLiteral("pidcolaborador"),
                             QStringLiteral(" and x = :pidcolaborador"));
    const rel::Filtro fornecedor =
        rel::Filtro::texto(QStringLiteral("fornecedor"), QStringLiteral("prazaosocial"),
                           QStringLiteral(" and f.razaosocial = :prazaosocial"));
    const rel::Filtro ordem = rel::Filtro::escolha(
        QStringLiteral("ordem"),
        {rel::OpcaoFiltro::ordenacao(QStringLiteral("nome"), QStringLiteral("Nome"),
                                     QStringLiteral(" order by 1")),
         rel::OpcaoFiltro::ordenacao(QStringLiteral("datahora"), QStringLiteral("Data/Hora"),
                                     QStringLiteral(" order by 2"))});
    // An invalid valor means the case expects a refusal with this exact message; otherwise the
    // message is empty.
    struct Caso {
        const rel::Filtro *filtro;
        QString texto;
        QVariant valor;   // null: refused
        QString mensagem; // of the refusal
    };
    // Spaces around a date are trimmed and single-digit day and month are accepted. ISO dates,
    // impossible days and trailing text are refused. Integers refuse text, decimals and 20 digits.
    // Text is kept exactly, quotes, '%' and backslash included, but blank text is refused. A
    // choice matches its option name ignoring case ('DataHora' gives 'datahora').
    const Caso casos[] = {
        {&inicio, QStringLiteral("01/03/2025"), QDate(2025, 3, 1), {}},
        {&inicio, QStringLiteral(" 1/3/2025 "), QDate(2025, 3, 1), {}},
        {&inicio,
         QStringLiteral("01/03/2025' or '1'='1"),
         {},
         QStringLiteral("'01/03/2025' or '1'='1' não é uma data válida para --inicio (dd/mm/aaaa).")},
        {&inicio,
         QStringLiteral("31/02/2024"),
         {},
         QStringLiteral("'31/02/2024' não é uma data válida para --inicio (dd/mm/aaaa).")},
        {&inicio,
         QStringLiteral("2024-03-01"),
         {},
         QStringLiteral("'2024-03-01' não é uma data válida para --inicio (dd/mm/aaaa).")},
        {&colaborador, QStringLiteral("10"), qint64(10), {}},
        {&colaborador,
         QStringLiteral("10 or 1=1"),
         {},
         QStringLiteral("'10 or 1=1' não é um número inteiro para --colaborador.")},
        {&colaborador,
         QStringLiteral("1,5"),
         {},
         QStringLiteral("'1,5' não é um número inteiro para --colaborador.")},
        {&colaborador,
         QStringLiteral("99999999999999999999"),
         {},
         QStringLiteral("'99999999999999999999' não é um número inteiro para --colaborador.")},
        {&fornecedor,
         QStringLiteral("AGRO SÃO JOSÉ 'LTDA' 100% \\"),
         QStringLiteral("AGRO SÃO JOSÉ 'LTDA' 100% \\"),
         {}},
        {&fornecedor, QStringLiteral("  "), {}, QStringLiteral("Informe um valor para --fornecedor.")},
        {&ordem, QStringLiteral("DataHora"), QStringLiteral("datahora"), {}},
        {&ordem,
         QStringLiteral("hora"),
         {},
         QStringLiteral("'hora' não é uma opção de --ordem: use nome, datahora.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        // Each branch also checks the other expectation, so a value taken when it should be
        // refused, or refused when it should be taken, fails.
        try {
            const QVariant valor = c.filtro->valorDoTexto({c.texto});
            EXPECT_EQ(valor, c.valor);
            EXPECT_TRUE(c.mensagem.isEmpty()) << "taken";
        } catch (const rel::FiltroRecusado &e) {
            EXPECT_EQ(e.mensagem(), c.mensagem);
            EXPECT_FALSE(c.valor.isValid()) << "refused";
        }
    }
    // A date filter takes one value; a list of two is refused.
    EXPECT_THROW(inicio.valorDoTexto({QStringLiteral("01/01/2024"), QStringLiteral("02/01/2024")}),
                 rel::FiltroRecusado)
        << "one date at a time";
    // Of these filters only the date one is required.
    EXPECT_TRUE(inicio.obrigatorio());
    EXPECT_FALSE(colaborador.obrigatorio());
    EXPECT_FALSE(ordem.obrigatorio());
    // A choice lists its option names joined by '|'; a date shows the format it expects.
    EXPECT_EQ(ordem.formato(), QStringLiteral("nome|datahora"));
    EXPECT_EQ(inicio.formato(), QStringLiteral("dd/mm/aaaa"));
    // Typed values are checked the same way.
    EXPECT_EQ(inicio.valor(QDate(2024, 1, 1)), QVariant(QDate(2024, 1, 1)));
    // Typed values pass the same checks: an invalid QDate and 2.5 for an integer are refused, and
    // 12 comes back as qint64.
    EXPECT_THROW(inicio.valor(QDate()), rel::FiltroRecusado);
    EXPECT_THROW(colaborador.valor(2.5), rel::FiltroRecusado);
    EXPECT_EQ(colaborador.valor(12), QVariant(qint64(12)));
    EXPECT_THROW(ordem.valor(1), rel::FiltroRecusado) << "a choice is named, never numbered";
}

// ---- one report over the plots, with a name, a list of names and two choices

const rel::Relatorio GlebasPorNome{
    .titulo = QStringLiteral("GLEBAS"),
    .sql = QStringLiteral("select idgleba, nomegleba from tbgleba where idempresa = :pidempresa"),
    .fim = QStringLiteral(" order by idgleba"),
    .vazio = QStringLiteral("Não há gleba com esse nome!"),
    .colunas = {{QStringLiteral("Gleba"), "idgleba", 20}, {QStringLiteral("Nome"), "nomegleba", 80}}};

// A second variant over the same table, with other columns and its own empty message; the mostra
// choice picks between the two.
const rel::Relatorio PlantasPorNome{
    .titulo = QStringLiteral("PLANTAS"),
    .sql = QStringLiteral("select nomegleba, qtdplantas from tbgleba where idempresa = :pidempresa"),
    .fim = QStringLiteral(" order by idgleba"),
    .vazio = QStringLiteral("Não há plantas nessa gleba!"),
    .colunas = {{QStringLiteral("Nome"), "nomegleba", 80}, {QStringLiteral("Plantas"), "qtdplantas", 20}}};

const rel::EntradaRelatorio &entradaGlebas() {
    // Built once and shared, so the dialog and the batch path read the same filters. ordem
    // defaults to option 1, 'nome'. mostra picks which definition is printed.
    static const rel::EntradaRelatorio entrada{
        .classe = QStringLiteral("TFrGlebasPorNome"),
        .menu = QStringLiteral("Teste"),
        .definicao = &GlebasPorNome,
        .filtros = {
            rel::Filtro::texto(QStringLiteral("gleba"), QStringLiteral("pnomegleba"),
                               QStringLiteral(" and nomegleba = :pnomegleba")),
            rel::Filtro::textos(QStringLiteral("glebas"), QStringLiteral("nomegleba"),
                                QStringLiteral("pnomeglebas")),
            rel::Filtro::escolha(
                QStringLiteral("ordem"),
                {rel::OpcaoFiltro::ordenacao(QStringLiteral("codigo"), QStringLiteral("Código"),
                                             QStringLiteral(" order by idgleba")),
                 rel::OpcaoFiltro::ordenacao(QStringLiteral("nome"), QStringLiteral("Nome"),
                                             QStringLiteral(" order by nomegleba"))},
                1),
            rel::Filtro::escolha(QStringLiteral("mostra"),
                                 {rel::OpcaoFiltro::variante(QStringLiteral("glebas"),
                                                             QStringLiteral("Glebas"), GlebasPorNome),
                                  rel::OpcaoFiltro::variante(QStringLiteral("plantas"),
                                                             QStringLiteral("Plantas"), PlantasPorNome)})}};
    return entrada;
}

// The filter dialog of the same report: a plot chosen by name, the two
// choices as radio buttons and a list.
class TFrGlebasPorNome : public TFormFiltro {
public:
    // The dialog's controls are made from the entry's own filters, so the dialog and the batch
    // path apply the same conditions.
    explicit TFrGlebasPorNome(TdmDados &dados) : TFormFiltro(dados, QStringLiteral("Glebas")) {
        const rel::EntradaRelatorio &e = entradaGlebas();
        gleba = adicionaSelecao(QStringLiteral("Gleba"));
        gleba->condicao(*e.filtro(QStringLiteral("gleba")));
        ordem = adicionaOpcoes(QStringLiteral("Ordem"), *e.filtro(QStringLiteral("ordem")));
        mostra = adicionaOpcoes(QStringLiteral("Mostrar"), *e.filtro(QStringLiteral("mostra")),
                                TGrupoOpcoes::Estilo::Lista);
    }
    // What "Imprimir" would preview: the detail lines; empty for no rows.
    QStringList linhas() {
        // Builds the report the way printing would, prepares its query from the dialog's controls,
        // and returns an empty list when abre() reports nothing to show.
        const std::unique_ptr<TFormRelatorio> r = criaRelatorio();
        preparaConsulta(*r);
        if (!r->abre())
            return {};
        const Document doc = r->QuickRep1.generate();
        QStringList out;
        for (const auto *b : doc.bandsOf(BandKind::Detail))
            out << b->line();
        return out;
    }

    TGrupoSelecao *gleba;
    TGrupoOpcoes *ordem, *mostra;

protected:
    std::unique_ptr<TFormRelatorio> criaRelatorio() override {
        // The definition comes from the chosen mostra option, so switching it changes both the
        // statement and the columns.
        return entradaGlebas().cria(dados(), mostra->opcao()->definicao);
    }
};

class CatalogoFiltros : public drav::test::RelatoriosTest {
protected:
    void SetUp() override {
        RelatoriosTest::SetUp();
        if (IsSkipped())
            return;
        // Names that look like SQL, like LIKE patterns, or like each other.
        conn().executeScript(QStringLiteral(
            "SET FOREIGN_KEY_CHECKS = 0;"
            "INSERT INTO tbgleba (idgleba, nomegleba, idempresa, qtdplantas, dataplantio, idvariedade, "
            "qtdhectare)"
            " VALUES (5, 'D''ÁGUA 100% \\\\ X', 1, 5, '2001-01-01', 1, 1),"
            " (6, 'D''ÁGUA 100', 1, 6, '2001-01-01', 1, 1), (7, 'A_B', 1, 7, '2001-01-01', 1, 1),"
            " (8, 'AXB', 1, 8, '2001-01-01', 1, 1), (9, 'GLEBA ALTA', 2, 9, '2001-01-01', 1, 1);"
            "SET FOREIGN_KEY_CHECKS = 1;"));
    }
    QStringList lote(const QVariantMap &filtros) {
        // The batch path; when it yields no document the result is an empty list.
        const std::optional<Document> doc = rel::geraRelatorio(*dm, entradaGlebas(), filtros);
        QStringList out;
        if (doc)
            for (const auto *b : doc->bandsOf(BandKind::Detail))
                out << b->line();
        return out;
    }
};

TEST_F(CatalogoFiltros, ANameChosenInTheDialogAndGivenByNameReachTheSameConditionAsText) {
    TFrGlebasPorNome dialogo(*dm);
    dialogo.ordem->setIndice(0);
    struct Caso {
        QString nome;
        QStringList linhas;
    };
    // Each name must match exactly its own row, in the dialog and in the batch path alike.
    // 'D'ÁGUA%' matches nothing and 'A_B' does not match 'AXB', so '%' and '_' are not wildcards.
    // The quoted text matches no row. 'GLEBA ALTA' gives company 1's row 2, not row 9.
    const Caso casos[] = {
        {QStringLiteral("D'ÁGUA 100% \\ X"), {QStringLiteral("5 | D'ÁGUA 100% \\ X")}},
        {QStringLiteral("D'ÁGUA 100"), {QStringLiteral("6 | D'ÁGUA 100")}},
        {QStringLiteral("A_B"), {QStringLiteral("7 | A_B")}},
        {QStringLiteral("GLEBA ALTA"), {QStringLiteral("2 | GLEBA ALTA")}}, // not the other company's
        {QStringLiteral("D'ÁGUA%"), {}},
        {QStringLiteral("' or '1'='1"), {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        dialogo.gleba->escolhe({c.nome, 0});
        EXPECT_FALSE(dialogo.gleba->todos());
        EXPECT_EQ(dialogo.linhas(), c.linhas);
        EXPECT_EQ(
            lote({{QStringLiteral("gleba"), c.nome}, {QStringLiteral("ordem"), QStringLiteral("codigo")}}),
            c.linhas);
    }
    dialogo.gleba->limpa();
    EXPECT_EQ(dialogo.gleba->nome(), QStringLiteral("TODOS"));
    EXPECT_EQ(dialogo.linhas().size(), 7) << "all: no condition";
    EXPECT_EQ(lote({{QStringLiteral("ordem"), QStringLiteral("codigo")}}).size(), 7);
}

TEST_F(CatalogoFiltros, AChoiceStartsOnTheDialogsDefaultAndEachOptionPrintsItsVariant) {
    TFrGlebasPorNome dialogo(*dm);
    ASSERT_EQ(dialogo.ordem->botoes.size(), 2);
    // The dialog starts on the declared default option, 'Nome'.
    EXPECT_EQ(dialogo.ordem->texto(), QStringLiteral("Nome")) << "the declared default";
    EXPECT_EQ(dialogo.mostra->lista->currentText(), QStringLiteral("Glebas"));

    const QStringList porNome = lote({});
    ASSERT_EQ(porNome.size(), 7);
    // With no ordem given, the batch path also sorts by name. 'A_B' and 'AXB' can both sort first,
    // so either is accepted.
    EXPECT_TRUE(porNome.front().endsWith(QStringLiteral("A_B")) ||
                porNome.front().endsWith(QStringLiteral("AXB")))
        << "given nothing: the dialog's default, by name";
    EXPECT_EQ(dialogo.linhas(), porNome);

    const QStringList porCodigo = lote({{QStringLiteral("ordem"), QStringLiteral("codigo")}});
    // 'codigo' sorts by idgleba, so row 1 comes first.
    EXPECT_EQ(porCodigo.front(), QStringLiteral("1 | GLEBA DO CÓRREGO"));
    dialogo.ordem->botoes[0]->click();
    EXPECT_EQ(dialogo.linhas(), porCodigo);

    // The other variant: another statement and layout, and its own empty message.
    const QVariantMap plantas{{QStringLiteral("mostra"), QStringLiteral("plantas")},
                              {QStringLiteral("gleba"), QStringLiteral("AXB")}};
    EXPECT_EQ(lote(plantas), QStringList{QStringLiteral("AXB | 8")});
    // Choosing the second mostra option makes the dialog print the plants variant.
    dialogo.mostra->setIndice(1);
    dialogo.gleba->escolhe({QStringLiteral("AXB"), 8});
    EXPECT_EQ(dialogo.linhas(), QStringList{QStringLiteral("AXB | 8")});
    const QVariantMap nenhuma{{QStringLiteral("mostra"), QStringLiteral("plantas")},
                              {QStringLiteral("gleba"), QStringLiteral("NENHUMA")}};
    EXPECT_EQ(lote(nenhuma), QStringList());
    // definicaoPara picks the variant named by mostra; with none given it is the first, whose
    // empty message differs.
    EXPECT_EQ(entradaGlebas().definicaoPara(nenhuma).vazio, QStringLiteral("Não há plantas nessa gleba!"));
    EXPECT_EQ(entradaGlebas().definicaoPara({}).vazio, QStringLiteral("Não há gleba com esse nome!"));

    // An option name the choice does not declare is refused.
    EXPECT_THROW(lote({{QStringLiteral("ordem"), QStringLiteral("data")}}), rel::FiltroRecusado);
}

TEST_F(CatalogoFiltros, SeveralNamesSelectAnyOfThemAndNoneSelectsAll) {
    const QVariantMap ordem{{QStringLiteral("ordem"), QStringLiteral("codigo")}};
    QVariantMap duas = ordem;
    // A list of names selects any of them; the rows come out in id order, 5 before 7.
    duas.insert(QStringLiteral("glebas"),
                QStringList{QStringLiteral("A_B"), QStringLiteral("D'ÁGUA 100% \\ X")});
    EXPECT_EQ(lote(duas), QStringList({QStringLiteral("5 | D'ÁGUA 100% \\ X"), QStringLiteral("7 | A_B")}));
    QVariantMap uma = ordem;
    // A single string counts as a list of one name.
    uma.insert(QStringLiteral("glebas"), QStringLiteral("AXB"));
    EXPECT_EQ(lote(uma), QStringList{QStringLiteral("8 | AXB")});
    QVariantMap nenhuma = ordem;
    nenhuma.insert(QStringLiteral("glebas"), QStringList());
    // An empty list adds no condition, so all 7 rows print.
    EXPECT_EQ(lote(nenhuma).size(), 7);
}

} // namespace
