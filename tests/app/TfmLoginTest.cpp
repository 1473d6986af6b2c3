/*
 * Tests the login dialog against a test database through the data module. Each test types a login
 * and password into the boxes one key at a time, confirms, and then checks several results: the
 * dialog's result, the data module's accepted flag and current user, the static attempt counter
 * and the scripted message boxes. SetUp adds a user whose password is stored in lower case. It
 * also resets the static counter before it builds and shows a fresh dialog. The last tests install
 * the program's Enter-as-Tab handler to check how Enter moves the focus and when it confirms.
 */
#include "app/TfmLogin.h"
#include "data/TdmDados.h"
#include "data/sql/SqlScripts.h"
#include "platform/shell/EnterAsTab.h"

#include "DataModuleTest.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace dlg = drav::dlg;
using drav::test::dialogs;

namespace {

const QString kNaoIdentificado = QStringLiteral("Usuário ou Senha Não Identificados, Verifique !!!");
const QString kAbortado = QStringLiteral("Sistema Abortado, Usuário sem permissão de Acesso !!!");

// Sends one key event per character, with Key_unknown and the character as its text, so the boxes
// handle each keystroke as they would handle real typing; the capitals and length test relies on
// this.
void digita(QWidget *w, const QString &texto) {
    for (const QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

class TfmLoginTest : public drav::test::DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        // When the base SetUp has skipped the test, nothing here may touch the connection;
        // TearDown then only resets an empty pointer.
        if (IsSkipped())
            return;
        conn().execute(QStringLiteral("INSERT INTO tbusuario VALUES ('MINUSC', 'abc', 'SENHA MINÚSCULA')"));
        // TentativasLogin is static and outlives each dialog, so without this reset the failures
        // of an earlier test would count toward the abort in the next one.
        TfmLogin::TentativasLogin = 0;
        login = std::make_unique<TfmLogin>(*dm);
        login->show();
    }
    void TearDown() override {
        login.reset();
        DataModuleTest::TearDown();
    }
    // Types a login and password as the user would and clicks OK.
    void tenta(const QString &usuario, const QString &senha) {
        login->edLogin->clear();
        login->edSenha->clear();
        digita(login->edLogin, usuario);
        digita(login->edSenha, senha);
        // Calls the OK handler directly, without focus or key handling; the Enter tests further
        // down go through real key events instead.
        login->btConfirmaClick();
    }

    std::unique_ptr<TfmLogin> login;
};

TEST_F(TfmLoginTest, TheInitialUserTypedInLowerCaseIsAccepted) {
    tenta(QStringLiteral("dravolta"), QStringLiteral("qwembrxt"));
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_TRUE(dm->LoginAceito);
    EXPECT_EQ(dm->UsuarioAtual, QStringLiteral("DRAVOLTA"));
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(TfmLoginTest, AnUnknownLoginShowsItsMessageAndCounts) {
    dialogs().answer(dlg::Ok);
    tenta(QStringLiteral("ninguem"), QStringLiteral("x"));
    EXPECT_EQ(dialogs().messages(), QStringList{kNaoIdentificado});
    EXPECT_EQ(dialogs().last().message.title, QStringLiteral("Aviso"));
    EXPECT_EQ(TfmLogin::TentativasLogin, 1);
    EXPECT_TRUE(login->isVisible());
    EXPECT_TRUE(login->edLogin->text().isEmpty());
    EXPECT_TRUE(login->edSenha->text().isEmpty());
}

TEST_F(TfmLoginTest, AWrongPasswordCountsSilently) {
    tenta(QStringLiteral("dravolta"), QStringLiteral("errada"));
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_FALSE(dm->LoginAceito);
    EXPECT_EQ(TfmLogin::TentativasLogin, 1);
    // A password stored in lower case can never match: the box sends capitals.
    tenta(QStringLiteral("minusc"), QStringLiteral("abc"));
    EXPECT_FALSE(dm->LoginAceito);
    EXPECT_EQ(TfmLogin::TentativasLogin, 2);
}

// Three wrong passwords leave the counter at 3 and the dialog open with no message; the fourth
// attempt is refused with the abort message even though its password is right.
TEST_F(TfmLoginTest, ThreeFailuresThenTheRightPasswordEndTheProgram) {
    for (int i = 0; i < 3; ++i)
        tenta(QStringLiteral("dravolta"), QStringLiteral("errada"));
    EXPECT_TRUE(login->isVisible());
    dialogs().answer(dlg::Ok);
    tenta(QStringLiteral("dravolta"), QStringLiteral("qwembrxt"));
    EXPECT_EQ(dialogs().messages(), QStringList{kAbortado});
    EXPECT_EQ(login->result(), QDialog::Rejected);
    EXPECT_FALSE(dm->LoginAceito);
}

// Four silent failures in a row, then the fifth click shows the abort message and rejects,
// whatever the password.
TEST_F(TfmLoginTest, AfterAFourthFailureTheNextClickEndsAtOnce) {
    for (int i = 0; i < 4; ++i)
        tenta(QStringLiteral("dravolta"), QStringLiteral("errada"));
    EXPECT_TRUE(dialogs().shown().empty());
    dialogs().answer(dlg::Ok);
    tenta(QStringLiteral("dravolta"), QStringLiteral("qwembrxt"));
    EXPECT_EQ(dialogs().messages(), QStringList{kAbortado});
    EXPECT_EQ(login->result(), QDialog::Rejected);
}

// Enter as the user presses it, with the program's Enter-as-Tab in place.
void enter() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Enter-as-Tab may queue its Tab as an event, so pending events are processed before the focus
    // is checked.
    QCoreApplication::processEvents();
}

TEST_F(TfmLoginTest, EnterMovesThroughTheBoxesAndOnlyTheFocusedOkConfirms) {
    drav::EnterAsTab::instala();
    QApplication::setActiveWindow(login.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(login.get()));
    login->edLogin->setFocus();
    digita(login->edLogin, QStringLiteral("dravolta"));
    enter();
    EXPECT_EQ(QApplication::focusWidget(), login->edSenha) << "Enter in LOGIN goes to SENHA";
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_EQ(TfmLogin::TentativasLogin, 0) << "no login tried with an empty password";
    EXPECT_TRUE(login->isVisible());
    digita(login->edSenha, QStringLiteral("qwembrxt"));
    enter();
    EXPECT_EQ(QApplication::focusWidget(), login->btConfirma);
    EXPECT_TRUE(login->isVisible());
    enter();
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_TRUE(dm->LoginAceito);
}

// A refusal clears the boxes and puts the focus in the login box; the Tab queued by the same Enter
// must not move the focus on from there.
TEST_F(TfmLoginTest, AFailedLoginByEnterLeavesTheFocusInTheLoginBox) {
    drav::EnterAsTab::instala();
    QApplication::setActiveWindow(login.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(login.get()));
    digita(login->edLogin, QStringLiteral("dravolta"));
    digita(login->edSenha, QStringLiteral("errada"));
    login->btConfirma->setFocus();
    enter();
    EXPECT_EQ(TfmLogin::TentativasLogin, 1);
    EXPECT_EQ(QApplication::focusWidget(), login->edLogin)
        << "the queued Tab does not undo the refusal's focus";
    EXPECT_TRUE(login->edLogin->text().isEmpty());
}

// Thirteen lower-case letters are typed, but only the first ten are kept, as capitals.
TEST_F(TfmLoginTest, BoxesForceCapitalsAndLimitsAndCancelRejects) {
    digita(login->edLogin, QStringLiteral("abcdefghijklm"));
    EXPECT_EQ(login->edLogin->text(), QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(login->edSenha->echoMode(), QLineEdit::Password);
    EXPECT_EQ(login->edSenha->maxLength(), 10);
    EXPECT_EQ(login->windowTitle(), QStringLiteral("DravTolvera"));
    login->btCancela->click();
    EXPECT_EQ(login->result(), QDialog::Rejected);
}

} // namespace
