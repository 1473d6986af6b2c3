// The company and harvest register: the checks before a save, the city and
// harvest proposals, the tabs, and the delete of a company with its harvests
// in one transaction.

#include "labour/TFEmpresa.h"

#include "app/CatalogoTelas.h"
#include "platform/SilentAbort.h"
#include "platform/shell/EnterAsTab.h"

#include "CadastroFixture.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace dlg = drav::dlg;
using drav::ds::State;
using drav::test::dialogs;

namespace {

// The tests expect the seeded companies 1 "FAZENDA UM" in BELO HORIZONTE and 2 "FAZENDA DOIS" in
// VITORIA, with two harvests in company 1 and one in company 2. Each test gets a fresh form, built
// only when the base fixture did not skip it.
class TFEmpresaTest : public CadastroTest {
protected:
    void SetUp() override {
        CadastroTest::SetUp();
        if (IsSkipped())
            return;
        form = std::make_unique<TFEmpresa>(nullptr);
    }
    void TearDown() override {
        form.reset();
        CadastroTest::TearDown();
    }
    // Moves to the harvest tab and stops the test if the form still reports the company tab, since
    // every later step depends on which dataset the actions are bound to.
    void abreSafra() {
        form->PageControl1->setCurrentIndex(1);
        ASSERT_FALSE(form->naAbaEmpresa());
    }
    qint64 safrasFora(int idempresa) {
        return contaFora(QStringLiteral("SELECT COUNT(*) FROM tbsafra WHERE idempresa = %1").arg(idempresa));
    }
    // Checks that the last box is a warning titled "Aviso" with only an OK button and the given
    // text. The ASSERT makes sure at least one box was shown before reading the last one.
    void esperaAviso(const QString &texto) {
        ASSERT_FALSE(dialogs().shown().empty());
        const dlg::Message &m = dialogs().last().message;
        EXPECT_EQ(m.text, texto);
        EXPECT_EQ(m.title, "Aviso");
        EXPECT_EQ(m.icon, dlg::Icon::Warning);
        EXPECT_EQ(m.buttons, dlg::Ok);
    }

    std::unique_ptr<TFEmpresa> form;
};

// Company 1 is shown on tab 0. The code is zero-padded to ten digits and cannot be edited, Incluir
// acts on DtsEmpresa, and the harvest dataset is already open.
TEST_F(TFEmpresaTest, OpensOnTheCompanyTabWithItsCity) {
    mostra(form.get());
    EXPECT_EQ(form->Label2->text(), "Empresa/Safra");
    EXPECT_EQ(form->PageControl1->tabText(0), "Empresa");
    EXPECT_EQ(form->PageControl1->tabText(1), "Safra");
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_EQ(form->EdtCodigo->text(), "0000000001");
    EXPECT_FALSE(form->EdtCodigo->isEnabled());
    EXPECT_EQ(form->EdtNome->text(), "FAZENDA UM");
    EXPECT_EQ(form->EdtCidade->text(), "BELO HORIZONTE");
    EXPECT_EQ(form->EdtUF->text(), "MG");
    EXPECT_EQ(form->EdtPais->text(), "BRA");
    EXPECT_EQ(form->ActIncluir->dataSource(), form->DtsEmpresa);
    EXPECT_TRUE(dm->TbSafra.isActive());
}

// Save checks run in order: an empty name is reported first, with focus back on EdtNome. With a
// name but no city, the city message follows, with focus on Button1, the city button. After each
// refusal the row stays in Insert.
TEST_F(TFEmpresaTest, TheNameIsCheckedBeforeTheCity) {
    struct Caso {
        const char *nome;
        const char *mensagem;
    };
    mostra(form.get());
    // A new company starts with its city and state labels blank rather than showing the previous
    // row's.
    form->ActIncluirExecute();
    EXPECT_EQ(form->EdtCidade->text(), "") << "a new company starts without a city";
    EXPECT_EQ(form->EdtUF->text(), "");
    for (const Caso c :
         {Caso{"", "Favor informar o nome da empresa"}, Caso{"FAZENDA NOVA", "Favor informar a cidade"}}) {
        SCOPED_TRACE(c.nome);
        apaga(form->EdtNome);
        digita(form->EdtNome, QString::fromLatin1(c.nome));
        dialogs().answer(dlg::Ok);
        form->ActGravarExecute();
        esperaAviso(QString::fromUtf8(c.mensagem));
        EXPECT_EQ(dm->TbEmpresa.state(), State::Insert);
        // A non-empty name selects Button1. The cast gives both branches the type QWidget *.
        EXPECT_EQ(foco(), *c.nome ? static_cast<QWidget *>(form->Button1) : form->EdtNome);
        dialogs().reset();
    }
    // Still the two seeded companies: the refused saves wrote nothing, and the insert's
    // transaction is still open.
    EXPECT_EQ(contaFora(QStringLiteral("SELECT COUNT(*) FROM tbempresa")), 2);
    EXPECT_TRUE(form->transacaoPendente());
}

// Choosing city 2 fills city, state and country and sets idcidade. Saving upper-cases the name and
// the address, and the code shown afterwards is 3, assigned by the server.
TEST_F(TFEmpresaTest, TheCitySearchFillsCityStateAndCountry) {
    mostra(form.get());
    form->ActIncluirExecute();
    digita(form->EdtNome, QStringLiteral("fazenda nova"));
    digita(form->EdtEndereco, QStringLiteral("estrada"));
    escolhe(QStringLiteral("Pesquisa de Cidades"), QStringLiteral("idcidade"), 2);
    form->Button1->click();
    EXPECT_EQ(form->EdtCidade->text(), "VITORIA");
    EXPECT_EQ(form->EdtUF->text(), "ES");
    EXPECT_EQ(form->EdtPais->text(), "BRA");
    EXPECT_EQ(dm->TbEmpresa.fieldByName("idcidade").asInteger(), 2);

    form->ActGravarExecute();
    EXPECT_EQ(dm->TbEmpresa.state(), State::Browse);
    EXPECT_EQ(
        contaFora(QStringLiteral("SELECT COUNT(*) FROM tbempresa WHERE nome = 'FAZENDA NOVA' AND endereco ="
                                 " 'ESTRADA' AND idcidade = 2")),
        1);
    EXPECT_EQ(form->EdtCodigo->text(), "0000000003") << "the code the server gave";
    semTransacao();

    // Changed and cancelled, the saved row still shows its city and saves again.
    form->ActAlterarExecute();
    // After Alterar and Cancelar the city label is rebuilt from the saved row. The second save
    // therefore raises no city warning, and the city search stays the only dialog of the whole
    // test.
    form->ActCancelarExecute();
    EXPECT_EQ(form->EdtCidade->text(), "VITORIA");
    form->ActAlterarExecute();
    form->ActGravarExecute();
    EXPECT_TRUE(dialogs().shown().size() == 1u) << "only the city search";
    semTransacao();
}

// While browsing, Button1 opens no search and leaves the city as shown.
TEST_F(TFEmpresaTest, TheCityButtonDoesNothingWhileBrowsing) {
    mostra(form.get());
    form->Button1->click();
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_EQ(form->EdtCidade->text(), "BELO HORIZONTE");
}

// After a cancelled insert the city label returns to that of the current row. Otherwise a later
// edit of that row would be refused for lacking a city.
TEST_F(TFEmpresaTest, CancelShowsTheCityOfTheRowAgain) {
    mostra(form.get());
    form->ActIncluirExecute();
    EXPECT_EQ(form->EdtCidade->text(), "");
    form->ActCancelarExecute();
    EXPECT_EQ(form->EdtCidade->text(), "BELO HORIZONTE");
    form->ActAlterarExecute();
    form->ActGravarExecute(); // no "Favor informar a cidade"
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_EQ(dm->TbEmpresa.state(), State::Browse);
    semTransacao();
}

// A new harvest takes the current year as idsafra and the shown company as idempresa, and focus
// goes to the description. With the year cleared, the save is refused and focus returns to
// EdtSafra. A typed year and description then save upper-cased.
TEST_F(TFEmpresaTest, ANewHarvestIsProposedWithTheCurrentYear) {
    mostra(form.get());
    abreSafra();
    EXPECT_EQ(form->ActIncluir->dataSource(), form->DtsSafra);
    EXPECT_EQ(form->LblEmpresa->text(), "FAZENDA UM");
    form->ActIncluirExecute();
    // The year is read at run time so the expectation holds in any year.
    const int ano = QDate::currentDate().year();
    EXPECT_EQ(dm->TbSafra.fieldByName("idsafra").asInteger(), ano);
    EXPECT_EQ(form->EdtSafra->text(), QString::number(ano));
    EXPECT_EQ(form->EdtDescricao->text(), "");
    EXPECT_EQ(dm->TbSafra.fieldByName("idempresa").asInteger(), 1);
    EXPECT_EQ(foco(), form->EdtDescricao);

    apaga(form->EdtSafra);
    dialogs().answer(dlg::Ok);
    form->ActGravarExecute();
    esperaAviso(QStringLiteral("Favor informar o nome da safra"));
    EXPECT_EQ(dm->TbSafra.state(), State::Insert);
    EXPECT_EQ(foco(), form->EdtSafra);

    digita(form->EdtSafra, QStringLiteral("2011"));
    digita(form->EdtDescricao, QStringLiteral("safra nova"));
    form->ActGravarExecute();
    EXPECT_EQ(dm->TbSafra.state(), State::Browse);
    EXPECT_EQ(
        contaFora(QStringLiteral("SELECT COUNT(*) FROM tbsafra WHERE idsafra = 2011 AND idempresa = 1 AND"
                                 " descricao = 'SAFRA NOVA'")),
        1);
    semTransacao();
}

// Finding company 2 reopens the harvest dataset with pidempresa 2, and a harvest inserted now
// belongs to company 2.
TEST_F(TFEmpresaTest, TheHarvestTabFollowsTheCompanyShown) {
    mostra(form.get());
    escolhe(QStringLiteral("Pesquisa de Empresas"), QStringLiteral("idempresa"), 2);
    form->ActLocalizarExecute();
    EXPECT_EQ(form->EdtNome->text(), "FAZENDA DOIS");
    EXPECT_EQ(form->EdtCidade->text(), "VITORIA");
    abreSafra();
    EXPECT_EQ(form->LblEmpresa->text(), "FAZENDA DOIS");
    EXPECT_EQ(dm->TbSafra.paramByName("pidempresa").value().toInt(), 2);
    form->ActIncluirExecute();
    EXPECT_EQ(dm->TbSafra.fieldByName("idempresa").asInteger(), 2) << "a harvest of the company shown";
    form->ActCancelarExecute();
    semTransacao();
}

// Changing tabs while editing saves the pending edit first. If that save is refused, the tab
// change is undone and the insert stays for correction.
TEST_F(TFEmpresaTest, LeavingATabSavesItsPendingEdit) {
    mostra(form.get());
    form->ActAlterarExecute();
    apaga(form->EdtNome);
    digita(form->EdtNome, QStringLiteral("FAZENDA RENOMEADA"));
    abreSafra();
    EXPECT_EQ(dm->TbEmpresa.state(), State::Browse);
    EXPECT_EQ(contaFora(QStringLiteral("SELECT COUNT(*) FROM tbempresa WHERE nome = 'FAZENDA RENOMEADA'")),
              1);
    semTransacao();

    // A refused save keeps the tab and the edit.
    form->ActIncluirExecute();
    apaga(form->EdtSafra);
    dialogs().answer(dlg::Ok);
    // Moving back to tab 0 triggers the save of the pending harvest, so the answer to its warning
    // is queued before this call.
    form->PageControl1->setCurrentIndex(0);
    esperaAviso(QStringLiteral("Favor informar o nome da safra"));
    EXPECT_EQ(form->PageControl1->currentIndex(), 1);
    EXPECT_FALSE(form->naAbaEmpresa());
    EXPECT_EQ(dm->TbSafra.state(), State::Insert);
    form->ActCancelarExecute();
    semTransacao();
}

// Company 1 has two harvests, so the expected sequence is one START TRANSACTION, two harvest
// deletes, the company delete and a COMMIT. Company 2's harvest survives, and the city label is
// cleared because no row is shown any more.
TEST_F(TFEmpresaTest, DeletingACompanyDeletesItsHarvestsFirstInOneTransaction) {
    mostra(form.get());
    QStringList comandos;
    dm->ConexaoBD.setStatementObserver([&](const QString &sql) {
        // Each statement is trimmed, upper-cased and stripped of backticks, then cut to its first
        // three words, so "delete from `tbsafra` where ..." becomes "DELETE FROM TBSAFRA".
        const QString s = sql.trimmed().toUpper().remove(u'`');
        if (s.startsWith("DELETE") || s == "START TRANSACTION" || s == "COMMIT" || s == "ROLLBACK")
            comandos << s.section(u' ', 0, 2);
    });
    dialogs().answer(dlg::Yes);
    form->ActExcluirExecute();
    // The observer is removed before the checks, so their own queries are not recorded.
    dm->ConexaoBD.setStatementObserver({});
    EXPECT_EQ(dialogs().messages(), QStringList{"Confirma a Exclusão do Registro !!"});
    EXPECT_EQ(dialogs().last().message.defaultButton, dlg::No);
    EXPECT_EQ(
        comandos.join(" | ").toStdString(),
        "START TRANSACTION | DELETE FROM TBSAFRA | DELETE FROM TBSAFRA | DELETE FROM TBEMPRESA | COMMIT");
    EXPECT_EQ(safrasFora(1), 0);
    EXPECT_EQ(contaFora(QStringLiteral("SELECT COUNT(*) FROM tbempresa WHERE idempresa = 1")), 0);
    EXPECT_EQ(safrasFora(2), 1) << "the other company keeps its harvest";
    EXPECT_EQ(form->EdtCidade->text(), "");
    semTransacao();
}

TEST_F(TFEmpresaTest, ARefusedCompanyDeleteBringsItsHarvestsBack) {
    // A team row that refers to company 1 makes the server refuse the company delete, after the
    // harvest deletes have already run inside the same transaction.
    conn().execute(QStringLiteral("INSERT INTO tbturma (idturma, nome, idempresa, responsavel) VALUES (0, "
                                  "'MENSALISTA', 1, 'DRAVOLTA')"));
    mostra(form.get());
    // Yes answers the confirmation and OK answers the refusal box, in that order. The form then
    // throws SilentAbort.
    dialogs().answer(dlg::Yes).answer(dlg::Ok);
    EXPECT_THROW(form->ActExcluirExecute(), drav::SilentAbort);
    EXPECT_EQ(dialogs().messages(),
              QStringList({"Confirma a Exclusão do Registro !!",
                           "Este registro esta ligado a outras Tabelas e não pode ser Excluído !!!"}));
    semTransacao();
    // Both harvests are back, seen on dm->ConexaoBD as well as through contaFora, so the harvest
    // deletes were rolled back together with the refused company delete.
    EXPECT_EQ(
        dm->ConexaoBD.query(QStringLiteral("SELECT COUNT(*) FROM tbsafra WHERE idempresa = 1")).integer(0, 0),
        2);
    EXPECT_EQ(safrasFora(1), 2);
    EXPECT_EQ(dm->TbEmpresa.recordCount(), 1);
    EXPECT_EQ(form->EdtCidade->text(), "BELO HORIZONTE");
}

// No keeps both of company 1's harvests and both companies.
TEST_F(TFEmpresaTest, AnsweringNoKeepsTheCompanyAndItsHarvests) {
    mostra(form.get());
    dialogs().answer(dlg::No);
    form->ActExcluirExecute();
    EXPECT_EQ(safrasFora(1), 2);
    EXPECT_EQ(contaFora(QStringLiteral("SELECT COUNT(*) FROM tbempresa")), 2);
    semTransacao();
}

// Parameter 99 opens the company dataset empty, and delete then asks nothing.
TEST_F(TFEmpresaTest, DeleteWithNothingShownAsksNothing) {
    dm->TbEmpresa.setParam(QStringLiteral("pidempresa"), 99);
    mostra(form.get());
    form->ActExcluirExecute();
    EXPECT_TRUE(dialogs().shown().empty());
    semTransacao();
}

// The harvest tab uses its own confirmation text. No keeps two harvests; Yes deletes the current
// one, harvest 2010, and leaves one.
TEST_F(TFEmpresaTest, DeletingAHarvestAsksItsOwnQuestion) {
    struct Caso {
        int resposta;
        qint64 safras;
    };
    mostra(form.get());
    abreSafra();
    // The cases run in order, so the Yes case starts from the two harvests the No case kept.
    for (const Caso c : {Caso{dlg::No, 2}, Caso{dlg::Yes, 1}}) {
        SCOPED_TRACE(c.resposta);
        dialogs().answer(c.resposta);
        form->ActExcluirExecute();
        EXPECT_EQ(dialogs().messages(), QStringList{"Confirma a Exclusão desta Safra !!"});
        EXPECT_EQ(safrasFora(1), c.safras);
        semTransacao();
        dialogs().reset();
    }
    EXPECT_EQ(
        contaFora(QStringLiteral("SELECT COUNT(*) FROM tbsafra WHERE idempresa = 1 AND idsafra = 2010")), 0);
}

// Choosing harvest 2009 in the search loads it from company 1's harvests, the company shown.
TEST_F(TFEmpresaTest, TheHarvestSearchOpensTheChosenHarvestOfTheCurrentCompany) {
    mostra(form.get());
    abreSafra();
    escolhe(QStringLiteral("Pesquisa de Safras"), QStringLiteral("idsafra"), 2009);
    form->ActLocalizarExecute();
    EXPECT_EQ(form->EdtSafra->text(), "2009");
    EXPECT_EQ(form->EdtDescricao->text(), "SAFRA 2009");
}

// With EmpresaAtual and the shown company both 99, no company exists: the harvest tab shows no
// name and Incluir leaves the harvests in Browse. Localizar on that tab searches companies, and
// choosing company 2 returns to the company tab with Incluir bound to DtsEmpresa again.
TEST_F(TFEmpresaTest, WithoutACompanyTheHarvestTabAddsNothingAndSearchesCompanies) {
    dm->EmpresaAtual = 99;
    dm->TbEmpresa.setParam(QStringLiteral("pidempresa"), 99);
    mostra(form.get());
    abreSafra();
    EXPECT_EQ(form->LblEmpresa->text(), "");
    form->ActIncluirExecute();
    EXPECT_EQ(dm->TbSafra.state(), State::Browse) << "no harvest without its company";
    semTransacao();

    escolhe(QStringLiteral("Pesquisa de Empresas"), QStringLiteral("idempresa"), 2);
    form->ActLocalizarExecute();
    EXPECT_TRUE(form->naAbaEmpresa());
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_EQ(form->ActIncluir->dataSource(), form->DtsEmpresa);
    EXPECT_EQ(form->EdtNome->text(), "FAZENDA DOIS");
}

// Company 2 shown while company 1 is current: the harvest tab lists, shows and
// edits company 2's harvests only.
TEST_F(TFEmpresaTest, TheHarvestTabOfAnotherCompanyListsAndEditsOnlyItsHarvests) {
    mostra(form.get());
    escolhe(QStringLiteral("Pesquisa de Empresas"), QStringLiteral("idempresa"), 2);
    form->ActLocalizarExecute();
    abreSafra();
    // The harvest search must list exactly one row, all of company 2. Harvest 2010 exists in both
    // companies, so the later edit must change company 2's row only.
    dialogs().answerModal([](QDialog *d) {
        auto *pesquisa = qobject_cast<TFPesquisa2 *>(d);
        EXPECT_NE(pesquisa, nullptr);
        if (!pesquisa)
            return int(QDialog::Rejected);
        auto &linhas = pesquisa->QyPesquisa;
        EXPECT_EQ(linhas.recordCount(), 1);
        for (linhas.first(); !linhas.eof(); linhas.next())
            EXPECT_EQ(linhas.fieldByName("idempresa").asInteger(), 2);
        EXPECT_TRUE(linhas.locate(QStringLiteral("idsafra"), 2010));
        return int(QDialog::Accepted);
    });
    form->ActLocalizarExecute();
    EXPECT_EQ(form->EdtDescricao->text(), "SAFRA DA DOIS");
    form->ActAlterarExecute();
    apaga(form->EdtDescricao);
    digita(form->EdtDescricao, QStringLiteral("renomeada"));
    form->ActGravarExecute();
    semTransacao();
    EXPECT_EQ(contaFora(QStringLiteral("SELECT COUNT(*) FROM tbsafra WHERE idempresa = 2 AND idsafra = 2010 "
                                       "AND descricao = 'RENOMEADA'")),
              1);
    EXPECT_EQ(contaFora(QStringLiteral("SELECT COUNT(*) FROM tbsafra WHERE idempresa = 1 AND idsafra = 2010 "
                                       "AND descricao = 'SAFRA 2010'")),
              1)
        << "the current company's harvest is untouched";
}

TEST_F(TFEmpresaTest, EnterOnTheFocusedCityButtonOpensTheSearch) {
    // EnterAsTab turns Return into moving focus. The test checks that Return on the focused city
    // button still opens the search (the queued answer is consumed) while the row stays in Edit.
    drav::EnterAsTab::instala();
    mostra(form.get());
    form->ActAlterarExecute();
    escolhe(QStringLiteral("Pesquisa de Cidades"), QStringLiteral("idcidade"), 2);
    form->Button1->setFocus();
    QTest::keyClick(form->Button1, Qt::Key_Return);
    // Lets the posted key handling and the search run before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs().pending(), 0u);
    EXPECT_EQ(form->EdtCidade->text(), "VITORIA");
    EXPECT_EQ(dm->TbEmpresa.state(), State::Edit);

    // Enter in a box moves on and never presses the button.
    form->EdtEndereco->setFocus();
    QTest::keyClick(form->EdtEndereco, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Return in EdtEndereco only moved focus: still one dialog shown. Cancelling then restores
    // "BELO HORIZONTE".
    EXPECT_TRUE(dialogs().shown().size() == 1u);
    form->ActCancelarExecute();
    EXPECT_EQ(form->EdtCidade->text(), "BELO HORIZONTE");
    semTransacao();
}

// After the catalogue is cleared and all screens are registered, each class name resolves to an
// entry whose cria builds an object of that class. The catalogue is cleared again so later tests
// start from an empty one.
TEST_F(TFEmpresaTest, TheCatalogueOpensTheScreen) {
    CatalogoTelas::instancia().limpa();
    registraTelasDoSistema();
    for (const char *classe : {"TFEmpresa", "TFParametro"}) {
        const CatalogoTelas::Tela *tela = CatalogoTelas::instancia().tela(QString::fromLatin1(classe));
        ASSERT_NE(tela, nullptr) << classe;
        EXPECT_TRUE(tela->cria(nullptr)->inherits(classe));
    }
    CatalogoTelas::instancia().limpa();
}

} // namespace
