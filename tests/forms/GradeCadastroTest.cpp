// Rows typed in a grid under the register form's rules: the change starts
// through "Alterar" inside the form's transaction, leaving the row saves it
// through "Gravar", a refused row keeps the grid on it, and each cell is
// edited by its field's type.

#include "forms/GradeCadastro.h"
#include "data/ManipuladoresErro.h"
#include "forms/TFPai.h"

#include "TFPaiFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace dlg = drav::dlg;
using drav::ds::Dataset;
using drav::ds::State;
using drav::test::dialogs;

namespace {

// Company 1 has parameter rows 1 and 2 and units LT and SC; the KG unit belongs to company 2, so
// the unit list must leave it out.
class GradeCadastroTest : public FormsDbTest {
protected:
    void SetUp() override {
        FormsDbTest::SetUp();
        if (IsSkipped())
            return;
        conn().executeScript(QStringLiteral(
            "INSERT INTO tbunidade (idunidade, nomeunidade, idempresa) VALUES ('LT', 'LATA', 1), ('SC', "
            "'SACO', 1),"
            " ('KG', 'QUILO DA DOIS', 2);"
            "INSERT INTO tbparametro (idparametro, qtdlitro, idempresa, idsafra, datavigor, idunidade) VALUES"
            " (1, 30, 1, 2009, '2010-03-01', 'LT'), (2, 40, 1, 2009, '2010-05-01', 'LT');"));
        // `parametros` is on company 1's rows in idparametro order. The grid's row 0 is therefore
        // parameter 1, quantity 30, in force from 2010-03-01.
        parametros = std::make_unique<Dataset>(dm->ConexaoBD, QStringLiteral("parametros"));
        parametros->setSql(
            QStringLiteral("select * from tbparametro where idempresa = 1 order by idparametro"));
        // qtdlitro is required, and its display label is what the refused-row test expects in the
        // message.
        parametros->defineFields(
            {{.name = "qtdlitro", .displayLabel = "Quantidade de Litros", .required = true}});
        parametros->setUpdateTable(QStringLiteral("tbparametro"));
        // A new row gets its company and harvest here, so the user types only the grid's three
        // fields.
        parametros->setAfterInsert([](Dataset &d) {
            d.fieldByName("idempresa").setAsInteger(1);
            d.fieldByName("idsafra").setAsInteger(2009);
        });
        parametros->setOnPostError(QyOnPostError);
        form = std::make_unique<TFPai>();
        form->DtsPadrao->setDataset(parametros.get());
        // The grid shares the form's DtsPadrao, so its edits go through the form's transaction and
        // actions.
        grade = new GradeCadastro(form.get(), form->DtsPadrao, form->Painel);
        (new QVBoxLayout(form->Painel))->addWidget(grade);
        grade->setColumns({{.fieldName = "qtdlitro", .title = "Quantidade"},
                           {.fieldName = "datavigor", .title = "Data a vigorar"},
                           {.fieldName = "idunidade", .title = "Unidade"}});
        // The unit cell becomes a choice list. The editor test expects only company 1's units, so
        // :Pidempresa is bound to the current company.
        grade->listaEscolha("idunidade", "select idunidade, nomeunidade from tbunidade where idempresa = "
                                         ":Pidempresa order by idunidade");
        form->show();
        // Typing goes to QApplication::focusWidget(), which is only right once the form is the
        // active window.
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        grade->setFocus();
        // Records only the leading verb of each write or transaction statement, so the tests can
        // compare the exact sequence; SELECTs and the tests' own contaFora queries leave no entry.
        dm->ConexaoBD.setStatementObserver([this](const QString &sql) {
            const QString s = sql.trimmed().toUpper();
            for (const char *inicio :
                 {"INSERT", "UPDATE", "DELETE", "START TRANSACTION", "COMMIT", "ROLLBACK"})
                if (s.startsWith(QLatin1String(inicio)))
                    comandos << QString::fromLatin1(inicio);
        });
    }
    // The observer captures `this`, so it is cleared before the fixture goes away.
    void TearDown() override {
        if (dm)
            dm->ConexaoBD.setStatementObserver({});
        form.reset();
        parametros.reset();
        FormsDbTest::TearDown();
    }
    // Looks the column up through the grid's model rather than by the order given to setColumns.
    QModelIndex celula(int linha, const char *campo) const {
        return grade->model()->index(linha, grade->gridModel()->columnOf(&parametros->fieldByName(campo)));
    }
    // Goes to a cell of the current row and types there as the user does.
    void digitaEm(const char *campo, const QString &texto) {
        grade->setCurrentIndex(celula(parametros->currentIndex(), campo));
        for (const QChar c : texto) // the first key opens the editor, which takes the rest
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    static void confirmaEditor() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor hands its value over queued
    }
    // Events are processed after the key so that the row change or cancel it starts has finished
    // before the next check.
    static void tecla(QWidget *onde, Qt::Key k) {
        QTest::keyClick(onde, k);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<Dataset> parametros;
    std::unique_ptr<TFPai> form;
    GradeCadastro *grade = nullptr;
    // Filled by the statement observer, in the order the statements run.
    QStringList comandos;
};

// The first keystroke puts the dataset in Edit and opens the form's transaction. Confirming the
// editor writes nothing; moving down posts the row. recNo counts from 1 while the grid row counts
// from 0, so both point at parameter 2.
TEST_F(GradeCadastroTest, ATypedRowIsSavedInTheFormsTransactionWhenLeft) {
    digitaEm("qtdlitro", "35");
    EXPECT_EQ(parametros->state(), State::Edit) << "typing started the change";
    EXPECT_TRUE(form->transacaoPendente());
    EXPECT_FALSE(form->ActIncluir->isEnabled());
    confirmaEditor();
    EXPECT_EQ(contaFora("SELECT qtdlitro FROM tbparametro WHERE idparametro = 1"), 30) << "not yet";

    tecla(grade, Qt::Key_Down);
    EXPECT_EQ(parametros->state(), State::Browse);
    EXPECT_EQ(parametros->recNo(), 2);
    EXPECT_EQ(grade->currentIndex().row(), 1);
    EXPECT_FALSE(form->transacaoPendente());
    EXPECT_EQ(contaFora("SELECT qtdlitro FROM tbparametro WHERE idparametro = 1"), 35);
    EXPECT_EQ(comandos, QStringList({"START TRANSACTION", "UPDATE", "COMMIT"}));
}

// Down from the last row appends an insert row at grid row 2. Up then tries to post it without the
// required quantity: the message is shown, and the row, the grid position and the transaction all
// stay. Escape cancels, and the only statements seen are the transaction's start and its rollback.
TEST_F(GradeCadastroTest, ARefusedRowKeepsTheGridOnItAndEscapeCancels) {
    parametros->last();
    tecla(grade, Qt::Key_Down); // below the last row: a new one
    ASSERT_EQ(parametros->state(), State::Insert);
    EXPECT_EQ(grade->currentIndex().row(), 2);
    digitaEm("datavigor", "01072010");
    confirmaEditor();

    dialogs().answer(dlg::Ok);
    tecla(grade, Qt::Key_Up);
    EXPECT_EQ(dialogs().messages(),
              QStringList{"É obrigatório o preenchimento do campo Quantidade de Litros"});
    EXPECT_EQ(parametros->state(), State::Insert) << "the row stays for correction";
    EXPECT_EQ(grade->currentIndex().row(), 2);
    EXPECT_TRUE(form->transacaoPendente());

    tecla(grade, Qt::Key_Escape);
    EXPECT_EQ(parametros->state(), State::Browse);
    EXPECT_FALSE(form->transacaoPendente());
    EXPECT_EQ(contaFora("SELECT COUNT(*) FROM tbparametro"), 2);
    EXPECT_EQ(comandos, QStringList({"START TRANSACTION", "ROLLBACK"})) << "nothing written outside it";
}

// F2 opens each cell's editor. The date shows row 0's 2010-03-01 through a dd/mm/yyyy mask, and
// the quantity refuses a letter. The unit list holds LT then SC and starts on LATA. Choosing SACO
// changes the field, and ActGravarExecute saves it.
TEST_F(GradeCadastroTest, EachCellIsEditedByItsFieldsType) {
    struct Caso {
        const char *campo;
        const char *tipo;
    };
    for (const Caso c :
         {Caso{"qtdlitro", "QLineEdit"}, Caso{"datavigor", "QLineEdit"}, Caso{"idunidade", "QComboBox"}}) {
        SCOPED_TRACE(c.campo);
        grade->setCurrentIndex(celula(0, c.campo));
        QTest::keyClick(grade, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->inherits(c.tipo)) << editor->metaObject()->className();
        if (auto *caixa = qobject_cast<QLineEdit *>(editor)) {
            if (QByteArray(c.campo) == "datavigor") {
                EXPECT_EQ(caixa->inputMask(), "99/99/9999;_");
                EXPECT_EQ(caixa->text(), "01/03/2010");
            } else {
                EXPECT_NE(caixa->validator(), nullptr);
                QTest::keyClicks(caixa, "x");
                EXPECT_FALSE(caixa->text().contains(u'x')) << "digits only";
            }
            tecla(caixa, Qt::Key_Escape);
        } else {
            auto *escolha = qobject_cast<QComboBox *>(editor);
            ASSERT_EQ(escolha->count(), 2) << "the current company's units";
            EXPECT_EQ(escolha->itemText(1), "SACO");
            EXPECT_EQ(escolha->currentText(), "LATA");
            escolha->setCurrentIndex(1);
            confirmaEditor();
            EXPECT_EQ(parametros->fieldByName("idunidade").asString(), "SC");
        }
    }
    form->ActGravarExecute();
    EXPECT_EQ(contaFora("SELECT COUNT(*) FROM tbparametro WHERE idparametro = 1 AND idunidade = 'SC'"), 1);
    EXPECT_FALSE(form->transacaoPendente());
}

} // namespace
