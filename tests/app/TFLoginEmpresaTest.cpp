/*
 * Tests the company and harvest login dialog against a test database. They cover which company and
 * harvest are current when it shows and as its grids move, what confirming creates (team 0 and
 * this year's harvest), the new company path through the register, and the company search. They
 * also cover how Cancelar, Escape, the close box and Enter end the dialog at the start or from the
 * menu. abre builds a fresh dialog whose encerraAplicacao only counts calls. CatalogoTelas is
 * cleared before and after each test so that a replacement form does not carry over. Modal dialogs
 * and message boxes are answered in advance through the scripted dialogs.
 */
#include "app/TFLoginEmpresa.h"
#include "app/CatalogoTelas.h"
#include "forms/TFPesquisa.h"
#include "forms/TFPesquisa2.h"
#include "labour/TFEmpresa.h"
#include "platform/shell/EnterAsTab.h"
#include "platform/widgets/DbEdit.h"

#include "DataModuleTest.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace dlg = drav::dlg;
using drav::test::dialogs;

namespace {

// The year when the tests load; confirming creates the harvest of the current year, so tests
// compare against this.
const int kAno = QDate::currentDate().year();

class TFLoginEmpresaTest : public drav::test::DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        // Every company inserted here belongs to city 1, which this row provides.
        conn().execute(QStringLiteral(
            "INSERT INTO tbcidade (idcidade, nomecidade, idpais, idestado) VALUES (1, 'LAVRAS', 'BRA', 'MG')"));
        CatalogoTelas::instancia().limpa();
    }
    void TearDown() override {
        // The dialog goes first: it was built on *dm, which the base fixture owns.
        dialogo.reset();
        CatalogoTelas::instancia().limpa();
        DataModuleTest::TearDown();
    }
    void empresa(int id, const char *nome) {
        conn().execute(QStringLiteral("INSERT INTO tbempresa (idempresa, nome, idcidade) VALUES (:id, :nome, 1)"),
                       {{QStringLiteral("id"), id}, {QStringLiteral("nome"), QString::fromUtf8(nome)}});
    }
    void safra(int ano, int idempresa) {
        // Values in table column order: the year as the id, a description, then the company.
        conn().execute(QStringLiteral("INSERT INTO tbsafra VALUES (:ano, 'SAFRA', :emp)"),
                       {{QStringLiteral("ano"), ano}, {QStringLiteral("emp"), idempresa}});
    }
    // naPartida marks the dialog as the start screen through the TelaDaPartida property; that
    // decides whether closing ends the program.
    void abre(bool naPartida = false) {
        dialogo = std::make_unique<TFLoginEmpresa>(*dm);
        dialogo->encerraAplicacao = [this] { ++encerramentos; };
        if (naPartida)
            dialogo->setProperty(TelaDaPartida, true);
        dialogo->show();
    }
    void ativa() {
        // Key presses such as Escape reach the focus widget only once the dialog is the active
        // window.
        QApplication::setActiveWindow(dialogo.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialogo.get()));
    }
    // The company TbEmpresa shows; 0 when none.
    qint64 empresaDoCadastro() const {
        const auto &e = dm->TbEmpresa;
        return e.isActive() && !e.isEmpty() ? e.fieldByName(QStringLiteral("idempresa")).asInteger() : 0;
    }
    qint64 turmasZero(int idempresa) {
        // Counts the team with id 0 of one company; each confirmation should leave exactly one.
        return conta(QStringLiteral("SELECT COUNT(*) FROM tbturma WHERE idturma = 0 AND idempresa = %1").arg(idempresa));
    }

    std::unique_ptr<TFLoginEmpresa> dialogo;
    int encerramentos = 0;
};

// Companies are listed by name, so ALFA (id 2) comes first even though it was inserted second, and
// its first harvest, 2008, becomes current.
TEST_F(TFLoginEmpresaTest, ShowingSelectsTheFirstCompanyByNameAndItsFirstHarvest) {
    empresa(1, "FAZENDA ZETA");
    empresa(2, "FAZENDA ALFA");
    safra(2008, 2);
    safra(2009, 2);
    abre();
    EXPECT_FALSE(dialogo->btNovaEmpresa->isVisible());
    EXPECT_TRUE(dialogo->btConfirma->isVisible());
    EXPECT_EQ(dm->EmpresaAtual, 2);
    EXPECT_EQ(dm->NomeEmpresaAtual, QStringLiteral("FAZENDA ALFA"));
    EXPECT_EQ(dialogo->edEmpresa->text(), QStringLiteral("FAZENDA ALFA"));
    EXPECT_EQ(dm->SafraAtual, 2008);

    // Down moves to the next company and selects it; it has no harvest, so
    // the current harvest stays.
    QTest::keyClick(dialogo->DBGrid1, Qt::Key_Down);
    EXPECT_EQ(dm->EmpresaAtual, 1);
    EXPECT_EQ(dm->SafraAtual, 2008);
}

// Last year's harvest stays current after confirming even though this year's is added. Team 0 is
// named MENSALISTA with DRAVOLTA as responsible, and no transaction is left open on the server.
TEST_F(TFLoginEmpresaTest, ConfirmingCreatesTeamZeroAndThisYearsHarvestKeepingTheOldest) {
    empresa(1, "FAZENDA UM");
    safra(kAno - 1, 1);
    abre();
    dialogo->btConfirmaClick();
    EXPECT_EQ(dialogo->result(), QDialog::Accepted);
    EXPECT_EQ(turmasZero(1), 1);
    const auto turma = conn().query(QStringLiteral("SELECT nome, responsavel FROM tbturma WHERE idempresa = 1"));
    EXPECT_EQ(turma.text(0, 0), QStringLiteral("MENSALISTA"));
    EXPECT_EQ(turma.text(0, 1), QStringLiteral("DRAVOLTA"));
    const auto nova = conn().query(QStringLiteral("SELECT descricao FROM tbsafra WHERE idsafra = %1").arg(kAno));
    ASSERT_EQ(nova.rowCount(), 1);
    EXPECT_EQ(nova.text(0, 0), QStringLiteral("SAFRA DO ANO DE %1").arg(kAno));
    EXPECT_EQ(dm->SafraAtual, kAno - 1);
    EXPECT_FALSE(drav::test::serverInTransaction(dm->ConexaoBD));

    // A second confirmation adds nothing.
    abre();
    dialogo->btConfirmaClick();
    EXPECT_EQ(turmasZero(1), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM tbsafra")), 2);
}

// The grid was moved to this year's harvest; confirming keeps that choice instead of going back to
// the oldest.
TEST_F(TFLoginEmpresaTest, AnExistingHarvestOfTheYearKeepsTheOneChosenInTheGrid) {
    empresa(1, "FAZENDA UM");
    safra(kAno - 2, 1);
    safra(kAno, 1);
    abre();
    QTest::keyClick(dialogo->DBGrid2, Qt::Key_Down);
    ASSERT_EQ(dm->SafraAtual, kAno);
    dialogo->btConfirmaClick();
    EXPECT_EQ(dm->SafraAtual, kAno);
    EXPECT_EQ(dialogo->edSafra->text(), QString::number(kAno));
}

// With no company, only Nova Empresa is offered. The register is replaced by a bare QDialog whose
// scripted answer inserts company 7, as if it had been saved.
TEST_F(TFLoginEmpresaTest, NewCompanyOpensTheRegisterAndConfirms) {
    abre();
    EXPECT_TRUE(dialogo->btNovaEmpresa->isVisible());
    EXPECT_FALSE(dialogo->btConfirma->isVisible());
    EXPECT_FALSE(dialogo->BitBtn3->isVisible());
    CatalogoTelas::instancia().registraForm(QStringLiteral("TFEmpresa"),
                                            [](QWidget *dono) { return std::make_unique<QDialog>(dono); });
    dialogs().answerModal([this](QDialog *) {
        empresa(7, "NOVA FAZENDA");
        return int(QDialog::Accepted);
    });
    dialogo->btNovaEmpresaClick();
    EXPECT_EQ(dm->EmpresaAtual, 7);
    EXPECT_EQ(dm->NomeEmpresaAtual, QStringLiteral("NOVA FAZENDA"));
    EXPECT_EQ(turmasZero(7), 1);
    EXPECT_EQ(dm->SafraAtual, kAno);
    EXPECT_EQ(dialogo->result(), QDialog::Accepted);
}

// The register is rejected, so no company exists and team 0 fails its foreign key. The test checks
// for one message, the team dataset back in Browse and no open transaction. Confirming afterwards
// shows the same single message and still leaves no team, so the failed insert was not stacked.
// The program is not ended.
TEST_F(TFLoginEmpresaTest, ARefusedTeamZeroIsUndoneAndTheNextOkDoesNotStackInserts) {
    abre();
    CatalogoTelas::instancia().registraForm(QStringLiteral("TFEmpresa"),
                                            [](QWidget *dono) { return std::make_unique<QDialog>(dono); });
    // The register closes without saving: company 0 does not exist.
    dialogs().answerModal([](QDialog *) { return int(QDialog::Rejected); });
    dialogs().answer(dlg::Ok);
    dialogo->btNovaEmpresaClick();
    EXPECT_EQ(dialogs().messages(), QStringList{QStringLiteral("Código de Chave Estrangeira Inválido !!!")});
    EXPECT_EQ(dm->TbTurma.state(), drav::ds::State::Browse);
    EXPECT_FALSE(drav::test::serverInTransaction(dm->ConexaoBD));
    EXPECT_NE(dialogo->result(), QDialog::Accepted);

    dialogs().reset();
    dialogs().answer(dlg::Ok);
    dialogo->btConfirmaClick();
    EXPECT_EQ(dialogs().messages(), QStringList{QStringLiteral("Código de Chave Estrangeira Inválido !!!")});
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM tbturma")), 0);
    EXPECT_EQ(encerramentos, 0);
}

// The scripted answer locates company 2 in the search's own query before accepting, so the dialog
// has to take the row chosen there.
TEST_F(TFLoginEmpresaTest, TheCompanySearchTakesTheChosenCompany) {
    empresa(1, "FAZENDA ALFA");
    empresa(2, "FAZENDA BETA");
    abre();
    ASSERT_EQ(dm->EmpresaAtual, 1);
    dialogs().answerModal([](QDialog *d) {
        auto *pesquisa = qobject_cast<TFPesquisa *>(d);
        EXPECT_EQ(pesquisa->QyPesquisa.recordCount(), 2);
        EXPECT_TRUE(pesquisa->QyPesquisa.locate(QStringLiteral("idempresa"), 2));
        return int(QDialog::Accepted);
    });
    dialogo->BitBtn3Click();
    EXPECT_EQ(dm->EmpresaAtual, 2);
    EXPECT_EQ(dm->NomeEmpresaAtual, QStringLiteral("FAZENDA BETA"));
    EXPECT_EQ(dialogo->QyEmpresas.fieldByName(QStringLiteral("idempresa")).asInteger(), 2);
}

TEST_F(TFLoginEmpresaTest, CancelFreesTheSettingsDisconnectsAndEnds) {
    empresa(1, "FAZENDA UM");
    // A settings file is set so the test can see Cancelar release it.
    dm->ArquivoConfig = std::make_unique<drav::IniFile>(pasta.filePath(QStringLiteral("BdMysql.ini")));
    abre();
    dialogo->BitBtn2Click();
    EXPECT_EQ(encerramentos, 1);
    EXPECT_EQ(dm->ArquivoConfig, nullptr);
    EXPECT_FALSE(dm->ConexaoBD.isConnected());
    EXPECT_EQ(dialogo->result(), QDialog::Rejected);
}

// Enter with a harvest accepts without creating team 0; with no harvest at all it ends the
// program.
TEST_F(TFLoginEmpresaTest, EnterOnTheHarvestGridClosesOnlyWithAHarvest) {
    empresa(1, "FAZENDA UM");
    safra(2009, 1);
    abre();
    QTest::keyClick(dialogo->DBGrid2, Qt::Key_Return);
    EXPECT_EQ(dialogo->result(), QDialog::Accepted);
    EXPECT_EQ(turmasZero(1), 0);  // Enter skips the confirmation steps

    conn().execute(QStringLiteral("DELETE FROM tbsafra"));
    // The current harvest is reset as well, so the second dialog has no harvest anywhere.
    dm->SafraAtual = 0;
    abre();
    QTest::keyClick(dialogo->DBGrid2, Qt::Key_Return);
    EXPECT_EQ(encerramentos, 1);
}

// Escape and the close box: at the start they end the program like Cancelar;
// from the menu they keep the company that was current, with nothing switched.
TEST_F(TFLoginEmpresaTest, EscapeAndTheCloseBoxEndTheStartButKeepTheOldCompanyFromTheMenu) {
    empresa(1, "FAZENDA ALFA");
    empresa(2, "FAZENDA BETA");
    safra(2008, 1);
    safra(2009, 2);
    // Each case gives how the dialog is closed and whether it is the start screen.
    struct Caso {
        const char *como;
        bool naPartida;
    };
    for (const Caso c :
         {Caso{"escape", true}, Caso{"fechar", true}, Caso{"escape", false}, Caso{"fechar", false}}) {
        SCOPED_TRACE(std::string(c.como) + (c.naPartida ? " na partida" : " pelo menu"));
        // A start case ends by disconnecting, so the next case reconnects first.
        if (!dm->ConexaoBD.isConnected())
            dm->ConexaoBD.connect(database->params());
        encerramentos = 0;
        // Company 2 and harvest 2009 are made current before opening. Showing then selects company
        // 1, and leaving from the menu must bring these values back.
        dm->EmpresaAtual = 2;
        dm->NomeEmpresaAtual = QStringLiteral("FAZENDA BETA");
        dm->SafraAtual = 2009;
        abre(c.naPartida);
        ativa();
        ASSERT_EQ(dm->EmpresaAtual, 1) << "showing selects the first company";
        if (QByteArray(c.como) == "escape") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            dialogo->close();
        }
        EXPECT_FALSE(dialogo->isVisible());
        EXPECT_EQ(dialogo->result(), QDialog::Rejected);
        EXPECT_EQ(encerramentos, c.naPartida ? 1 : 0);
        EXPECT_EQ(dm->ConexaoBD.isConnected(), !c.naPartida);
        if (!c.naPartida) {
            EXPECT_EQ(dm->EmpresaAtual, 2);
            EXPECT_EQ(dm->NomeEmpresaAtual, QStringLiteral("FAZENDA BETA"));
            EXPECT_EQ(dm->SafraAtual, 2009);
            EXPECT_EQ(empresaDoCadastro(), 2);
        }
    }
}

// TbEmpresa is closed first, so the test sees confirming reopen it on the chosen company.
TEST_F(TFLoginEmpresaTest, ConfirmingLeavesTheCompanyRegisterOnTheChosenCompany) {
    empresa(1, "FAZENDA ALFA");
    empresa(2, "FAZENDA BETA");
    safra(kAno, 1);
    safra(kAno, 2);
    dm->TbEmpresa.close();
    abre();
    QTest::keyClick(dialogo->DBGrid1, Qt::Key_Down);
    ASSERT_EQ(dm->EmpresaAtual, 2);
    dialogo->btConfirmaClick();
    EXPECT_EQ(dialogo->result(), QDialog::Accepted);
    EXPECT_EQ(empresaDoCadastro(), 2);
    {
        // "&Empresa/Safra" opened now shows the company chosen, and its
        // harvest tab adds a harvest to that company.
        TFEmpresa cadastro;
        cadastro.show();
        EXPECT_EQ(cadastro.EdtNome->text(), QStringLiteral("FAZENDA BETA"));
        cadastro.PageControl1->setCurrentIndex(1);
        cadastro.ActIncluirExecute();
        EXPECT_EQ(dm->TbSafra.fieldByName(QStringLiteral("idempresa")).asInteger(), 2);
        cadastro.ActCancelarExecute();
        cadastro.close();
    }

    // Enter on the harvest grid confirms too.
    abre();
    ASSERT_EQ(dm->EmpresaAtual, 1);
    QTest::keyClick(dialogo->DBGrid2, Qt::Key_Return);
    EXPECT_EQ(dialogo->result(), QDialog::Accepted);
    EXPECT_EQ(empresaDoCadastro(), 1);
}

TEST_F(TFLoginEmpresaTest, EnterOnAFocusedButtonPressesIt) {
    // Installs the Enter-as-Tab handling, which must still let Enter press a focused button.
    drav::EnterAsTab::instala();
    empresa(1, "FAZENDA ALFA");
    empresa(2, "FAZENDA BETA");
    safra(2009, 1);
    abre();
    ativa();
    // The company "...": its search opens and takes the company chosen.
    dialogs().answerModal([](QDialog *d) {
        auto *pesquisa = qobject_cast<TFPesquisa *>(d);
        EXPECT_NE(pesquisa, nullptr);
        if (pesquisa) {
            EXPECT_TRUE(pesquisa->QyPesquisa.locate(QStringLiteral("idempresa"), 2));
        }
        return int(QDialog::Accepted);
    });
    dialogo->BitBtn3->setFocus();
    QTest::keyClick(dialogo->BitBtn3, Qt::Key_Return);
    // The press may arrive through the event loop, so pending events are processed before
    // checking.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs().pending(), 0u);
    EXPECT_EQ(dm->EmpresaAtual, 2);
    EXPECT_TRUE(dialogo->isVisible());

    // "&OK" confirms.
    dialogo->btConfirma->setFocus();
    QTest::keyClick(dialogo->btConfirma, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogo->result(), QDialog::Accepted);
    EXPECT_EQ(turmasZero(2), 1);
}

} // namespace
