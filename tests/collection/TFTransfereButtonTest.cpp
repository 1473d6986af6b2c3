// The transfer dialog end to end: searches answered through the scripted
// dialogs, the move against the test's database.

#include "ColetaFixture.h"
#include "DataModuleTest.h"
#include "ScriptedDialogs.h"

#include "collection/TFTransfereButton.h"
#include "forms/TFPesquisa2.h"
#include "platform/widgets/DateEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace drav;
using namespace drav::test;

namespace {

// Seeds four productions of worker 10, company 1: rows 1 and 2 in May 2024 of harvest 2024, row 3
// in June, and row 4 in May but of harvest 2023. So a May transfer under harvest 2024 matches only
// rows 1 and 2.
class TFTransfereButtonTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        semeiaFazenda(conn());
        conn().executeScript(QStringLiteral("INSERT INTO tbproducao (idproducao, idempresa, idordem, "
                                            "idcolaborador, qtdunit, data, status, hora, "
                                            "idempresacolaborador, idsafra) VALUES "
                                            "(1, 1, 12, 10, 5, '2024-05-02', 'A', '07:00:00', 1, 2024),"
                                            "(2, 1, 12, 10, 6, '2024-05-03', 'A', '07:00:00', 1, 2024),"
                                            "(3, 1, 12, 10, 8, '2024-06-01', 'A', '07:00:00', 1, 2024),"
                                            "(4, 1, 12, 10, 9, '2024-05-03', 'A', '07:00:00', 1, 2023);"));
        dm->EmpresaAtual = 1;
        dm->SafraAtual = 2024;
        dm->NomeEmpresaAtual = QStringLiteral("FAZENDA UM");
        tela = std::make_unique<TFTransfereButton>(*dm);
        tela->show();
    }
    void TearDown() override {
        tela.reset();
        DataModuleTest::TearDown();
    }
    // The next search is confirmed on the row whose `coluna` holds `valor`.
    static void escolhe(const QString &titulo, const QString &coluna, const QVariant &valor) {
        // The answer is a callback run on the next modal. It checks that the modal is a
        // TFPesquisa2 with the expected title, moves its query to the row holding the value, and
        // accepts. Any other dialog is rejected.
        dialogs().answerModal([=](QDialog *d) {
            auto *pesquisa = qobject_cast<TFPesquisa2 *>(d);
            EXPECT_NE(pesquisa, nullptr);
            if (!pesquisa)
                return int(QDialog::Rejected);
            EXPECT_EQ(pesquisa->Label1->text(), titulo);
            EXPECT_TRUE(pesquisa->QyPesquisa.locate(coluna, valor)) << coluna.toStdString();
            return int(QDialog::Accepted);
        });
    }
    void clica(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Sets origin company 1 and the May 2024 period, then picks worker 10 as origin through
    // BitBtn2's search and `destino` as destination through BitBtn1's.
    void escolheOrigemEDestino(int destino) {
        tela->edEmpresaOrig->setText(QStringLiteral("1"));
        tela->JvDtPInicial->setDate(QDate(2024, 5, 1));
        tela->JvDtPFinal->setDate(QDate(2024, 5, 31));
        escolhe(QStringLiteral("Pesquisa de Colaboradores"), QStringLiteral("idcolaborador"), 10);
        clica(tela->BitBtn2);
        escolhe(QStringLiteral("Pesquisa de Colaboradores"), QStringLiteral("idcolaborador"), destino);
        clica(tela->BitBtn1);
    }
    // Returns the text of column `c` for every row listed in TbProducao.
    QStringList coluna(int c) {
        QStringList v;
        for (int r = 0; r < tela->TbProducao->rowCount(); ++r)
            v << tela->TbProducao->item(r, c)->text();
        return v;
    }
    // Returns "id:worker" for each production in id order, e.g. "1:10,2:10,3:10,4:10" before any
    // transfer.
    QString donos() {
        const db::Result r = conn().query(
            QStringLiteral("select group_concat(concat(idproducao, ':', idcolaborador) order by idproducao) "
                           "from tbproducao"));
        return r.text(0, 0);
    }

    std::unique_ptr<TFTransfereButton> tela;
};

} // namespace

TEST_F(TFTransfereButtonTest, ShowingFillsTheCurrentCompanyAndToday) {
    EXPECT_EQ(tela->edEmpresaDest->text(), QStringLiteral("1"));
    EXPECT_EQ(tela->edNomeDest->text(), QStringLiteral("FAZENDA UM"));
    EXPECT_EQ(tela->JvDtPInicial->date(), QDate::currentDate());
    EXPECT_EQ(tela->BoxInativo1->currentText(), QStringLiteral("Sim"));
}

// Before, the typed code was pasted into the search's statement.
TEST_F(TFTransfereButtonTest, OriginCompanyMustBeAWholeNumber) {
    // Empty, non-numeric and partly numeric codes are all refused with the same message before any
    // search, and the origin name stays empty.
    for (const char *codigo : {"", "1 or 1=1", "1)", "abc"}) {
        tela->edEmpresaOrig->setText(QString::fromUtf8(codigo));
        dialogs().answer(dlg::Ok);
        clica(tela->BitBtn2);
        EXPECT_EQ(dialogs().last().message.text, QStringLiteral("Favor informar a empresa de origem!"))
            << codigo;
        EXPECT_EQ(dialogs().pending(), 0u);
        EXPECT_TRUE(tela->edNomeOrigem->text().isEmpty());
    }
}

TEST_F(TFTransfereButtonTest, TransferMovesTheListedRowsThenSaysSoAndListsTheDestination) {
    escolheOrigemEDestino(11);
    // Only rows 1 and 2 are listed, since row 3 is out of the period and row 4 is of another
    // harvest.
    EXPECT_EQ(coluna(0), QStringList({"1", "2"}));
    EXPECT_EQ(tela->edNomeDestino->text(), QStringLiteral("MARIA"));

    // Yes answers the confirmation and Ok closes the success message.
    dialogs().answer(dlg::Yes).answer(dlg::Ok);
    clica(tela->BtTransfere);

    const QStringList textos = dialogs().messages();
    ASSERT_GE(textos.size(), 2);
    EXPECT_EQ(textos[textos.size() - 2],
              QStringLiteral("Tem certeza que deseja transferir as produções do colaborador \r\rJOSE para o "
                             "colaborador \r\rMARIA?"));
    EXPECT_EQ(textos.last(), QStringLiteral("Transferência efetuada com sucesso!"));
    // Only the listed rows move to worker 11, and the table is relisted showing the destination's
    // name.
    EXPECT_EQ(donos(), QStringLiteral("1:11,2:11,3:10,4:10"));
    EXPECT_EQ(coluna(2), QStringList({"MARIA", "MARIA"}));
    EXPECT_FALSE(serverInTransaction(dm->ConexaoBD));
}

TEST_F(TFTransfereButtonTest, DismissedDestinationIsRefused) {
    tela->edEmpresaOrig->setText(QStringLiteral("1"));
    // Worker 12 is picked as destination and refused as dismissed, so no destination name is
    // filled.
    escolhe(QStringLiteral("Pesquisa de Colaboradores"), QStringLiteral("idcolaborador"), 12);
    dialogs().answer(dlg::Ok);
    clica(tela->BitBtn1);
    EXPECT_EQ(dialogs().last().message.text, QStringLiteral("Funcionário demitido, selecione outro!"));
    EXPECT_TRUE(tela->edNomeDestino->text().isEmpty());
}

// Before, the rows moved before the error stayed moved, and the success
// came before the commit.
TEST_F(TFTransfereButtonTest, DatabaseErrorMovesNothingAndSaysNoSuccess) {
    escolheOrigemEDestino(11);
    // The trigger refuses the update of row 2 only. Row 1 also staying with worker 10 shows that
    // the rows move in one transaction, rolled back as a whole.
    conn().execute(QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE ON tbproducao FOR EACH ROW "
                                  "IF OLD.idproducao = 2 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                                  "'linha recusada'; END IF"));
    dialogs().answer(dlg::Yes).answer(dlg::Ok);
    clica(tela->BtTransfere);

    EXPECT_FALSE(dialogs().messages().contains(QStringLiteral("Transferência efetuada com sucesso!")));
    // The error shown carries the server's own message text.
    EXPECT_TRUE(dialogs().last().message.text.contains(QStringLiteral("linha recusada")))
        << dialogs().last().message.text.toStdString();
    EXPECT_EQ(donos(), QStringLiteral("1:10,2:10,3:10,4:10"));
    EXPECT_EQ(coluna(0), QStringList({"1", "2"}));
    EXPECT_FALSE(serverInTransaction(dm->ConexaoBD));
}

TEST_F(TFTransfereButtonTest, AnswerNoOrMissingWorkersChangeNothing) {
    // Without an origin worker, the transfer stops at a message.
    dialogs().answer(dlg::Ok);
    clica(tela->BtTransfere);
    EXPECT_EQ(dialogs().last().message.text,
              QStringLiteral("Favor informar o nome do colaborador de origem"));
    escolheOrigemEDestino(11);
    // Answering No at the confirmation consumes the only scripted answer and moves nothing.
    dialogs().answer(dlg::No);
    clica(tela->BtTransfere);
    EXPECT_EQ(dialogs().pending(), 0u);
    EXPECT_EQ(donos(), QStringLiteral("1:10,2:10,3:10,4:10"));
}

TEST_F(TFTransfereButtonTest, NothingInThePeriodStillEndsWithSuccess) {
    escolheOrigemEDestino(11);
    // The dates are set in code, and JvDtPFinalChange is called directly to relist for July. July
    // holds no productions, yet the transfer still ends with the success message and moves
    // nothing.
    tela->JvDtPInicial->setDate(QDate(2024, 7, 1));
    tela->JvDtPFinal->setDate(QDate(2024, 7, 31));
    tela->JvDtPFinalChange();
    EXPECT_EQ(tela->TbProducao->rowCount(), 0);
    dialogs().answer(dlg::Yes).answer(dlg::Ok);
    clica(tela->BtTransfere);
    EXPECT_EQ(dialogs().last().message.text, QStringLiteral("Transferência efetuada com sucesso!"));
    EXPECT_EQ(donos(), QStringLiteral("1:10,2:10,3:10,4:10"));
}
