// Operation groups and operations: typed codes, the checks before a save in
// their order, the group look-up, searches within the current company and
// texts kept exactly as typed.

#include "labour/TFGrupoOpera.h"
#include "labour/TFOperacoes.h"
#include "platform/SilentAbort.h"

#include "CadastroFixture.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace dlg = drav::dlg;
using drav::ds::State;
using drav::test::dialogs;

namespace {

// Groups 1 and 2 belong to company 1, and group 1 is repeated in company 2. Operation 1 exists in
// both companies under different names, so a search or look-up missing the company filter shows an
// extra or wrong row.
class OperacoesTest : public CadastroTest {
protected:
    void SetUp() override {
        CadastroTest::SetUp();
        if (IsSkipped())
            return;
        conn().executeScript(QStringLiteral(
            "INSERT INTO tbgrupoopera (idgrupo, nomegrupo, idempresa) VALUES (1, 'COLHEITA', 1),"
            " (2, 'CAPINA', 1), (1, 'GRUPO DA DOIS', 2);"
            "INSERT INTO tboperacao (idoperacao, nomeoperacao, idempresa, idgrupo) VALUES"
            " (1, 'COLHEITA MANUAL', 1, 1), (1, 'OPERACAO DA DOIS', 2, 1);"));
    }
    // The next search lists exactly `esperadas` (by `coluna`) and `achadas`
    // rows once `digitado` is typed as its text; then `escolhida` is chosen.
    static void confereEscolhe(const QString &titulo, const QString &coluna, QStringList esperadas,
                               const QString &digitado, int achadas, const QVariant &escolhida) {
        // After counting the rows for digitado, the empty search restores the full list. Without
        // it, the row to choose could be filtered out and locate would fail. The dialog is
        // confirmed only if locate finds the row.
        respondePesquisa(titulo, [=](TFPesquisa2 &p) {
            EXPECT_EQ(valores(p.QyPesquisa, coluna), esperadas) << "the current company's rows, once each";
            p.Pesquisa(digitado);
            EXPECT_EQ(p.QyPesquisa.recordCount(), achadas);
            p.Pesquisa(QString());
            return p.QyPesquisa.locate(coluna, escolhida);
        });
    }
};

TEST_F(OperacoesTest, AGroupNeedsItsTypedCodeAndKeepsItsNameAsTyped) {
    TFGrupoOpera form;
    mostra(&form);
    EXPECT_EQ(form.Label2->text(), "Grupo de Operações");
    // The code box is left out of Tab focus, so it is reached only when a new row puts focus
    // there.
    EXPECT_FALSE(form.EdtCodigo->focusPolicy() & Qt::TabFocus) << "skipped by Tab";
    form.ActIncluirExecute();
    EXPECT_EQ(foco(), form.EdtCodigo);
    form.EdtNome->setFocus();
    QTest::keyClick(form.EdtNome, Qt::Key_Backtab);
    EXPECT_NE(foco(), form.EdtCodigo) << "the code box is skipped by the Tab key";
    escreve(form.EdtNome, TextoHostil);
    // Dialogs are modal, so the answer to the warning is queued before the save shows it.
    dialogs().answer(dlg::Ok);
    form.ActGravarExecute();
    esperaAviso("Favor informar o código!");
    EXPECT_EQ(foco(), form.EdtCodigo);
    // After the warning the row stays in Insert, so the user can fill the code and save again.
    EXPECT_EQ(dm->TbGrupo.state(), State::Insert);

    dialogs().reset();
    // Seven digits are typed; the box keeps six.
    digita(form.EdtCodigo, "1234567");
    EXPECT_EQ(form.EdtCodigo->text(), "123456") << "at most six characters";
    form.ActGravarExecute();
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_EQ(dm->TbGrupo.state(), State::Browse);
    semTransacao();
    // The count runs on another connection, so it sees only committed rows. The literal doubles
    // the quote and the backslash so it matches the upper-cased text exactly as typed.
    EXPECT_EQ(
        contaFora("SELECT COUNT(*) FROM tbgrupoopera WHERE idgrupo = 123456 AND idempresa = 1 AND nomegrupo "
                  "= 'O''B \\\\ 50%_ X\" ;--'"),
        1);
    EXPECT_EQ(dm->TbGrupo.fieldByName("nomegrupo").asString(), TextoHostil.toUpper());
}

TEST_F(OperacoesTest, ADuplicateGroupCodeIsToldAndTheRowKept) {
    TFGrupoOpera form;
    mostra(&form);
    form.ActIncluirExecute();
    digita(form.EdtCodigo, "2");
    digita(form.EdtNome, "outra capina");
    dialogs().answer(dlg::Ok);
    // SilentAbort leaves the form after the message is shown, so the message appears once. Code 2
    // is already CAPINA of company 1.
    EXPECT_THROW(form.ActGravarExecute(), drav::SilentAbort) << "told once, by the shared handler";
    EXPECT_EQ(dialogs().messages(), QStringList{"Erro de Chave Primária, Código já Existe !!!"});
    EXPECT_EQ(dm->TbGrupo.state(), State::Insert);
    // The row and its transaction stay open until Cancel, which the count below shows left nothing
    // saved.
    EXPECT_TRUE(form.transacaoPendente());
    form.ActCancelarExecute();
    semTransacao();
    EXPECT_EQ(contaFora("SELECT COUNT(*) FROM tbgrupoopera WHERE idempresa = 1"), 2);
}

TEST_F(OperacoesTest, AGroupInUseIsToldAndKept) {
    TFGrupoOpera form;
    mostra(&form);
    escolhe("Pesquisa de Grupos", "idgrupo", 1);
    form.ActLocalizarExecute();
    // Yes answers the delete confirmation and Ok answers the refusal. Group 1 is still used by
    // operation COLHEITA MANUAL.
    dialogs().answer(dlg::Yes).answer(dlg::Ok);
    EXPECT_THROW(form.ActExcluirExecute(), drav::SilentAbort);
    EXPECT_EQ(dialogs().messages(),
              QStringList({"Confirma a Exclusão do Registro !!",
                           "Este registro esta ligado a outras Tabelas e não pode ser Excluído !!!"}));
    EXPECT_EQ(contaFora("SELECT COUNT(*) FROM tbgrupoopera WHERE idempresa = 1"), 2);
    semTransacao();
}

TEST_F(OperacoesTest, TheGroupSearchListsTheCurrentCompanysGroups) {
    TFGrupoOpera form;
    mostra(&form);
    // Only company 1's groups are listed, and the hostile text matches none of them.
    confereEscolhe("Pesquisa de Grupos", "nomegrupo", {"COLHEITA", "CAPINA"}, TextoHostil, 0, "CAPINA");
    form.ActLocalizarExecute();
    EXPECT_EQ(form.EdtNome->text(), "CAPINA");
    EXPECT_EQ(dm->TbGrupo.fieldByName("idempresa").asInteger(), 1);
}

TEST_F(OperacoesTest, TheCodeIsCheckedFirstThenNameAndGroup) {
    struct Caso {
        const char *codigo;
        const char *nome;
        bool grupo;
        const char *mensagem;
        bool focoNoCodigo;
    };
    // An empty code wins over everything else and puts focus on the code box. With a code, a
    // missing name or a missing group gives the same message with focus on the name box.
    for (const Caso c : {Caso{"", "ROCADA", true, "Favor informar o código!", true},
                         Caso{"", "", false, "Favor informar o código!", true},
                         Caso{"5", "ROCADA", false, "Favor preencher todos os campos!", false},
                         Caso{"5", "", true, "Favor preencher todos os campos!", false}}) {
        SCOPED_TRACE(std::string(c.codigo) + "/" + c.nome);
        TFOperacoes form;
        mostra(&form);
        form.ActIncluirExecute();
        EXPECT_EQ(form.Grupo->nome()->text(), "") << "a new operation starts without a group";
        EXPECT_EQ(foco(), form.EdtCodigo);
        digita(form.EdtCodigo, c.codigo);
        digita(form.EdtNome, c.nome);
        if (c.grupo) {
            escolhe("Pesquisa de Grupos", "idgrupo", 2);
            form.Grupo->botao()->click();
            EXPECT_EQ(form.Grupo->nome()->text(), "CAPINA");
        }
        dialogs().answer(dlg::Ok);
        form.ActGravarExecute();
        esperaAviso(c.mensagem);
        EXPECT_EQ(foco(), c.focoNoCodigo ? static_cast<QWidget *>(form.EdtCodigo) : form.EdtNome);
        EXPECT_EQ(dm->TbOperacao.state(), State::Insert);
        EXPECT_TRUE(form.transacaoPendente());
        dialogs().reset();
        form.ActCancelarExecute();
        // Closing the table after the cancel gives each case a fresh form and table.
        dm->TbOperacao.close();
    }
    EXPECT_EQ(contaFora("SELECT COUNT(*) FROM tboperacao"), 2);
}

TEST_F(OperacoesTest, AnOperationIsSavedWithItsGroupAndFoundAgain) {
    TFOperacoes form;
    mostra(&form);
    // While browsing, the group button opens no search, so no dialog is queued or shown.
    form.Grupo->botao()->click();
    EXPECT_TRUE(dialogs().shown().empty()) << "the group button does nothing while browsing";

    form.ActIncluirExecute();
    digita(form.EdtCodigo, "7");
    escreve(form.EdtNome, TextoHostil);
    escolhe("Pesquisa de Grupos", "idgrupo", 2);
    form.Grupo->botao()->click();
    form.ActGravarExecute();
    EXPECT_EQ(dm->TbOperacao.state(), State::Browse);
    semTransacao();
    EXPECT_EQ(
        contaFora("SELECT COUNT(*) FROM tboperacao WHERE idoperacao = 7 AND idempresa = 1 AND idgrupo = 2"),
        1);
    EXPECT_EQ(form.EdtNome->text(), TextoHostil.toUpper());

    // Company 1's operations are ids 1 and the new 7. The hostile text finds only the row saved
    // above, and then id 1 is chosen.
    confereEscolhe("Pesquisa de Operações", "idoperacao", {"1", "7"}, TextoHostil, 1, 1);
    form.ActLocalizarExecute();
    EXPECT_EQ(form.EdtNome->text(), "COLHEITA MANUAL");
    // Locating an operation also fills its group's name from the group id.
    EXPECT_EQ(form.Grupo->nome()->text(), "COLHEITA") << "the group of the operation shown";
}

} // namespace
