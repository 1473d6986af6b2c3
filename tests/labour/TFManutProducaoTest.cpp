// The day list of production: its order, entries of other companies'
// workers listed by their names, an empty day, "&Pré-Visualizar" without a
// date, the single entry after a search and Incluir reloading the list.

#include "labour/TFManutProducao.h"
#include "labour/TFProducao.h"

#include "data/TdmDados.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbChoices.h"
#include "platform/widgets/DbGrid.h"

#include "OrdemFixture.h"

#include <QAbstractItemModel>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace dlg = drav::dlg;
using drav::ds::State;
using drav::test::dialogs;

namespace {

class ManutProducaoTest : public OrdemFixture {
protected:
    void SetUp() override {
        OrdemFixture::SetUp();
        if (IsSkipped())
            return;
        // Worker id 7 exists in companies 1 and 2, and entries 1 and 3 differ only in
        // idempresacolaborador (1 gives CARLA, 2 gives BRUNO DA DOIS), so a name looked up by
        // worker id alone would be wrong; entry 4 is the only one dated 2010-05-03.
        conn().executeScript(QStringLiteral(
            "INSERT INTO tbordem (idordem, idempresa, idturma, dataordem, idoperacao, precounit, status, "
            "idgleba, idevento, tipopd, idsafra) VALUES (1, 1, 0, '2010-05-01', 1, 0.375, 'A', 1, 0, 'P', "
            "2010);"
            "INSERT INTO tbcolaborador (idcolaborador, nome, idempresa, idturma, memoria, demitido) VALUES "
            "(7, 'CARLA', 1, 0, '1', 'N'), (8, 'ANA', 1, 0, '2', 'N'), (7, 'BRUNO DA DOIS', 2, 0, '3', 'N');"
            "INSERT INTO tbproducao (idproducao, idempresa, idordem, idcolaborador, qtdunit, data, status, "
            "hora, "
            "idempresacolaborador, idsafra) VALUES (1, 1, 1, 7, 12.5, '2010-05-02', 'A', '10:00:00', 1, "
            "2010),"
            " (2, 1, 1, 8, 3, '2010-05-02', 'A', '08:00:00', 1, 2010),"
            " (3, 1, 1, 7, 4, '2010-05-02', 'A', '09:00:00', 2, 2010),"
            " (4, 1, 1, 8, 5, '2010-05-03', 'A', '07:00:00', 1, 2010);"));
    }
    // The cells under the column titled `titulo`.
    QStringList coluna(TFManutProducao &form, const QString &titulo) {
        // Finds the first column whose horizontal header text equals titulo, then reads every grid
        // row's cell text as displayed.
        const QAbstractItemModel *m = form.DBGrid1->model();
        int c = 0;
        while (c < m->columnCount() && m->headerData(c, Qt::Horizontal).toString() != titulo)
            ++c;
        QStringList valores;
        for (int linha = 0; linha < form.DBGrid1->rowCount(); ++linha)
            valores << form.DBGrid1->cellText(linha, c);
        return valores;
    }
};

// The date is set before mostra, so the first listing already shows 2010-05-02.
TEST_F(ManutProducaoTest, TheDayIsListedInTheOrderChosen) {
    struct Caso {
        int ordem;
        QStringList numeros;
    };
    TFManutProducao form;
    form.EdtData->setDate(QDate(2010, 5, 2));
    mostra(&form);
    EXPECT_EQ(form.Label2->text(), "Manutenção de Produção");
    EXPECT_FALSE(form.ActExcluir->isVisible());
    EXPECT_EQ(form.RgOrdem->checkedId(), 3);
    // For id 0 the numbers ascend; ids 3 and 1 both give 2,3,1, which matches both the hours
    // 08:00, 09:00, 10:00 and the names ANA, BRUNO DA DOIS, CARLA.
    for (const Caso &c : {Caso{3, {"2", "3", "1"}}, Caso{0, {"1", "2", "3"}}, Caso{1, {"2", "3", "1"}}}) {
        SCOPED_TRACE(c.ordem);
        // Clicking the choice alone is not enough; btVerifica must be clicked to reload the grid
        // in the new order.
        form.RgOrdem->button(c.ordem)->click();
        form.btVerifica->click();
        EXPECT_EQ(coluna(form, "Nº Produção"), c.numeros);
    }
    // Entry 3 is company 2's worker 7, listed by that worker's name.
    EXPECT_EQ(coluna(form, "Nome"), (QStringList{"ANA", "BRUNO DA DOIS", "CARLA"}));
}

TEST_F(ManutProducaoTest, AnEmptyDayListsNothingAndNoDateKeepsTheList) {
    TFManutProducao form;
    mostra(&form);
    // None of the entries inserted in SetUp is dated today, so the first listing is empty.
    EXPECT_EQ(form.EdtData->date(), QDate::currentDate());
    EXPECT_EQ(form.DBGrid1->rowCount(), 0);
    form.EdtData->setDate(QDate(2010, 5, 3));
    form.btVerifica->click();
    EXPECT_EQ(coluna(form, "Nº Produção"), QStringList{"4"});
    // With the date cleared, btVerifica keeps the previous list of entry 4 instead of emptying it.
    form.EdtData->clear();
    form.btVerifica->click();
    EXPECT_EQ(coluna(form, "Nº Produção"), QStringList{"4"});
}

TEST_F(ManutProducaoTest, ASearchListsTheChosenEntryAloneOnItsDate) {
    TFManutProducao form;
    mostra(&form);
    // The pick of entry 4 is set up before ActLocalizarExecute opens the search dialog.
    escolhe("Pesquisa de Produção", "idproducao", 4);
    form.ActLocalizarExecute();
    EXPECT_EQ(coluna(form, "Nº Produção"), QStringList{"4"});
    // The date box jumps to the found entry's date, 2010-05-03.
    EXPECT_EQ(form.EdtData->date(), QDate(2010, 5, 3));
}

TEST_F(ManutProducaoTest, IncluirOpensTheEntryScreenAndListsTheDayAgain) {
    TFManutProducao form;
    mostra(&form);
    // The handler runs inside ActIncluirExecute while TFProducao is modal.
    dialogs().answerModal([](QDialog *d) {
        auto *producao = qobject_cast<TFProducao *>(d);
        EXPECT_NE(producao, nullptr);
        // Returning Rejected avoids using a null pointer after the failed check.
        if (!producao)
            return int(QDialog::Rejected);
        EXPECT_TRUE(producao->ModoLancamento);
        producao->show(); // the screen starts its entry when shown
        EXPECT_EQ(dmDados->TbProducao.state(), State::Insert);
        // Each pick is set up just before its "..." button opens the matching search dialog: order
        // 1, then worker 8.
        escolhe("Pesquisa de Ordem", "idordem", 1);
        producao->Ordem->botao()->click();
        escolhe("Pesquisa de Colaborador", "idcolaborador", 8);
        producao->Nome->botao()->click();
        dmDados->TbProducao.fieldByName("qtdunit").setAsFloat(2.5);
        dmDados->TbProducao.fieldByName("status").setAsString("A");
        // Saving must leave the table in Browse before the dialog is accepted.
        producao->ActGravarExecute();
        EXPECT_EQ(dmDados->TbProducao.state(), State::Browse);
        return int(QDialog::Accepted);
    });
    form.ActIncluirExecute();
    // The reloaded list holds only the new entry, by worker 8 ANA; the SetUp entries are all dated
    // in 2010.
    EXPECT_EQ(coluna(form, "Nome"), QStringList{"ANA"});
    semTransacao();
}

} // namespace
