// Teams, varieties and plots: the screens' own checks, team 0 kept, the
// look-up box inert while browsing, hostile text stored as typed, and
// numbers typed the pt_BR way stored as numbers.

#include "labour/TFGleba.h"
#include "labour/TFTurmas.h"
#include "labour/TFVariedade.h"

#include "app/CatalogoTelas.h"
#include "data/TdmDados.h"
#include "forms/Reabre.h"
#include "platform/widgets/DateEdit.h"

#include "CadastroFixture.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace dlg = drav::dlg;
using drav::ds::State;
using drav::test::dialogs;

namespace {

// Fixture adding, on top of the teams from insereTurmas, varieties 1 and 2 of company 1, a variety
// with code 1 in company 2, and plot 1 CAFEZAL of company 1 on variety 1; the tests below expect
// company 1 to start with teams 0 and 5 and team 0 to exist in two companies.
class CadastrosCampoTest : public CadastroTest {
protected:
    void SetUp() override {
        CadastroTest::SetUp();
        // Returns once the base fixture has skipped the test, so nothing is inserted for a skipped
        // test.
        if (IsSkipped())
            return;
        insereTurmas();
        conn().executeScript(QStringLiteral(
            "INSERT INTO tbvariedade (idvariedade, descricao, idempresa) VALUES (1, 'CATUAI', 1),"
            " (2, 'MUNDO NOVO', 1), (1, 'OUTRA DA DOIS', 2);"
            "INSERT INTO tbgleba (idgleba, nomegleba, idempresa, qtdplantas, dataplantio, idvariedade, "
            "qtdhectare) VALUES (1, 'CAFEZAL', 1, 10, '2001-01-01', 1, 1);"));
    }
    // Checks the last dialog shown: its text, the title "Aviso" and the icon, Warning unless
    // given; the ASSERT only leaves this helper, so the calling test goes on after a failure with
    // no dialog.
    void esperaMensagem(const QString &texto, dlg::Icon icone = dlg::Icon::Warning) {
        ASSERT_FALSE(dialogs().shown().empty());
        const dlg::Message &m = dialogs().last().message;
        EXPECT_EQ(m.text, texto);
        EXPECT_EQ(m.title, "Aviso");
        EXPECT_EQ(m.icon, icone);
    }
    // Counts company 1's teams in the database; teams 0 and 5 make 2 at the start.
    qint64 turmasFora() {
        return contaFora(QStringLiteral("SELECT COUNT(*) FROM tbturma WHERE idempresa = 1"));
    }
};

TEST_F(CadastrosCampoTest, TeamZeroIsNeverDeletedOtherTeamsAskFirst) {
    TFTurmas form;
    mostra(&form);
    EXPECT_EQ(form.Label2->text(), "Turmas");
    reabreNaEmpresa(dm->TbTurma, {{"Pidturma", 0}});
    dialogs().answer(dlg::Ok);
    form.ActExcluirExecute();
    // Deleting team 0 is refused with a Critical message, and both of company 1's teams are still
    // there.
    esperaMensagem("Este registro não pode ser excluído!", dlg::Icon::Critical);
    EXPECT_EQ(turmasFora(), 2);

    reabreNaEmpresa(dm->TbTurma, {{"Pidturma", 5}});
    // reset drops the earlier dialogs so that last() is the confirmation asked for team 5;
    // answering Yes lets the delete go through, leaving 1 team in company 1 while team 0 stays in
    // both companies.
    dialogs().reset();
    dialogs().answer(dlg::Yes);
    form.ActExcluirExecute();
    EXPECT_EQ(dialogs().last().message.text, "Confirma a Exclusão do Registro !!");
    EXPECT_EQ(turmasFora(), 1);
    EXPECT_EQ(contaFora(QStringLiteral("SELECT COUNT(*) FROM tbturma WHERE idturma = 0")), 2);
    semTransacao();
}

TEST_F(CadastrosCampoTest, LocalizarOnTeamZeroOrNothingDisablesExcluir) {
    struct Caso {
        int turma;
        bool excluir;
    };
    TFTurmas form;
    mostra(&form);
    // After Localizar, team 5 can be deleted and team 0 cannot, so Excluir is enabled only in the
    // first case.
    for (const Caso c : {Caso{5, true}, Caso{0, false}}) {
        SCOPED_TRACE(c.turma);
        escolhe("Pesquisa de Turmas", "idturma", c.turma);
        form.ActLocalizarExecute();
        EXPECT_EQ(dm->TbTurma.fieldByName("idturma").asInteger(), c.turma);
        EXPECT_EQ(form.ActExcluir->isEnabled(), c.excluir);
    }
}

TEST_F(CadastrosCampoTest, ATeamNeedsItsCodeAndIsStoredInUpperCase) {
    TFTurmas form;
    mostra(&form);
    form.ActIncluirExecute();
    EXPECT_EQ(foco(), form.EdtCodigo);
    digita(form.EdtNome, "turma nova");
    digita(form.EdtResponsavel, "maria");
    // Saving with name and responsible but no code is refused, focus goes back to the code box and
    // the record stays in Insert.
    dialogs().answer(dlg::Ok);
    form.ActGravarExecute();
    esperaMensagem("Favor informar o código!");
    EXPECT_EQ(foco(), form.EdtCodigo);
    EXPECT_EQ(dm->TbTurma.state(), State::Insert);

    digita(form.EdtCodigo, "7");
    form.ActGravarExecute();
    EXPECT_EQ(dm->TbTurma.state(), State::Browse);
    // Typed in lower case, name and responsible are stored in upper case, under company 1.
    EXPECT_EQ(
        contaFora("SELECT COUNT(*) FROM tbturma WHERE idturma = 7 AND idempresa = 1 AND nome = 'TURMA NOVA'"
                  " AND responsavel = 'MARIA'"),
        1);
    semTransacao();
}

TEST_F(CadastrosCampoTest, TheTeamNameTakesAtMostTwentyCharacters) {
    TFTurmas form;
    mostra(&form);
    form.ActIncluirExecute();
    // 26 letters are typed; the box keeps the first 20.
    digita(form.EdtNome, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(form.EdtNome->text(), "ABCDEFGHIJKLMNOPQRST");
}

// Text with quotes, backslashes and LIKE wildcards is stored as typed.
TEST_F(CadastrosCampoTest, HostileTextIsStoredAsTyped) {
    // All four texts are already upper case, so the upper-casing seen for teams leaves them
    // unchanged and the stored text must equal the typed text.
    const QStringList textos{"O'BRIEN", "A\\B", "100% _X_", "X'); DROP TABLE TBTURMA; --"};
    // Pre-incremented, so the four texts get codes 11 to 14.
    int codigo = 10;
    for (const QString &texto : textos) {
        SCOPED_TRACE(texto.toStdString());
        TFTurmas turmas;
        mostra(&turmas);
        turmas.ActIncluirExecute();
        digita(turmas.EdtCodigo, QString::number(++codigo));
        // The name box takes only 20 characters, so the full text goes to the responsible box, and
        // column 1 of the query, responsavel, is the one compared.
        digita(turmas.EdtNome, texto.left(20));
        digita(turmas.EdtResponsavel, texto);
        turmas.ActGravarExecute();
        EXPECT_EQ(
            database->openConnection()
                ->query(
                    QStringLiteral("SELECT nome, responsavel FROM tbturma WHERE idturma = %1").arg(codigo))
                .text(0, 1),
            texto);
        turmas.close();

        TFVariedade variedades;
        mostra(&variedades);
        variedades.ActIncluirExecute();
        digita(variedades.EdtNome, texto);
        variedades.ActGravarExecute();
        // The expected text enters the counting query through ConexaoBD.literal, so the check
        // matches the stored description as a quoted value.
        EXPECT_EQ(contaFora(QStringLiteral("SELECT COUNT(*) FROM tbvariedade WHERE descricao = %1")
                                .arg(dm->ConexaoBD.literal(texto))),
                  1);
        variedades.close();
    }
    semTransacao();
}

TEST_F(CadastrosCampoTest, AVarietyGetsItsCodeFromTheServerAndIsFoundAgain) {
    TFVariedade form;
    mostra(&form);
    EXPECT_EQ(form.Label2->text(), "Variedades de Café");
    // The code box is disabled and the new variety's code comes from the server, so only
    // description and company are checked after saving.
    EXPECT_FALSE(form.EdtCodigo->isEnabled());
    form.ActIncluirExecute();
    digita(form.EdtNome, "bourbon");
    form.ActGravarExecute();
    EXPECT_EQ(contaFora("SELECT COUNT(*) FROM tbvariedade WHERE descricao = 'BOURBON' AND idempresa = 1"), 1);

    escolhe("Pesquisa de Variedades", "descricao", "MUNDO NOVO");
    form.ActLocalizarExecute();
    EXPECT_EQ(form.EdtNome->text(), "MUNDO NOVO");
    // The record found belongs to company 1.
    EXPECT_EQ(dm->TbVariedade.fieldByName("idempresa").asInteger(), 1);
}

// The planting date is asked for first, even when the name is missing too.
TEST_F(CadastrosCampoTest, APlotWithoutPlantingDateOrNameIsRefused) {
    struct Caso {
        const char *data;
        const char *nome;
        const char *mensagem;
    };
    TFGleba form;
    mostra(&form);
    EXPECT_EQ(form.Label2->text(), "Glebas");
    form.ActIncluirExecute();
    // Both blank, date blank with a name, date with a blank name: the date message wins whenever
    // the date is blank.
    for (const Caso c : {Caso{"", "", "Favor informar a data do plantio"},
                         Caso{"", "MORRO", "Favor informar a data do plantio"},
                         Caso{"01/02/2003", "", "Favor informar o nome da Gleba"}}) {
        SCOPED_TRACE(c.mensagem);
        apaga(form.EdtNome);
        digita(form.EdtNome, c.nome);
        apaga(form.EdtPlantio->lineEdit());
        digita(form.EdtPlantio->lineEdit(), c.data);
        dialogs().answer(dlg::Ok);
        form.ActGravarExecute();
        esperaMensagem(c.mensagem);
        // Focus goes to the box that failed: the date box while the date is empty, the name box
        // otherwise.
        EXPECT_EQ(foco(), *c.data ? static_cast<QWidget *>(form.EdtNome) : form.EdtPlantio->lineEdit());
        EXPECT_EQ(dm->TbGleba.state(), State::Insert);
        dialogs().reset();
    }
    // Only the seeded plot remains; none of the refused saves stored a row.
    EXPECT_EQ(contaFora("SELECT COUNT(*) FROM tbgleba"), 1);
}

TEST_F(CadastrosCampoTest, TheAreaTypedWithACommaIsStoredAsANumber) {
    TFGleba form;
    mostra(&form);
    form.ActIncluirExecute();
    digita(form.EdtNome, "morro");
    digita(form.EdtPlantas, "2500");
    apaga(form.EdtPlantio->lineEdit());
    digita(form.EdtPlantio->lineEdit(), "15/03/2004");
    // Typed with a decimal comma, the area is stored as 12.5 and shown again as "12,5" after
    // saving; the date typed dd/MM/yyyy is stored as 2004-03-15.
    digita(form.EdtHectares, "12,5");
    escolhe("Pesquisa de Variedades", "idvariedade", 2);
    form.Variedade->botao()->click();
    EXPECT_EQ(form.Variedade->nome()->text(), "MUNDO NOVO");
    form.ActGravarExecute();
    ASSERT_EQ(dm->TbGleba.state(), State::Browse);
    EXPECT_EQ(
        contaFora("SELECT COUNT(*) FROM tbgleba WHERE nomegleba = 'MORRO' AND qtdhectare = 12.5 AND "
                  "qtdplantas = 2500 AND dataplantio = '2004-03-15' AND idvariedade = 2 AND idempresa = 1"),
        1);
    EXPECT_EQ(form.EdtHectares->text(), "12,5");
    semTransacao();
}

TEST_F(CadastrosCampoTest, TheVarietyButtonDoesNothingWhileBrowsingAndLocalizarShowsTheVariety) {
    TFGleba form;
    mostra(&form);
    escolhe("Pesquisa de Glebas", "idgleba", 1);
    form.ActLocalizarExecute();
    EXPECT_EQ(form.EdtNome->text(), "CAFEZAL");
    // The code is shown zero-padded to six digits.
    EXPECT_EQ(form.EdtCodigo->text(), "000001");
    EXPECT_EQ(form.Variedade->nome()->text(), "CATUAI");
    // Counts the dialogs before the click; while browsing the click must add none, keep Browse and
    // leave variety 1 in place.
    const std::size_t vistos = dialogs().shown().size();
    form.Variedade->botao()->click(); // an unexpected search would fail the test
    EXPECT_EQ(dialogs().shown().size(), vistos);
    EXPECT_EQ(dm->TbGleba.state(), State::Browse);
    EXPECT_EQ(dm->TbGleba.fieldByName("idvariedade").asInteger(), 1);
}

TEST_F(CadastrosCampoTest, TheCatalogueOpensTheFourScreens) {
    // The catalogue is emptied before and after, so registrations do not carry over into other
    // tests.
    CatalogoTelas::instancia().limpa();
    registraTelasDoSistema();
    for (const char *classe : {"TFTurmas", "TFColaborador", "TFVariedade", "TFGleba"}) {
        const CatalogoTelas::Tela *tela = CatalogoTelas::instancia().tela(QString::fromLatin1(classe));
        ASSERT_NE(tela, nullptr) << classe;
        // Each registered class name yields, with a null parent, an object of that class.
        EXPECT_TRUE(tela->cria(nullptr)->inherits(classe));
    }
    CatalogoTelas::instancia().limpa();
}

} // namespace
