// The data-aware controls over a dataset of a small table: what they show in
// each state, what they write, masks, case, empty dates, stored values of
// fixed choices, and the grid.

#include "platform/dataset/DatasetError.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/DataActions.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbChoices.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbMemo.h"
#include "platform/widgets/ProgramFormats.h"

#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace ui = drav::ui;
using drav::ds::Dataset;
using drav::ds::State;

namespace {

// Builds a three-row table, opens a Dataset over it ordered by id, and wraps it in a DataSource
// that the controls bind to. The dataset gives cep an edit mask and valor a display format. Row 1
// has every value. Rows 2 and 3 have null cep, data and obs, and row 2's situacao 'X' matches no
// choice used below.
class WidgetsTest : public drav::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // When the database is unavailable the base class skips the test; returning here keeps
        // conn() from being touched.
        if (IsSkipped())
            return;
        // The expected texts below, such as '1.234,50' and '17/05/2020', assume these program
        // formats: a comma for decimals, a dot for thousands, and day/month/year dates.
        drav::installProgramFormats();
        conn().executeScript(QStringLiteral(
            "CREATE TABLE tbteste (id int PRIMARY KEY, nome varchar(10), cep varchar(8), data date NULL,"
            " situacao char(1), obs text, valor decimal(10,2));"
            "INSERT INTO tbteste VALUES (1, 'ana', '30110000', '2020-05-17', 'A', 'nota', 1234.5),"
            " (2, 'bia', NULL, NULL, 'X', NULL, 0), (3, 'caio', NULL, NULL, 'I', NULL, 7);"));
        ds = std::make_unique<Dataset>(conn(), QStringLiteral("teste"));
        ds->setSql(QStringLiteral("select * from tbteste order by id"));
        ds->defineFields({{.name = "cep", .editMask = "00000\\-999;0;_"}, {.name = "valor", .displayFormat = "#,##0.00"}});
        ds->open();
        fonte = std::make_unique<ui::DataSource>(ds.get());
        janela.show();
        QApplication::setActiveWindow(&janela);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    }
    void TearDown() override {
        // fonte was built over ds.get(), so it is destroyed first and never outlives the dataset.
        fonte.reset();
        ds.reset();
        DbTest::TearDown();
    }
    // Parents the control to janela, which then owns it. It sets the source before the field,
    // shows the control and returns the same pointer with its own type.
    template <class W> W *liga(W *w, const QString &campo) {
        w->setParent(&janela);
        w->setDataSource(fonte.get());
        w->setDataField(campo);
        w->show();
        return w;
    }
    static void digitaLetra(QWidget *w, QChar c) {
        // The event carries key code 0 and the character only as text, so characters such as 'ã'
        // or 'Ç' reach the widget as typed text. sendEvent delivers it at once.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
    static void digita(QWidget *w, const QString &texto) {
        for (QChar c : texto)
            digitaLetra(w, c);
    }

    QWidget janela;
    std::unique_ptr<Dataset> ds;
    std::unique_ptr<ui::DataSource> fonte;
};

TEST_F(WidgetsTest, TheEditShowsTheDisplayTextUnlessFocusedWhileEditing) {
    auto *valor = liga(new ui::DbEdit, "valor");
    auto *cep = liga(new ui::DbEdit, "cep");
    // Row 1's 1234.5 under '#,##0.00' gives '1.234,50'.
    EXPECT_EQ(valor->text(), "1.234,50") << "through FormatFloat";
    EXPECT_EQ(valor->alignment() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_TRUE(valor->isReadOnly()) << "browsing, without automatic edit";
    cep->setFocus();
    // With the focus but still browsing, the control shows no mask; the mask appears only once the
    // dataset is editing.
    EXPECT_TRUE(cep->inputMask().isEmpty()) << "browsing: no mask";
    ds->edit();
    EXPECT_FALSE(cep->isReadOnly());
    EXPECT_FALSE(cep->inputMask().isEmpty()) << "focused while editing: the field's mask";
    EXPECT_EQ(cep->displayText(), "30110-000");
    // When the focus leaves, the mask goes away and the text goes back to the field's display
    // text.
    valor->setFocus();
    EXPECT_TRUE(cep->inputMask().isEmpty());
    EXPECT_EQ(cep->text(), ds->fieldByName("cep").displayText());
    // Moving to row 2 ends the edit and shows that row's 0 as '0,00'.
    ds->next();  // leaving the row ends the edit
    EXPECT_EQ(valor->text(), "0,00");
}

TEST_F(WidgetsTest, TheMaskIsTakenOffWhatIsWritten) {
    auto *cep = liga(new ui::DbEdit, "cep");
    ds->next();
    ds->edit();
    cep->setFocus();
    // Typing starts at the first mask position, so eight digits fill '12345-678'; the field stores
    // them without the dash.
    cep->home(false);
    QTest::keyClicks(cep, "12345678");
    EXPECT_EQ(cep->displayText(), "12345-678");
    fonte->updateRecord();
    EXPECT_EQ(ds->fieldByName("cep").asString(), "12345678");
    EXPECT_FALSE(cep->isModified());
}

TEST_F(WidgetsTest, CaseForcingAppliesToWhatIsTyped) {
    struct Caso {
        ui::CharCase caixa;
        QString digitado, gravado;
    };
    // Each case sets a case rule, types through digita so the accented characters arrive as text,
    // and expects the same forced text in the control and in the field.
    const Caso casos[] = {{ui::CharCase::Upper, "joão", "JOÃO"},
                          {ui::CharCase::Lower, "ÇÃO", "ção"},
                          {ui::CharCase::Normal, "Ana", "Ana"}};
    auto *nome = liga(new ui::DbEdit, "nome");
    ds->edit();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        nome->setCharCase(c.caixa);
        nome->setFocus();
        nome->clear();
        digita(nome, c.digitado);
        EXPECT_EQ(nome->text(), c.gravado);
        nome->clearFocus();
        // Nothing calls updateRecord here; the value reaches the field only because clearFocus
        // leaves the control.
        EXPECT_EQ(ds->fieldByName("nome").asString(), c.gravado) << "written when the control is left";
    }
}

TEST_F(WidgetsTest, TheFieldSizeLimitsTheText) {
    auto *nome = liga(new ui::DbEdit, "nome");
    ds->edit();
    nome->setFocus();
    // The limit of 10 comes from nome's varchar(10); setMaxTextLength overrides it.
    EXPECT_EQ(nome->maxLength(), 10);
    nome->setMaxTextLength(3);
    EXPECT_EQ(nome->maxLength(), 3);
}

TEST_F(WidgetsTest, TypingStartsAnEditOnlyWithAutomaticEdit) {
    auto *nome = liga(new ui::DbEdit, "nome");
    nome->setFocus();
    // Without automatic edit, typing while browsing is ignored: the state stays Browse and the
    // text stays 'ana'.
    QTest::keyClicks(nome, "x");
    EXPECT_EQ(ds->state(), State::Browse);
    EXPECT_EQ(nome->text(), "ana");

    fonte->setAutoEdit(true);
    nome->end(false);
    QTest::keyClicks(nome, "x");
    EXPECT_EQ(ds->state(), State::Edit);
    EXPECT_EQ(nome->text(), "anax");
    fonte->updateRecord();
    EXPECT_EQ(ds->fieldByName("nome").asString(), "anax");

    // A read-only data control refuses typing even when automatic edit is on.
    nome->setDataReadOnly(true);
    QTest::keyClicks(nome, "y");
    EXPECT_EQ(nome->text(), "anax") << "never writable";
}

TEST_F(WidgetsTest, PasswordEchoHidesTheText) {
    auto *nome = liga(new ui::DbEdit, "nome");
    nome->setEchoMode(QLineEdit::Password);
    ds->edit();
    nome->setFocus();
    nome->clear();
    QTest::keyClicks(nome, "segredo");
    EXPECT_NE(nome->displayText(), "segredo");
    fonte->updateRecord();
    EXPECT_EQ(ds->fieldByName("nome").asString(), "segredo");
}

TEST_F(WidgetsTest, AnEmptyDateWritesNull) {
    auto *data = liga(new ui::DbDateEdit, "data");
    EXPECT_EQ(data->lineEdit()->text(), "17/05/2020");
    EXPECT_TRUE(data->lineEdit()->isReadOnly());
    ds->edit();
    data->lineEdit()->setFocus();
    data->lineEdit()->selectAll();
    // Selecting everything and deleting it leaves the date empty, and updateRecord then writes
    // NULL.
    QTest::keyClick(data->lineEdit(), Qt::Key_Delete);
    EXPECT_TRUE(data->isEmpty());
    fonte->updateRecord();
    EXPECT_TRUE(ds->fieldByName("data").isNull());

    data->lineEdit()->home(false);
    // Only digits are typed; the control supplies the separators and reads the date as 01/02/2021.
    QTest::keyClicks(data->lineEdit(), "01022021");
    fonte->updateRecord();
    EXPECT_EQ(ds->fieldByName("data").asDate(), QDate(2021, 2, 1));

    data->lineEdit()->selectAll();
    QTest::keyClicks(data->lineEdit(), "31022021");
    // 31/02/2021 is no real day, so writing throws ConversionError and the field keeps the
    // 2021-02-01 written before.
    EXPECT_THROW(data->writeField(), drav::ds::ConversionError) << "no such day";
    EXPECT_EQ(ds->fieldByName("data").asDate(), QDate(2021, 2, 1));
}

TEST_F(WidgetsTest, TheCalendarPicksADate) {
    auto *data = liga(new ui::DbDateEdit, "data");
    ds->edit();
    data->showCalendar();
    ASSERT_NE(data->calendar(), nullptr);
    EXPECT_EQ(data->calendar()->selectedDate(), QDate(2020, 5, 17));
    // Clicking a day writes it to the control and hides the calendar; updateRecord then stores it.
    Q_EMIT data->calendar()->clicked(QDate(2022, 3, 4));
    EXPECT_FALSE(data->calendar()->isVisible());
    fonte->updateRecord();
    EXPECT_EQ(ds->fieldByName("data").asDate(), QDate(2022, 3, 4));
}

TEST_F(WidgetsTest, AnEmptyUnboundDateReadsAsTheZeroDate) {
    ui::DateEdit data(&janela);
    EXPECT_TRUE(data.isEmpty());
    // With no binding, an empty control reads as 1899-12-30, and setting zeroDate() empties it
    // again.
    EXPECT_EQ(data.date(), QDate(1899, 12, 30));
    data.setDate(QDate(2009, 7, 1));
    EXPECT_EQ(data.lineEdit()->text(), "01/07/2009");
    EXPECT_EQ(data.date(), QDate(2009, 7, 1));
    data.setDate(ui::DateEdit::zeroDate());
    EXPECT_TRUE(data.isEmpty());
    data.lineEdit()->setFocus();
    data.lineEdit()->home(false);
    QTest::keyClicks(data.lineEdit(), "1207");
    // '1207' fills only part of the date, so reading it throws.
    EXPECT_THROW((void)data.date(), drav::ds::ConversionError) << "half a date";
}

TEST_F(WidgetsTest, TheComboStoresTheValueOfTheChosenItem) {
    auto *combo = liga(new ui::DbComboBox, "situacao");
    // Labels and stored values are parallel lists: 'Ativo' stores 'A' and 'Inativo' stores 'I'.
    combo->setChoices({"Ativo", "Inativo"}, {"A", "I"});
    EXPECT_EQ(combo->currentText(), "Ativo");
    Q_EMIT combo->activated(1);
    // While browsing, choosing an item snaps the combo back to the field's value and writes
    // nothing.
    EXPECT_EQ(combo->currentIndex(), 0) << "browsing: the choice does not stick";
    EXPECT_EQ(ds->fieldByName("situacao").asString(), "A");

    ds->edit();
    combo->setCurrentIndex(1);
    Q_EMIT combo->activated(1);
    EXPECT_EQ(ds->fieldByName("situacao").asString(), "I");
    // Row 2 holds 'X', which no item stores, so no item is shown; row 3's 'I' shows 'Inativo'.
    ds->next();  // posts
    EXPECT_EQ(combo->currentIndex(), -1) << "a value not in the list shows no item";
    ds->next();
    EXPECT_EQ(combo->currentText(), "Inativo");

    // Given only labels, the combo stores the chosen label itself.
    combo->setChoices({"S", "N"});
    ds->edit();
    combo->setCurrentIndex(1);
    Q_EMIT combo->activated(1);
    EXPECT_EQ(ds->fieldByName("situacao").asString(), "N") << "without values the text is stored";
}

TEST_F(WidgetsTest, TheRadioGroupStoresTheValueOfTheCheckedButton) {
    auto *grupo = liga(new ui::DbRadioGroup("Situação"), "situacao");
    grupo->setChoices({"Ativo", "Inativo"}, {"A", "I"});
    grupo->setColumns(2);
    EXPECT_EQ(grupo->itemIndex(), 0);
    grupo->button(1)->click();
    // Clicking while browsing does not change the checked button.
    EXPECT_EQ(grupo->itemIndex(), 0) << "browsing";
    ds->edit();
    grupo->button(1)->click();
    EXPECT_EQ(ds->fieldByName("situacao").asString(), "I");
    // Cancel restores row 1's 'A', which checks button 0 again; row 2's 'X' leaves no button
    // checked.
    ds->cancel();
    EXPECT_EQ(grupo->itemIndex(), 0);
    ds->next();
    EXPECT_EQ(grupo->itemIndex(), -1);
}

TEST_F(WidgetsTest, TheMemoWritesItsText) {
    auto *memo = liga(new ui::DbMemo, "obs");
    EXPECT_EQ(memo->toPlainText(), "nota");
    EXPECT_TRUE(memo->isReadOnly());
    ds->edit();
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, " longa");
    fonte->updateRecord();
    EXPECT_EQ(ds->fieldByName("obs").asString(), "nota longa");
}

TEST_F(WidgetsTest, TheGridShowsItsColumnsAndFollowsTheCurrentRow) {
    auto *grade = new ui::DbGrid(&janela);
    grade->setDataSource(fonte.get());
    // Only the listed columns are configured, in this order. cep is not listed and is expected to
    // be hidden.
    grade->setColumns({{.fieldName = "valor", .title = "Valor", .width = 90}, {.fieldName = "nome", .title = "Nome"}});
    grade->show();
    auto *modelo = grade->gridModel();
    // Model columns follow the dataset's fields, so the listed order is checked through the
    // header's visual indexes.
    const int colValor = modelo->modelColumn(grade->columns()[0]);
    const int colNome = modelo->modelColumn(grade->columns()[1]);
    EXPECT_EQ(grade->horizontalHeader()->visualIndex(colValor), 0);
    EXPECT_EQ(grade->horizontalHeader()->visualIndex(colNome), 1);
    EXPECT_EQ(modelo->headerData(colValor, Qt::Horizontal).toString(), "Valor");
    EXPECT_EQ(grade->columnWidth(colValor), 90);
    EXPECT_TRUE(grade->isColumnHidden(modelo->columnOf(&ds->fieldByName("cep"))));
    EXPECT_EQ(grade->cellText(0, colValor), "1.234,50");
    EXPECT_EQ(grade->editTriggers(), QAbstractItemView::NoEditTriggers);

    grade->selectRow(2);
    // Grid rows are 0-based and recNo is 1-based: selecting row 2 puts the dataset on record 3.
    EXPECT_EQ(ds->recNo(), 3);
    ds->first();
    // Moving the dataset moves the grid's current row too.
    EXPECT_EQ(grade->currentIndex().row(), 0);

    int duplos = 0;
    QObject::connect(grade, &ui::DbGrid::gridDoubleClicked, [&] { ++duplos; });
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(duplos, 1);
    ds->close();
    ds->open();
    // Reopening the dataset must not bring back the hidden column.
    EXPECT_TRUE(grade->isColumnHidden(modelo->columnOf(&ds->fieldByName("cep")))) << "after a reopen too";
}

TEST_F(WidgetsTest, DatasetActionsFollowTheState) {
    ui::DatasetAction incluir("&Incluir", ui::EnabledWhen::Browsing);
    ui::DatasetAction gravar("&Gravar", ui::EnabledWhen::Editing);
    // With no data source the action is disabled whatever its rule.
    EXPECT_FALSE(incluir.isEnabled()) << "no data source";
    incluir.setDataSource(fonte.get());
    gravar.setDataSource(fonte.get());
    EXPECT_TRUE(incluir.isEnabled());
    EXPECT_FALSE(gravar.isEnabled());
    ds->append();
    EXPECT_FALSE(incluir.isEnabled());
    EXPECT_TRUE(gravar.isEnabled());
    ds->cancel();
    ds->close();
    // Once the dataset is closed, neither rule enables its action.
    EXPECT_FALSE(incluir.isEnabled());
    EXPECT_FALSE(gravar.isEnabled());
}

// A value refused as the control is left by a click: one message, shown
// after the focus change, and the focus back in the control.
TEST_F(WidgetsTest, AnInvalidValueLeftByAClickGivesOneMessageAndKeepsTheFocus) {
    auto *data = liga(new ui::DbDateEdit, "data");
    auto *nome = liga(new ui::DbEdit, "nome");
    ds->edit();
    data->lineEdit()->setFocus();
    data->lineEdit()->selectAll();
    digita(data->lineEdit(), "31022020");
    // The scripted answer is set before the click so that the error message can be dismissed.
    drav::test::dialogs().answer(drav::dlg::Ok);
    QTest::mouseClick(nome, Qt::LeftButton);
    QCoreApplication::processEvents();
    // Exactly one Critical message is shown. The focus goes back to the date control, the field
    // keeps 2020-05-17, and the dataset stays in Edit.
    EXPECT_EQ(drav::test::dialogs().shown().size(), 1u);
    EXPECT_EQ(drav::test::dialogs().last().message.icon, drav::dlg::Icon::Critical);
    EXPECT_EQ(QApplication::focusWidget(), data->lineEdit());
    EXPECT_EQ(ds->fieldByName("data").asDate(), QDate(2020, 5, 17)) << "nothing written";
    EXPECT_EQ(ds->state(), State::Edit);
}

TEST_F(WidgetsTest, AGridWhoseRowMoveIsRefusedKeepsFollowingItsDataset) {
    auto *grade = new ui::DbGrid(&janela);
    grade->setDataSource(fonte.get());
    grade->show();
    ds->edit();
    // Row 1 gets id 2, which row 2 already uses. Moving the grid to another row posts first, and
    // the test expects that move to throw.
    ds->fieldByName("id").setAsInteger(2); // a key the server refuses
    EXPECT_ANY_THROW(grade->selectionModel()->setCurrentIndex(
        grade->model()->index(2, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows));
    QCoreApplication::processEvents();
    // After the refusal the dataset is still on record 1, and the grid's current row goes back to
    // row 0.
    EXPECT_EQ(ds->recNo(), 1);
    EXPECT_EQ(grade->currentIndex().row(), 0) << "back on the dataset's row";
    ds->cancel();
    ds->last();
    EXPECT_EQ(grade->currentIndex().row(), 2) << "still following";
    // After the cancel the grid still drives the dataset: row 1 is record 2.
    grade->selectionModel()->setCurrentIndex(grade->model()->index(1, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(ds->recNo(), 2) << "and still moving it";
}

} // namespace
