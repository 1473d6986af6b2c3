// The payroll export and financial record screens: what they collect, what
// they refuse and what their tabs show.

#include "app/CatalogoTelas.h"
#include "forms/TFPesquisa2.h"
#include "payroll/TFExportaFolha.h"
#include "payroll/TFFichaFinanceira.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/ProgramFormats.h"

#include "FolhaFixture.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace dlg = drav::dlg;
using drav::test::dialogs;

namespace {

// Adds screen helpers to FolhaTest: showing and activating a dialog, setting June as the period,
// choosing team 3 from the keyboard, and reading a golden file.
class TelasFolhaTest : public drav::test::FolhaTest {
protected:
    void SetUp() override {
        FolhaTest::SetUp();
        if (IsSkipped())
            return;
        // Runs only when the base SetUp did not skip, before any screen is built. The cell texts
        // below expect a decimal comma, as in "4,38".
        drav::installProgramFormats();
    }
    // The window must be active before the tests use keyClick or check focusWidget. ASSERT here
    // ends only mostra, not the calling test.
    static void mostra(QDialog *tela) {
        tela->show();
        QApplication::setActiveWindow(tela);
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela));
    }
    static void periodo(drav::ui::DateEdit *inicial, drav::ui::DateEdit *final) {
        inicial->setDate(junho(1));
        final->setDate(junho(30));
    }
    QString arquivoDaTurma3() const {
        return QDir(pasta.path()).filePath(QStringLiteral("Exporta_3-05072010.TXT"));
    }
    // Chooses "TURMA 3" as the user does: the list opened with the keyboard.
    static void escolheTurma3(TFExportaFolha &tela) {
        tela.CbTurma->setFocus();
        const int indice = tela.CbTurma->findText(QStringLiteral("TURMA 3"));
        ASSERT_GE(indice, 0);
        while (tela.CbTurma->currentIndex() < indice)
            QTest::keyClick(tela.CbTurma, Qt::Key_Down);
        ASSERT_EQ(tela.CbTurma->currentText(), "TURMA 3");
    }
    // Shown, June, paid on 05/07/2010, team 3.
    static void preparaJunhoTurma3(TFExportaFolha &tela) {
        mostra(&tela);
        periodo(tela.JvDtPInicial, tela.JvDtPFinal);
        tela.JvDtPagamento->setDate(pagamento());
        escolheTurma3(tela);
    }
    // These are the same golden files ExportacaoFolhaTest compares against, so the screen must
    // write exactly what exportaFolha writes.
    static QByteArray golden(const char *nome) {
        return conteudo(QStringLiteral(DRAV_GOLDEN_DIR "/") + QString::fromLatin1(nome));
    }
};

TEST_F(TelasFolhaTest, TheExportScreenOpensOnProductionWithTheTeamsAndNoTeamChosen) {
    TFExportaFolha tela(*dm);
    // Tab 2 is chosen before showing, so the check below proves that showing the screen goes back
    // to tab 0.
    tela.PageControl1->setCurrentIndex(2);
    mostra(&tela);
    EXPECT_EQ(tela.PageControl1->currentIndex(), 0);
    EXPECT_EQ(tela.PageControl1->tabText(0), "Produtividade");
    EXPECT_EQ(tela.PageControl1->tabText(1), "Lançamentos");
    EXPECT_EQ(tela.PageControl1->tabText(2), "Atestado Médico");
    // Company 2 also has teams 0 and 3, but only company 1's are listed.
    ASSERT_EQ(tela.CbTurma->count(), 2) << "the teams of company 1 only";
    EXPECT_EQ(tela.CbTurma->itemText(0), "TURMA 0");
    EXPECT_EQ(tela.CbTurma->itemText(1), "TURMA 3");
    EXPECT_EQ(tela.CbTurma->currentIndex(), -1);
    EXPECT_EQ(tela.RgExportar->checkedButton()->text(), "Produtividade");
    for (drav::ui::DateEdit *data : {tela.JvDtPInicial, tela.JvDtPFinal, tela.JvDtPagamento})
        EXPECT_EQ(data->date(), QDate::currentDate());
    EXPECT_TRUE(tela.BtImprime->isDefault());
    EXPECT_EQ(tela.BtImprime->text(), "&Exportar");
    QTest::mouseClick(tela.BtFechar, Qt::LeftButton);
    EXPECT_FALSE(tela.isVisible());
}

TEST_F(TelasFolhaTest, ExportingWithNoTeamWarnsAndCreatesNothing) {
    dadosDoMes();
    TFExportaFolha tela(*dm);
    mostra(&tela);
    // The answer Ok is queued for the one warning expected.
    dialogs().answer(dlg::Ok);
    QTest::mouseClick(tela.BtImprime, Qt::LeftButton);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().last().message.title, "Aviso");
    EXPECT_EQ(dialogs().last().message.text, "Informe a turma!");
    EXPECT_EQ(dialogs().last().message.icon, dlg::Icon::Warning);
    // After the warning, focus goes back to the team list.
    EXPECT_EQ(QApplication::focusWidget(), tela.CbTurma);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{});
}

TEST_F(TelasFolhaTest, ExportWritesTheChosenFileSilentlyAndTheTabsShowItsRows) {
    dadosDoMes();
    // Each case gives the option button index, its golden file and the rows expected in the
    // production grid. The entries grid has 3 rows except with option 0, and the certificate grid
    // always has 2.
    const std::tuple<int, const char *, int> casos[] = {
        {0, "produtividade.TXT", 3}, {1, "lancamentos.TXT", 0}, {2, "produtividade-e-lancamentos.TXT", 3}};
    for (const auto &[opcao, arquivo, linhasProducao] : casos) {
        // A new screen for each case, so nothing shown by the previous export remains.
        TFExportaFolha tela(*dm);
        preparaJunhoTurma3(tela);
        QTest::mouseClick(tela.RgExportar->button(opcao), Qt::LeftButton);
        QTest::mouseClick(tela.BtImprime, Qt::LeftButton);
        EXPECT_EQ(dialogs().shown().size(), 0u) << "no message at the end";
        EXPECT_EQ(conteudo(arquivoDaTurma3()), golden(arquivo)) << arquivo;
        EXPECT_EQ(tela.GradeProdutividade->rowCount(), linhasProducao) << arquivo;
        EXPECT_EQ(tela.GradeLancamentos->rowCount(), opcao == 0 ? 0 : 3) << arquivo;
        EXPECT_EQ(tela.GradeAtestados->rowCount(), 2) << arquivo;
    }
}

TEST_F(TelasFolhaTest, TheTabsShowTheirColumnsUnderTheirTitles) {
    dadosDoMes();
    TFExportaFolha tela(*dm);
    mostra(&tela);
    periodo(tela.JvDtPInicial, tela.JvDtPFinal);
    escolheTurma3(tela);
    // click() is used instead of a mouse event. The payment date stays at today, and only the
    // grids are checked here, not the file.
    tela.RgExportar->button(2)->click();
    tela.BtImprime->click();
    const auto titulos = [](drav::ui::DbGrid *grade) {
        QStringList lista;
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            lista << grade->model()->headerData(c, Qt::Horizontal).toString();
        return lista;
    };
    EXPECT_EQ(titulos(tela.GradeProdutividade),
              (QStringList{"Matricula", "Nome", "Evento", "Total Referencia", "Total Valor"}));
    EXPECT_EQ(titulos(tela.GradeLancamentos), (QStringList{"Lançamento", "Evento", "Colaborador", "Qtd Hora",
                                                           "Referencia", "Valor", "ano", "Mes", "Data"}));
    EXPECT_EQ(titulos(tela.GradeAtestados), (QStringList{"Colaborador", "Data", "Hora", "Quant. Dias"}));
    EXPECT_EQ(tela.GradeProdutividade->cellText(0, 4), "4,38");
    EXPECT_EQ(tela.GradeLancamentos->cellText(0, 5), "150,50");
}

TEST_F(TelasFolhaTest, ARefusedExportIsShownAndWritesNoFile) {
    // Order 6 with event 10000 makes the export refuse, as in the refusal cases of
    // ExportacaoFolhaTest.
    ordem(1, 6, 10000, 1);
    producao(1, 6, 1234, 1, QStringLiteral("1.00"), junho(3));
    TFExportaFolha tela(*dm);
    preparaJunhoTurma3(tela);
    dialogs().answer(dlg::Ok);
    QTest::mouseClick(tela.BtImprime, Qt::LeftButton);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().last().message.title, "Aviso");
    EXPECT_TRUE(dialogs().last().message.text.startsWith("O colaborador 1234, evento 10000,"))
        << dialogs().last().message.text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(arquivoDaTurma3()));
}

TEST_F(TelasFolhaTest, AFileThatCannotBeWrittenIsReportedAndNothingTakesItsName) {
    // A directory named like the export file keeps the file from being created.
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("Exporta_3-05072010.TXT")));
    dadosDoMes();
    TFExportaFolha tela(*dm);
    preparaJunhoTurma3(tela);
    dialogs().answer(dlg::Ok);
    QTest::mouseClick(tela.BtImprime, Qt::LeftButton);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    // The message names the path with native separators, followed by a reason after ": ".
    EXPECT_TRUE(
        dialogs().last().message.text.startsWith(QStringLiteral("Não foi possível gravar o arquivo %1: ")
                                                     .arg(QDir::toNativeSeparators(arquivoDaTurma3()))))
        << dialogs().last().message.text.toStdString();
    EXPECT_TRUE(QFileInfo(arquivoDaTurma3()).isDir());
    // The directory is still there and no file with another name was written instead.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{});
}

class FichaFinanceiraTest : public TelasFolhaTest {
protected:
    // The answer is registered for the next modal dialog, and the click on BitBtn1 at the end
    // opens it. The answer checks that the dialog is the worker search, that dismissed worker 55
    // is not listed and that the wanted worker is, then accepts it.
    void escolheColaborador(TFFichaFinanceira &tela, qint64 colaborador) {
        dialogs().answerModal([=](QDialog *d) {
            auto *pesquisa = qobject_cast<TFPesquisa2 *>(d);
            EXPECT_NE(pesquisa, nullptr);
            // A dialog that is not the search is rejected, so the test fails without choosing
            // anyone.
            if (!pesquisa)
                return int(QDialog::Rejected);
            EXPECT_EQ(pesquisa->Label1->text(), "Pesquisa de Colaboradores");
            EXPECT_FALSE(pesquisa->QyPesquisa.locate(QStringLiteral("idcolaborador"), 55))
                << "dismissed workers are left out";
            EXPECT_TRUE(pesquisa->QyPesquisa.locate(QStringLiteral("idcolaborador"), colaborador));
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(tela.BitBtn1, Qt::LeftButton);
    }
};

TEST_F(FichaFinanceiraTest, WithNoWorkerChosenBothGridsStayEmpty) {
    dadosDoMes();
    TFFichaFinanceira tela(*dm);
    mostra(&tela);
    EXPECT_EQ(tela.PageControl1->currentIndex(), 0);
    EXPECT_EQ(tela.PageControl1->tabText(0), "Produtividade");
    EXPECT_EQ(tela.PageControl1->tabText(1), "Lançamentos");
    periodo(tela.JvDtPInicial, tela.JvDtPFinal);
    QTest::mouseClick(tela.BtImprime, Qt::LeftButton);
    EXPECT_EQ(tela.GradeProdutividade->rowCount(), 0);
    EXPECT_EQ(tela.GradeLancamentos->rowCount(), 0);
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(FichaFinanceiraTest, TheChosenWorkerShowsOneRowPerEventAndTheEntriesOfThePeriod) {
    dadosDoMes();
    TFFichaFinanceira tela(*dm);
    mostra(&tela);
    escolheColaborador(tela, 1234);
    EXPECT_EQ(tela.EdtColaborador->text(), "1234");
    EXPECT_EQ(tela.EdtNome->text(), "ANA");
    periodo(tela.JvDtPInicial, tela.JvDtPFinal);
    QTest::mouseClick(tela.BtImprime, Qt::LeftButton);
    // For ANA this leaves events 20 (4,38) and 30 (16,88). Her status F row, her May row and her
    // July entry are left out.
    ASSERT_EQ(tela.GradeProdutividade->rowCount(), 2) << "status F and May left out";
    EXPECT_EQ(tela.GradeProdutividade->cellText(0, 2), "20");
    EXPECT_EQ(tela.GradeProdutividade->cellText(0, 4), "4,38");
    EXPECT_EQ(tela.GradeProdutividade->cellText(1, 2), "30");
    EXPECT_EQ(tela.GradeProdutividade->cellText(1, 4), "16,88");
    ASSERT_EQ(tela.GradeLancamentos->rowCount(), 1) << "the July entry left out";
    EXPECT_EQ(tela.GradeLancamentos->cellText(0, 4), "8");
    // This grid's header reads "Ano", where the export screen's entries grid reads "ano".
    EXPECT_EQ(tela.GradeLancamentos->model()->headerData(6, Qt::Horizontal).toString(), "Ano");
}

TEST_F(FichaFinanceiraTest, ACancelledSearchKeepsTheWorkerShown) {
    dadosDoMes();
    TFFichaFinanceira tela(*dm);
    mostra(&tela);
    escolheColaborador(tela, 77);
    // The second search is answered Rejected.
    dialogs().answerModal([](QDialog *) { return int(QDialog::Rejected); });
    QTest::mouseClick(tela.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(tela.EdtNome->text(), "DORA");
    periodo(tela.JvDtPInicial, tela.JvDtPFinal);
    tela.BtImprime->click();
    // DORA has one production row (order 1, 8 June) and one entry in June.
    EXPECT_EQ(tela.GradeProdutividade->rowCount(), 1);
    EXPECT_EQ(tela.GradeLancamentos->rowCount(), 1);
}

TEST_F(TelasFolhaTest, TheCatalogueOpensBothScreens) {
    // The catalogue is emptied before and after, so registrations from this test do not reach
    // other tests and theirs do not affect this one.
    CatalogoTelas::instancia().limpa();
    registraTelasDoSistema();
    for (const char *classe : {"TFExportaFolha", "TFFichaFinanceira"}) {
        const CatalogoTelas::Tela *tela = CatalogoTelas::instancia().tela(QString::fromLatin1(classe));
        ASSERT_NE(tela, nullptr) << classe;
        // inherits checks the created object's class by the registered class name.
        EXPECT_TRUE(tela->cria(nullptr)->inherits(classe));
    }
    CatalogoTelas::instancia().limpa();
}

} // namespace
