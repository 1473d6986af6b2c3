// A small register described with the framework (the plots screen of the
// guide): captions from the field definitions, a look-up box that follows the
// row and acts only while editing, the screen's own checks, a search that
// reopens the shared dataset in the current company.

#include "data/TdmDados.h"
#include "forms/Reabre.h"
#include "forms/TFPai.h"
#include "forms/TFPesquisa.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbEdit.h"

#include "TFPaiFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace dlg = drav::dlg;
using drav::ds::State;
using drav::test::dialogs;

namespace {

// Describes a small plots register, TFGleba, on the TFPai form framework, bound to the shared
// TbGleba dataset of dmDados, and drives it through Qt events. Each CadastroTest SetUp inserts two
// varieties for company 1, one for company 2 and two plots. It then reopens TbGleba on plot 1 in
// the current company and shows the form as the active window, so focus and key clicks behave.
// Dialogs are answered ahead of time through the dialogs() double: escolhe queues a modal answer
// that picks a search row, and answer queues a message box reply. Tests cover captions, the
// look-up box, the form's save checks, reopening with company and harvest, range checks on leaving
// a box, focus after a search and a digits-only box in TFDocumento.
DescricaoPesquisa pesquisaVariedades() {
    return pesquisa2("Pesquisa de Variedades", {{"Descrição", "descricao", "tbvariedade", "N"},
                                                {"Código", "idvariedade", "tbvariedade", "N"}});
}

// Used by ActLocalizarExecute; the chosen row's idgleba is the key for reopening.
DescricaoPesquisa pesquisaGlebas() {
    return pesquisa2("Pesquisa de Glebas",
                     {{"Nome da Gleba", "nomegleba", "tbgleba", "N"}, {"Gleba", "idgleba", "tbgleba", "N"}});
}

class TFGleba : public TFPai {
public:
    explicit TFGleba(QWidget *parent = nullptr) : TFPai(parent) {
        titulo("Cadastro de Glebas");
        fonte(dmDados->TbGleba);
        // Without a caption the label comes from the field definition: the captions test expects
        // "Gleba" here and "Nome da Gleba" for the next box.
        EdtCodigo = campo("idgleba").desabilitado().direita();
        EdtNome = campo("nomegleba", {}, 3).maiusculas();
        EdtPlantas = campo("qtdplantas", "Quantidade de Plantas");
        EdtPlantio = campos().aoLado().data("dataplantio", "Data do Plantio");
        EdtHectares = campos().aoLado().campo("qtdhectare", "Hectares");
        // The box takes idvariedade from the chosen search row and shows descricao; choosing
        // variety 2 sets the field to 2 and shows "MUNDO NOVO".
        Variedade = campos().consulta("Variedade", pesquisaVariedades(), {{"idvariedade"}}, "descricao", 3);
        campos().fecha();
    }
    // The name is checked before the variety, and each failed check returns after aviso, so the
    // base save runs only when both are filled; the warning leaves the focus on the control it
    // names.
    void ActGravarExecute() override {
        if (vazio("nomegleba"))
            return aviso("Favor informar o nome da Gleba", EdtNome);
        if (vazio("idvariedade"))
            return aviso("Favor informar a variedade", Variedade->botao());
        TFPai::ActGravarExecute();
    }
    void ActLocalizarExecute() override {
        // A cancelled search tests false and leaves the current row; otherwise TbGleba is reopened
        // on the chosen idgleba in the current company.
        if (const auto linha = pesquisaGlebas().escolhe(this))
            reabreNaEmpresa(dmDados->TbGleba, {{"Pidgleba", linha->value("idgleba")}});
    }

    drav::ui::DbEdit *EdtCodigo, *EdtNome, *EdtPlantas, *EdtHectares;
    drav::ui::DbDateEdit *EdtPlantio;
    CaixaConsulta *Variedade;
};

class CadastroTest : public FormsDbTest {
protected:
    void SetUp() override {
        FormsDbTest::SetUp();
        if (IsSkipped())
            return;
        // Variety 1 exists in companies 1 and 2 under different names, so seeing "CATUAI" proves
        // the look-up filters by the current company.
        conn().executeScript(QStringLiteral(
            "INSERT INTO tbvariedade (idvariedade, descricao, idempresa) VALUES (1, 'CATUAI', 1),"
            " (2, 'MUNDO NOVO', 1), (1, 'OUTRA DA DOIS', 2);"
            "INSERT INTO tbgleba (idgleba, nomegleba, idempresa, qtdplantas, dataplantio, idvariedade, "
            "qtdhectare)"
            " VALUES (1, 'CAFEZAL', 1, 10, '2001-01-01', 1, 1), (2, 'MORRO', 1, 20, '2002-02-02', 2, 2);"));
        // The dataset is opened before the form is built, so the controls show plot 1 from the
        // start.
        reabreNaEmpresa(dm->TbGleba, {{"Pidgleba", 1}});
        form = std::make_unique<TFGleba>();
        form->show();
        QApplication::setActiveWindow(form.get());
        // Focus and key checks need an active window; the ASSERT stops the test if the window
        // never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override {
        form.reset();
        FormsDbTest::TearDown();
    }
    // The next search dialog is confirmed on the row whose `coluna` holds `valor`.
    static void escolhe(const QString &titulo, const QString &coluna, const QVariant &valor) {
        // The lambda runs later, when the dialog opens, so it captures by value. On an unexpected
        // dialog it rejects, which cancels the search.
        dialogs().answerModal([=](QDialog *d) {
            auto *pesquisa = qobject_cast<TFPesquisaBase *>(d);
            EXPECT_NE(pesquisa, nullptr);
            if (!pesquisa)
                return int(QDialog::Rejected);
            EXPECT_EQ(pesquisa->Label1->text(), titulo);
            // locate moves the search's dataset to the matching row, and accepting the dialog
            // hands that row back.
            EXPECT_TRUE(pesquisa->QyPesquisa.locate(coluna, valor));
            return int(QDialog::Accepted);
        });
    }
    // Finds the label whose buddy is the control. A missing label yields a text no case expects,
    // so the failure shows it.
    static QString rotulo(QWidget *controle) {
        for (auto *l : controle->window()->findChildren<QLabel *>())
            if (l->buddy() == controle)
                return l->text();
        return QStringLiteral("(sem rótulo)");
    }

    std::unique_ptr<TFGleba> form;
};

TEST_F(CadastroTest, CaptionsComeFromTheFieldDefinitionsUnlessGiven) {
    struct Caso {
        QWidget *controle;
        const char *rotulo;
    };
    for (const Caso c : {Caso{form->EdtCodigo, "Gleba"}, Caso{form->EdtNome, "Nome da Gleba"},
                         Caso{form->EdtPlantas, "Quantidade de Plantas"}, Caso{form->EdtHectares, "Hectares"},
                         Caso{form->EdtPlantio, "Data do Plantio"}, Caso{form->Variedade, "Variedade"}})
        EXPECT_EQ(rotulo(c.controle), QString::fromUtf8(c.rotulo));
    EXPECT_EQ(form->EdtCodigo->text(), "000001") << "the field's own display format";
    EXPECT_FALSE(form->EdtCodigo->isEnabled());
    EXPECT_EQ(form->Label2->text(), "Cadastro de Glebas");
}

TEST_F(CadastroTest, TheLookUpBoxFollowsTheRowAndActsOnlyWhileEditing) {
    QLineEdit *nome = form->Variedade->nome();
    EXPECT_EQ(nome->text(), "CATUAI") << "looked up in the current company";
    EXPECT_TRUE(nome->isReadOnly());

    // While browsing, the button opens no dialog.
    form->Variedade->botao()->click();
    EXPECT_TRUE(dialogs().shown().empty()) << "browsing: the button does nothing";

    form->ActIncluirExecute();
    EXPECT_EQ(nome->text(), "") << "a new row has no variety yet";
    // The answer is queued before the click because the search dialog is modal.
    escolhe("Pesquisa de Variedades", "idvariedade", 2);
    form->Variedade->botao()->click();
    EXPECT_EQ(dm->TbGleba.fieldByName("idvariedade").asInteger(), 2);
    EXPECT_EQ(nome->text(), "MUNDO NOVO");

    form->ActCancelarExecute();
    EXPECT_EQ(nome->text(), "CATUAI") << "the saved row's variety again";

    // Another row, reached through the search of the screen.
    escolhe("Pesquisa de Glebas", "idgleba", 2);
    form->ActLocalizarExecute();
    EXPECT_EQ(form->EdtNome->text(), "MORRO");
    EXPECT_EQ(nome->text(), "MUNDO NOVO");
    // reabreNaEmpresa filled Pidempresa with the session's company, 1.
    EXPECT_EQ(dm->TbGleba.paramByName("Pidempresa").value().toInt(), 1);

    // The delete asks for confirmation, so Yes is queued first.
    dialogs().answer(dlg::Yes);
    form->ActExcluirExecute();
    EXPECT_EQ(nome->text(), "") << "nothing shown after the delete";
    EXPECT_FALSE(dm->ConexaoBD.inTransaction());
}

TEST_F(CadastroTest, TheLookUpRunsOncePerKey) {
    int consultas = 0;
    // The observer sees every statement run on the connection; only those reading tbvariedade are
    // counted.
    dm->ConexaoBD.setStatementObserver([&](const QString &sql) {
        if (sql.contains(QLatin1String("FROM tbvariedade")))
            ++consultas;
    });
    // Editing and cancelling returns to the same variety, so the box must keep its name without a
    // new query.
    form->ActAlterarExecute();
    form->ActCancelarExecute();
    EXPECT_EQ(consultas, 0) << "the same variety: nothing to look up again";
    escolhe("Pesquisa de Glebas", "idgleba", 2);
    form->ActLocalizarExecute();
    EXPECT_EQ(form->Variedade->nome()->text(), "MUNDO NOVO");
    EXPECT_EQ(consultas, 1) << "one look-up of the new variety";
    // The observer captures the local counter by reference, so it is cleared before the counter
    // goes out of scope.
    dm->ConexaoBD.setStatementObserver({});
}

TEST_F(CadastroTest, ChosenRowIsSavedWithItsKeyAndTheChecksNameTheirControl) {
    form->ActIncluirExecute();
    dialogs().answer(dlg::Ok);
    form->ActGravarExecute();
    EXPECT_EQ(dialogs().messages(), QStringList{"Favor informar o nome da Gleba"});
    EXPECT_EQ(dialogs().last().message.icon, dlg::Icon::Warning);
    EXPECT_EQ(QApplication::focusWidget(), form->EdtNome);
    // A failed check keeps the dataset in Insert, so the user can correct the value and save
    // again.
    EXPECT_EQ(dm->TbGleba.state(), State::Insert);
    dialogs().reset();

    form->EdtNome->setFocus();
    // Typed in lowercase; the box uppercases it, so the stored name is 'BAIXADA'.
    QTest::keyClicks(form->EdtNome, "baixada");
    dialogs().answer(dlg::Ok);
    form->ActGravarExecute();
    EXPECT_EQ(dialogs().messages(), QStringList{"Favor informar a variedade"});
    EXPECT_EQ(QApplication::focusWidget(), form->Variedade->botao());
    dialogs().reset();

    // These fields are set on the dataset directly, since only the name and the variety are under
    // test here.
    dm->TbGleba.fieldByName("qtdplantas").setAsInteger(5);
    dm->TbGleba.fieldByName("qtdhectare").setAsFloat(1.5);
    dm->TbGleba.fieldByName("dataplantio").setAsDate(QDate(2010, 3, 1));
    escolhe("Pesquisa de Variedades", "idvariedade", 2);
    form->Variedade->botao()->click();
    form->ActGravarExecute();
    EXPECT_TRUE(dialogs().messages().isEmpty());
    // One saved row must carry the chosen variety's key, 2, and the current company, 1.
    EXPECT_EQ(contaFora("SELECT COUNT(*) FROM tbgleba WHERE nomegleba = 'BAIXADA' AND idvariedade = 2 AND "
                        "idempresa = 1"),
              1);
    EXPECT_EQ(form->Variedade->nome()->text(), "MUNDO NOVO");
}

TEST_F(CadastroTest, ReopeningFillsTheCompanyAndHarvestTheCallerDidNotGive) {
    struct Caso {
        const char *nome;
        ValoresParametros dados;
        int empresa, safra;
    };
    // Keys match whatever their case (pidempresa, PIDSAFRA). A given company or harvest overrides
    // the session's 1 and 2009, and a missing one is filled from the session.
    const std::vector<Caso> casos = {
        {"da sessão", {{"Pidunidade", "LT"}}, 1, 2009},
        {"empresa dada", {{"Pidunidade", "LT"}, {"pidempresa", 2}}, 2, 2009},
        {"safra dada", {{"Pidunidade", "LT"}, {"PIDSAFRA", 2011}}, 1, 2011},
    };
    drav::ds::Dataset &parametro = dm->TbVerParametro;
    // No case passes this parameter, so it is set once before the loop.
    parametro.setParam("Pdataproducao", QDate(2010, 1, 1));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        reabreNaEmpresa(parametro, c.dados);
        EXPECT_TRUE(parametro.isActive());
        EXPECT_EQ(parametro.paramByName("Pidempresa").value().toInt(), c.empresa);
        EXPECT_EQ(parametro.paramByName("Pidsafra").value().toInt(), c.safra);
        EXPECT_EQ(parametro.paramByName("Pidunidade").value().toString(), "LT");
    }
    // A statement without a harvest parameter gets only the company.
    reabreNaEmpresa(dm->TbVerSafra, {});
    EXPECT_EQ(dm->TbVerSafra.paramByName("Pidempresa").value().toInt(), 1);
}

// A value beyond its column is refused as the user leaves the box, by the
// caption read beside it, and the box takes the focus back; nothing is sent.
TEST_F(CadastroTest, ANumberBeyondItsColumnIsRefusedAsTheBoxIsLeft) {
    struct Caso {
        drav::ui::DbEdit *caixa;
        const char *digitado, *mensagem;
    };
    // The integer column allows -2147483648 to 2147483647. Hectares allows two decimals, so
    // "1,255" has too many, and 123456789 exceeds 99999999,99. The messages use a decimal comma.
    const Caso casos[] = {
        {form->EdtPlantas, "9999999999",
         "'9999999999' está fora da faixa do campo Quantidade de Plantas (de -2147483648 a 2147483647)"},
        {form->EdtHectares, "1,255", "'1,255' tem casas decimais demais para o campo Hectares (até 2)"},
        {form->EdtHectares, "123456789",
         "'123456789' está fora da faixa do campo Hectares (de -99999999,99 a "
         "99999999,99)"},
    };
    form->ActAlterarExecute();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        dialogs().reset();
        c.caixa->setFocus();
        c.caixa->selectAll();
        QTest::keyClicks(c.caixa, c.digitado);
        // The refusal is a modal message, so Ok is queued before Tab fires the leave check;
        // processEvents lets the focus change back settle.
        dialogs().answer(dlg::Ok);
        QTest::keyClick(c.caixa, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs().messages(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(QApplication::focusWidget(), c.caixa) << "the box takes the focus back";
        // The dataset stays in Edit and nothing is posted.
        EXPECT_EQ(dm->TbGleba.state(), State::Edit);
        c.caixa->refresh(); // what was typed goes: the next box is tried on its own
    }
    form->ActCancelarExecute();
    // After the cancel, plot 1 still holds its inserted 10 plants and 1 hectare, so no typed value
    // reached the table.
    EXPECT_EQ(
        contaFora("SELECT COUNT(*) FROM tbgleba WHERE idgleba = 1 AND qtdplantas = 10 AND qtdhectare = 1"),
        1);
    EXPECT_FALSE(dm->ConexaoBD.inTransaction());
}

// After any search of a look-up box, chosen or cancelled, the focus goes to
// the box typed next; a button that does nothing (browsing) moves nothing.
TEST_F(CadastroTest, TheFocusGoesOnAfterEverySearchOfALookUpBox) {
    int encerradas = 0;
    // Counts each pesquisaEncerrada emission, one per finished search.
    QObject::connect(form->Variedade, &CaixaConsulta::pesquisaEncerrada, [&] { ++encerradas; });
    // Sets the control that takes the focus once a search ends.
    form->Variedade->focoAposPesquisa(form->EdtHectares);

    form->Variedade->botao()->setFocus();
    // The form is still browsing here, so Space on the button starts no search and the focus
    // stays.
    QTest::keyClick(form->Variedade->botao(), Qt::Key_Space);
    EXPECT_EQ(encerradas, 0) << "browsing: no search";
    EXPECT_EQ(QApplication::focusWidget(), form->Variedade->botao());

    form->ActAlterarExecute();
    // A cancelled search leaves "CATUAI", and choosing variety 2 shows "MUNDO NOVO"; each pass
    // emits once, making two.
    for (const bool escolhida : {false, true}) {
        SCOPED_TRACE(escolhida);
        form->Variedade->botao()->setFocus();
        if (escolhida)
            escolhe("Pesquisa de Variedades", "idvariedade", 2);
        else
            dialogs().answerModal([](QDialog *) { return int(QDialog::Rejected); });
        QTest::keyClick(form->Variedade->botao(), Qt::Key_Space);
        EXPECT_EQ(QApplication::focusWidget(), form->EdtHectares);
        EXPECT_EQ(form->Variedade->nome()->text(), escolhida ? "MUNDO NOVO" : "CATUAI");
    }
    EXPECT_EQ(encerradas, 2);
    // The cancel discards the variety chosen in the loop.
    form->ActCancelarExecute();
}

// A box for document numbers: digits and the comma reach it, other typed
// characters never do, Backspace and the moving keys work as always.
class TFDocumento : public TFPai {
public:
    TFDocumento() {
        fonte(dmDados->TbGleba);
        EdtDocumento = campo("nomegleba", "Documento").soDigitos();
        EdtPlantas = campo("qtdplantas");
        campos().fecha();
    }
    drav::ui::DbEdit *EdtDocumento, *EdtPlantas;
};

TEST_F(CadastroTest, ADocumentBoxTakesOnlyDigitsAndTheComma) {
    TFDocumento documento;
    documento.show();
    QApplication::setActiveWindow(&documento);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&documento));
    documento.ActAlterarExecute();
    drav::ui::DbEdit *caixa = documento.EdtDocumento;
    caixa->setFocus();
    caixa->selectAll();
    // Only digits and the comma survive: "12a.3-4 5,6/7x" keeps 1, 2, 3, 4, 5, the comma, 6 and 7,
    // giving "12345,67".
    QTest::keyClicks(caixa, "12a.3-4 5,6/7x");
    EXPECT_EQ(caixa->text(), "12345,67");
    // Backspace drops the 7 ("12345,6"); Home then Delete drops the 1 ("2345,6"); typing 9 at the
    // start gives "92345,6".
    QTest::keyClick(caixa, Qt::Key_Backspace);
    QTest::keyClick(caixa, Qt::Key_Home);
    QTest::keyClick(caixa, Qt::Key_Delete);
    QTest::keyClicks(caixa, "9");
    EXPECT_EQ(caixa->text(), "92345,6");

    // A paste holding any other character is refused whole. "00" is inserted at the cursor after
    // the 9, giving "9002345,6".
    QGuiApplication::clipboard()->setText(QStringLiteral("123.456.789-09"));
    QTest::keyClick(caixa, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(caixa->text(), "92345,6") << "a paste with other characters is refused whole";
    QGuiApplication::clipboard()->setText(QStringLiteral("00"));
    QTest::keyClick(caixa, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(caixa->text(), "9002345,6");

    // Leaving the box writes its text into nomegleba.
    QTest::keyClick(caixa, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), documento.EdtPlantas) << "Tab still moves on";
    EXPECT_EQ(dm->TbGleba.fieldByName("nomegleba").asString(), "9002345,6");
    documento.ActCancelarExecute();

    // Other boxes take anything.
    documento.ActAlterarExecute();
    documento.EdtPlantas->setFocus();
    documento.EdtPlantas->selectAll();
    QTest::keyClicks(documento.EdtPlantas, "12a");
    EXPECT_EQ(documento.EdtPlantas->text(), "12a");
    // refresh drops the typed "12a" from the box before the cancel, as in the range test above.
    documento.EdtPlantas->refresh();
    documento.ActCancelarExecute();
}

} // namespace
