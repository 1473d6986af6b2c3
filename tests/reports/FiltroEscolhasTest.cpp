// The filter dialog's choices: periods with the caller's labels and
// parameters, declarative conditions of the selection groups, the id box,
// option groups, and the busy cursor while the query runs.

#include "reports/TFormFiltro.h"

#include "platform/widgets/DateEdit.h"

#include "RelatoriosFixture.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using drav::report::BandKind;
using drav::test::dialogs;
namespace rel = drav::relatorios;

namespace {

// Plots planted in both periods, optionally of one variety.
const rel::Relatorio PlantioEmDoisPeriodos{
    .titulo = QStringLiteral("Plantio"),
    .cabecalho = rel::Padrao | rel::Periodo,
    .sql = QStringLiteral("select * from tbgleba where idempresa = :pidempresa"
                          " and dataplantio between :pdataini and :pdatafim"
                          " and dataplantio between :pinicio2 and :pfim2"),
    .fim = QStringLiteral(" order by idgleba"),
    .vazio = QStringLiteral("Não há plantio nesses períodos!"),
    .colunas = {{QStringLiteral("Gleba"), "idgleba", 20}, {QStringLiteral("Nome"), "nomegleba", 80}}};

// Filter dialog with two periods, a variety group that declares its own condition and shows an id
// box, and two option groups. It overrides criaRelatorio to build a plain report form from
// PlantioEmDoisPeriodos. It overrides preparaConsulta only to record the cursor before the base
// class prepares the query.
class TFrFiltroDoisPeriodos : public TFormFiltro {
public:
    explicit TFrFiltroDoisPeriodos(TdmDados &dados) : TFormFiltro(dados, QStringLiteral("Plantio")) {
        // The first period is given no options, so the test expects its labels to be "Inicial" and
        // "Final".
        adicionaPeriodo(QStringLiteral("Período"));
        // These parameter names must match :pinicio2 and :pfim2 in PlantioEmDoisPeriodos.sql, or
        // the second period's dates would have nothing to bind to.
        segundo =
            adicionaPeriodo(QStringLiteral("Dentro de"), {.rotuloInicial = QStringLiteral("Início"),
                                                          .rotuloFinal = QStringLiteral("Fim"),
                                                          .parametroInicial = QStringLiteral("pinicio2"),
                                                          .parametroFinal = QStringLiteral("pfim2")});
        variedade = adicionaSelecao(QStringLiteral("Variedade"), QStringLiteral("TODAS"));
        // The condition and its parameter belong to the group itself, and the test shows they
        // reach the query only when a named row is chosen. mostraId makes edId show the chosen id,
        // or leaves it empty for "all".
        variedade
            ->condicao(QStringLiteral(" and idvariedade = :pidvariedade"), QStringLiteral("pidvariedade"))
            .mostraId();
        ordem = adicionaOpcoes(QStringLiteral("Ordem"), {QStringLiteral("Código"), QStringLiteral("Nome")});
        // With the Lista style the group exposes a non-null `lista` widget instead of radio
        // buttons, and it starts on the first text.
        lista = adicionaOpcoes(QStringLiteral("Destino"), {QStringLiteral("Tela"), QStringLiteral("Arquivo")},
                               TGrupoOpcoes::Estilo::Lista);
    }

    TPeriodo *segundo;
    TGrupoSelecao *variedade;
    TGrupoOpcoes *ordem;
    TGrupoOpcoes *lista;
    // Set inside preparaConsulta and read by the test after the click, because the override cursor
    // is gone by then.
    bool cursorOcupado = false;

protected:
    std::unique_ptr<TFormRelatorio> criaRelatorio() override {
        return std::make_unique<TFormRelatorio>(dados(), PlantioEmDoisPeriodos);
    }
    void preparaConsulta(TFormRelatorio &r) override {
        const QCursor *cursor = QApplication::overrideCursor();
        // overrideCursor() returns null when no override is set, so the null check has to come
        // before shape().
        cursorOcupado = cursor && cursor->shape() == Qt::WaitCursor;
        TFormFiltro::preparaConsulta(r);
    }
};

class FiltroEscolhas : public drav::test::RelatoriosTest {
protected:
    void SetUp() override {
        RelatoriosTest::SetUp();
        // When the base fixture skips, the dialog is never built, and the test body must not run.
        if (IsSkipped())
            return;
        dialogo = std::make_unique<TFrFiltroDoisPeriodos>(*dm);
        dialogo->show();
        // The first period spans 1990–2010 and the second narrows it to 2000–2005, so a plot must
        // be planted inside both to be listed.
        dialogo->JvDtPInicial->setDate(QDate(1990, 1, 1));
        dialogo->JvDtPFinal->setDate(QDate(2010, 12, 31));
        dialogo->segundo->inicial->setDate(QDate(2000, 1, 1));
        dialogo->segundo->fim->setDate(QDate(2005, 12, 31));
    }
    void TearDown() override {
        dialogo.reset();
        RelatoriosTest::TearDown();
    }
    std::unique_ptr<TFrFiltroDoisPeriodos> dialogo;
};

// Collects the text of every QLabel under the widget, in findChildren order, which is how the test
// compares a period's two labels.
QStringList rotulos(QWidget *grupo) {
    QStringList out;
    for (const QLabel *l : grupo->findChildren<QLabel *>())
        out << l->text();
    return out;
}

TEST_F(FiltroEscolhas, PeriodsCarryTheCallersLabelsAndParameters) {
    EXPECT_EQ(rotulos(dialogo->gbPeriodo), QStringList({"Inicial", "Final"}));
    EXPECT_EQ(rotulos(dialogo->segundo), QStringList({"Início", "Fim"}));
    // The member JvDtPInicial must be the very widget named "JvDtPInicial" inside the first
    // period's box.
    EXPECT_EQ(dialogo->JvDtPInicial,
              dialogo->gbPeriodo->findChild<drav::ui::DateEdit *>(QStringLiteral("JvDtPInicial")));

    // A separate report form receives only the second period's parameters, without printing, to
    // show exactly which values aplicaParametros binds.
    TFormRelatorio relatorio(*dm, PlantioEmDoisPeriodos);
    dialogo->segundo->aplicaParametros(relatorio);
    EXPECT_EQ(relatorio.QyRelatorio.findParam(QStringLiteral("pinicio2"))->value(),
              QVariant(QDate(2000, 1, 1)));
    EXPECT_EQ(relatorio.QyRelatorio.findParam(QStringLiteral("pfim2"))->value(),
              QVariant(QDate(2005, 12, 31)));
}

// The second period is reversed by one day (2005-01-02 to 2005-01-01). Printing must stop at the
// same warning the first period gives, with focus moved to the second period's end date.
TEST_F(FiltroEscolhas, EveryPeriodIsCheckedForOrder) {
    dialogo->segundo->inicial->setDate(QDate(2005, 1, 2));
    dialogo->segundo->fim->setDate(QDate(2005, 1, 1));
    dialogs().answer(drav::dlg::Ok);
    dialogo->BtImprime->click();
    ASSERT_EQ(dialogs().shown().size(), 1u) << "no preview";
    EXPECT_EQ(dialogs().last().message.text, QStringLiteral("Data final menor que data inicial!"));
    EXPECT_EQ(dialogo->focusWidget(), dialogo->segundo->fim->lineEdit());
}

// Four cases. "All" prints a preview. Variety 1 adds its condition and still finds GLEBA DO
// CÓRREGO. Variety 2 finds nothing, so the report's empty message appears. A row with id 2 but no
// name behaves as "all": name TODAS, empty id box, and a preview.
TEST_F(FiltroEscolhas, AChosenRowAddsItsConditionAndTheBusyCursorShowsWhileTheQueryRuns) {
    struct Caso {
        std::optional<Escolha> escolha;
        bool vazio; // the report's message instead of a preview
        QString nome, id;
    };
    // Plots of company 1 planted 2000-2005: GLEBA DO CÓRREGO (variety 1) only.
    const Caso casos[] = {
        {std::nullopt, false, "TODAS", ""},
        {Escolha{QStringLiteral("CATUAÍ VERMELHO"), 1}, false, "CATUAÍ VERMELHO", "1"},
        {Escolha{QStringLiteral("MUNDO NOVO"), 2}, true, "MUNDO NOVO", "2"},
        {Escolha{QString(), 2}, false, "TODAS", ""}, // a row without a name counts as all
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        dialogs().reset();
        // Resets the group to "all" before each case, so a choice from the previous case cannot
        // leak into the next one.
        dialogo->variedade->limpa();
        if (c.escolha)
            dialogo->variedade->escolhe(*c.escolha);
        EXPECT_EQ(dialogo->variedade->nome(), c.nome);
        EXPECT_EQ(dialogo->variedade->edId->text(), c.id);
        // An empty result raises a message that needs Ok. Otherwise a modal preview opens and is
        // rejected at once, so exactly one dialog is recorded in either case.
        if (c.vazio)
            dialogs().answer(drav::dlg::Ok);
        else
            dialogs().answerModal([](QDialog *) { return int(QDialog::Rejected); });
        dialogo->BtImprime->click();
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().last().objectName == QStringLiteral("QPrintPreviewDialog"), !c.vazio);
        if (c.vazio) {
            EXPECT_EQ(dialogs().last().message.text, QStringLiteral("Não há plantio nesses períodos!"));
        }
        // The wait cursor must already be on inside preparaConsulta, even in the case whose query
        // turns out empty.
        EXPECT_TRUE(dialogo->cursorOcupado);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor comes back";
    }
}

TEST_F(FiltroEscolhas, DoubleClickResetCanBeTurnedOff) {
    TGrupoSelecao &g = *dialogo->variedade;
    for (const bool volta : {true, false}) {
        SCOPED_TRACE(volta);
        // With true, a double click on the name field goes back to "all". With false, the double
        // click leaves the chosen row in place.
        g.voltaATodosComDuploClique(volta);
        g.escolhe({QStringLiteral("MUNDO NOVO"), 2});
        QTest::mouseDClick(g.edNome, Qt::LeftButton);
        EXPECT_EQ(g.todos(), volta);
        EXPECT_EQ(g.nome(), volta ? QStringLiteral("TODAS") : QStringLiteral("MUNDO NOVO"));
    }
}

// The Ordem group has two radio buttons, starts on index 0, and a click changes indice() and
// texto(). The Lista group is driven through setIndice() instead.
TEST_F(FiltroEscolhas, OptionGroupsAsRadioButtonsOrAList) {
    ASSERT_EQ(dialogo->ordem->botoes.size(), 2);
    EXPECT_EQ(dialogo->ordem->indice(), 0);
    dialogo->ordem->botoes[1]->click();
    EXPECT_EQ(dialogo->ordem->indice(), 1);
    EXPECT_EQ(dialogo->ordem->texto(), QStringLiteral("Nome"));

    ASSERT_NE(dialogo->lista->lista, nullptr);
    EXPECT_EQ(dialogo->lista->texto(), QStringLiteral("Tela"));
    dialogo->lista->setIndice(1);
    EXPECT_EQ(dialogo->lista->indice(), 1);
    EXPECT_EQ(dialogo->lista->texto(), QStringLiteral("Arquivo"));
}

} // namespace
