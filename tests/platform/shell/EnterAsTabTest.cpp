/*
 * Drives a window and two dialogs with simulated Return and keypad Enter presses after
 * drav::EnterAsTab::instala() and checks where the focus lands. Enter should move down the layout
 * order, wrap from the last control to the first, and still reach the focused control once. A
 * focus change made by the Enter's own handler should stand, and other keys should be left alone.
 * The Janela fixture puts three line edits and a button in a vertical layout, waits for the window
 * to be active and starts the focus on a. enter() presses Return on whatever has focus, then
 * processes events so that any queued focus move lands before the test reads focusWidget().
 */
#include "platform/shell/EnterAsTab.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Counts the Enter presses a widget receives itself.
class ContaEnter : public QObject {
public:
    int enters = 0;
    // Returns false, so the press still reaches the button; it counts only Key_Return, not the
    // keypad's Key_Enter.
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Return)
            ++enters;
        return false;
    }
};

// The layout order a, b, botao, c is the order in which the tests expect Enter to move the focus.
struct Janela : ::testing::Test {
    QWidget janela;
    QLineEdit *a = new QLineEdit(&janela);
    QLineEdit *b = new QLineEdit(&janela);
    QPushButton *botao = new QPushButton(QStringLiteral("&OK"), &janela);
    QLineEdit *c = new QLineEdit(&janela);

    void SetUp() override {
        drav::EnterAsTab::instala();
        auto *layout = new QVBoxLayout(&janela);
        for (QWidget *w : {static_cast<QWidget *>(a), static_cast<QWidget *>(b), static_cast<QWidget *>(botao),
                           static_cast<QWidget *>(c)})
            layout->addWidget(w);
        // Set explicitly so the button is one of the focus stops that the expected order relies
        // on.
        botao->setFocusPolicy(Qt::StrongFocus);
        janela.show();
        QApplication::setActiveWindow(&janela);
        // Focus calls only take effect in the active window, so the test stops here if the window
        // never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        a->setFocus();
    }
    void enter() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Without this, a focus move queued by the Enter would not have happened yet when the test
        // checks the focus.
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(Janela, EnterMovesThroughTheControlsAndWraps) {
    // Starting on a, five presses visit b, botao, c, then wrap to a and go on to b.
    const std::vector<QWidget *> ordem = {b, botao, c, a, b};
    for (QWidget *esperado : ordem) {
        enter();
        EXPECT_EQ(QApplication::focusWidget(), esperado) << esperado->metaObject()->className();
    }
}

TEST_F(Janela, EnterStillReachesTheFocusedControlOnce) {
    ContaEnter conta;
    // The filter sees the button's own events, so the count of 1 shows the Enter reached the
    // button exactly once before the focus moved on to c.
    botao->installEventFilter(&conta);
    botao->setFocus();
    enter();
    EXPECT_EQ(conta.enters, 1);
    EXPECT_EQ(QApplication::focusWidget(), c);
    // The line edit sees its Enter before the focus moves on.
    int confirmados = 0;
    QObject::connect(c, &QLineEdit::returnPressed, [&] { ++confirmados; });
    enter();
    EXPECT_EQ(confirmados, 1);
    EXPECT_EQ(QApplication::focusWidget(), a);
}

TEST_F(Janela, AFocusMovedByTheEnterItselfStands) {
    // A refused confirmation puts the focus back in the first box; the
    // queued Tab must not carry it on to the second.
    QObject::connect(botao, &QPushButton::clicked, a, [this] { a->setFocus(); });
    // With autoDefault the Enter clicks the button, and the click handler above moves the focus
    // back to a; the test expects a, not the b that the following Tab would reach.
    botao->setAutoDefault(true); // as in a dialog: Enter presses it
    botao->setFocus();
    enter();
    EXPECT_EQ(QApplication::focusWidget(), a);
}

TEST_F(Janela, KeypadEnterCountsToo) {
    // The keypad's Enter arrives as Key_Enter with KeypadModifier and must move the focus like
    // Return does.
    QTest::keyClick(a, Qt::Key_Enter, Qt::KeypadModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), b);
}

TEST_F(Janela, OtherKeysAreLeftAlone) {
    // A plain letter is typed into a and the focus stays where it is.
    QTest::keyClick(a, Qt::Key_X);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), a);
    EXPECT_EQ(a->text(), QStringLiteral("x"));
}

TEST(EnterAsTab, WorksInDialogsToo) {
    drav::EnterAsTab::instala();
    QDialog dialogo;
    auto *layout = new QVBoxLayout(&dialogo);
    auto *x = new QLineEdit(&dialogo);
    auto *y = new QLineEdit(&dialogo);
    layout->addWidget(x);
    layout->addWidget(y);
    dialogo.show();
    QApplication::setActiveWindow(&dialogo);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    // y is the dialog's last control, so Enter wraps to x instead of accepting the dialog.
    y->setFocus();
    QTest::keyClick(y, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), x);
}

TEST(EnterAsTab, InADialogOnlyAFocusedButtonAnswersEnter) {
    drav::EnterAsTab::instala();
    QDialog dialogo;
    auto *layout = new QVBoxLayout(&dialogo);
    auto *caixa = new QLineEdit(&dialogo);
    auto *padrao = new QPushButton(QStringLiteral("&OK"), &dialogo);
    auto *outro = new QPushButton(QStringLiteral("..."), &dialogo);
    auto *ultima = new QLineEdit(&dialogo);
    for (QWidget *w : {static_cast<QWidget *>(caixa), static_cast<QWidget *>(padrao),
                       static_cast<QWidget *>(outro), static_cast<QWidget *>(ultima)})
        layout->addWidget(w);
    // padrao is the dialog's default button, yet the cases expect it to fire only when it holds
    // the focus itself.
    padrao->setDefault(true);
    int cliquesPadrao = 0, cliquesOutro = 0;
    QObject::connect(padrao, &QPushButton::clicked, [&] { ++cliquesPadrao; });
    QObject::connect(outro, &QPushButton::clicked, [&] { ++cliquesOutro; });
    dialogo.show();
    QApplication::setActiveWindow(&dialogo);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));

    struct Caso {
        QWidget *foco;
        QWidget *depois;
        int padrao, outro;
    };
    // The click counts add up across cases, so the order matters. From caixa the focus goes to
    // padrao with no click. From outro, outro is clicked and the focus goes to ultima. From ultima
    // the focus wraps to caixa with no new click. From padrao, padrao is clicked and the focus
    // goes to outro. The dialog stays visible after each case.
    for (const Caso c : {Caso{caixa, padrao, 0, 0}, Caso{outro, ultima, 0, 1}, Caso{ultima, caixa, 0, 1},
                         Caso{padrao, outro, 1, 1}}) {
        SCOPED_TRACE(c.foco->metaObject()->className());
        c.foco->setFocus();
        QTest::keyClick(c.foco, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.depois);
        EXPECT_EQ(cliquesPadrao, c.padrao);
        EXPECT_EQ(cliquesOutro, c.outro);
        EXPECT_TRUE(dialogo.isVisible());
    }
}
