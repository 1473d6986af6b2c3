// Production entry: look-up mode and entry mode, an entry of a worker from
// another company shown with that worker's name, dismissed workers left out
// on request, quantities kept through an untouched save, and the checks.

#include "labour/TFProducao.h"

#include "data/TdmDados.h"
#include "forms/Reabre.h"
#include "platform/SilentAbort.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbChoices.h"

#include "OrdemFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace dlg = drav::dlg;
using drav::ds::State;
using drav::test::dialogs;

namespace {

class ProducaoTest : public OrdemFixture {
protected:
    void SetUp() override {
        OrdemFixture::SetUp();
        if (IsSkipped())
            return;
        // Worker 7 exists in both companies; entry 2 is company 2's worker 7
        // working for company 1.
        conn().executeScript(QStringLiteral(
            "INSERT INTO tbordem (idordem, idempresa, idturma, dataordem, idoperacao, precounit, status, "
            "idgleba, idevento, tipopd, idsafra) VALUES (1, 1, 0, '2010-05-01', 1, 0.375, 'A', 1, 0, 'P', "
            "2010),"
            " (2, 1, 0, '2010-05-01', 1, 1, 'C', 1, 0, 'P', 2009);"
            "INSERT INTO tbcolaborador (idcolaborador, nome, idempresa, idturma, memoria, demitido) VALUES "
            "(7, 'ANA', 1, 0, '1', 'N'), (8, 'BETO SAIU', 1, 0, '2', 'S'), (7, 'ZECA DA DOIS', 2, 0, '3', "
            "'N');"
            "INSERT INTO tbproducao (idproducao, idempresa, idordem, idcolaborador, qtdunit, data, status, "
            "hora, "
            "idempresacolaborador, idsafra) VALUES (1, 1, 1, 7, 12.5, '2010-05-02', 'A', '08:00:00', 1, "
            "2010),"
            " (2, 1, 1, 7, 3, '2010-05-02', 'A', '09:00:00', 2, 2010);"));
    }
    void localiza(TFProducao &form, int entrada) {
        escolhe("Pesquisa de Produção", "idproducao", entrada);
        form.ActLocalizarExecute();
    }
    QString fora(const QString &sql) { return database->openConnection()->query(sql).text(0, 0); }
    // A hand entry of order 1 for worker 7, status "A", `quantidade` typed key by key.
    void preencheLancamento(TFProducao &form, const QString &quantidade) {
        escolhe("Pesquisa de Ordem", "idordem", 1);
        form.Ordem->botao()->click();
        escolhe("Pesquisa de Colaborador", "idcolaborador", 7);
        form.Nome->botao()->click();
        escreve(form.EdtQuantidade, quantidade);
        form.CbxStatus->setFocus();
        QTest::keyClick(form.CbxStatus, Qt::Key_A);
    }
};

TEST_F(ProducaoTest, LookUpModeHidesIncluirAndAsksForASearchBeforeAlterar) {
    TFProducao form;
    mostra(&form);
    EXPECT_EQ(form.Label2->text(), "Produção por Colaborador");
    EXPECT_FALSE(form.ActIncluir->isVisible());
    EXPECT_TRUE(form.EdtQuantidade->isReadOnly());
    EXPECT_EQ(form.CbxInativos->currentText(), "Sim");
    dialogs().answer(dlg::Ok);
    form.ActAlterarExecute();
    esperaAviso("Para alterar algum valor, é preciso LOCALIZAR uma produção!");
    EXPECT_EQ(dm->TbProducao.state(), State::Browse);
}

// The entry of company 2's worker 7 shows that worker, not company 1's
// worker 7; picking a worker makes it a worker of the current company.
TEST_F(ProducaoTest, AnotherCompanysWorkerIsShownByItsOwnNameAndReplacedByOneOfOurs) {
    TFProducao form;
    mostra(&form);
    localiza(form, 2);
    EXPECT_EQ(form.Nome->nome()->text(), "ZECA DA DOIS");
    EXPECT_EQ(form.Ordem->nome()->text(), "1");
    form.ActAlterarExecute();
    escolhe("Pesquisa de Colaborador", "idcolaborador", 8);
    form.Nome->botao()->click();
    EXPECT_EQ(form.Nome->nome()->text(), "BETO SAIU");
    escolhe("Pesquisa de Ordem", "idordem", 2);
    form.Ordem->botao()->click();
    form.ActGravarExecute();
    EXPECT_EQ(fora("SELECT CONCAT(idcolaborador, '/', idempresacolaborador, '/', idordem) FROM tbproducao "
                   "WHERE idproducao = 2"),
              "8/1/2");
    localiza(form, 2);
    EXPECT_EQ(form.Nome->nome()->text(), "BETO SAIU");
    semTransacao();
}

TEST_F(ProducaoTest, InativosNaoLeavesDismissedWorkersOut) {
    struct Caso {
        const char *inativos;
        bool listado;
    };
    TFProducao form;
    mostra(&form);
    localiza(form, 1);
    form.ActAlterarExecute();
    for (const Caso c : {Caso{"Não", false}, Caso{"Sim", true}}) {
        SCOPED_TRACE(c.inativos);
        form.CbxInativos->setCurrentText(c.inativos);
        bool listado = !c.listado;
        dialogs().answerModal([&](QDialog *d) {
            listado = qobject_cast<TFPesquisa2 *>(d)->QyPesquisa.locate("idcolaborador", 8);
            return int(QDialog::Rejected);
        });
        form.Nome->botao()->click();
        EXPECT_EQ(listado, c.listado);
    }
    form.ActCancelarExecute();
}

// Saved untouched, 12.5 stays 12.5; company 2's worker 7 is listed once by
// the search, under company 1's join.
TEST_F(ProducaoTest, AnUntouchedSaveKeepsTheQuantityAndTheSearchListsEachEntryOnce) {
    TFProducao form;
    mostra(&form);
    int linhas = -1;
    dialogs().answerModal([&](QDialog *d) {
        auto *p = qobject_cast<TFPesquisa2 *>(d);
        linhas = p->QyPesquisa.recordCount();
        EXPECT_TRUE(p->QyPesquisa.locate("idproducao", 1));
        return int(QDialog::Accepted);
    });
    form.ActLocalizarExecute();
    EXPECT_EQ(linhas, 2);
    EXPECT_EQ(form.EdtQuantidade->text(), "12,5");
    form.ActAlterarExecute();
    form.ActGravarExecute();
    EXPECT_EQ(dm->TbProducao.state(), State::Browse);
    EXPECT_EQ(fora("SELECT qtdunit FROM tbproducao WHERE idproducao = 1"), "12.50");
    semTransacao();
}

// Entry mode: a new entry at once, with the time it was started, today and
// the current harvest; refused without order, worker or status.
TEST_F(ProducaoTest, AHandEntryGetsItsDefaultsAndNeedsOrderWorkerAndStatus) {
    TFProducao form;
    form.ModoLancamento = true;
    const QTime antes = QTime::currentTime().addSecs(-1);
    mostra(&form);
    ASSERT_EQ(dm->TbProducao.state(), State::Insert);
    EXPECT_TRUE(form.ActIncluir->isVisible());
    EXPECT_FALSE(form.EdtQuantidade->isReadOnly());
    EXPECT_EQ(foco(), form.EdtSequencia);
    const QTime hora = QTime::fromString(dm->TbProducao.fieldByName("hora").asString(), "hh:mm:ss");
    EXPECT_TRUE(hora.isValid());
    EXPECT_LE(antes.secsTo(hora), 3);
    EXPECT_EQ(dm->TbProducao.fieldByName("data").asDate(), QDate::currentDate());
    EXPECT_EQ(dm->TbProducao.fieldByName("idsafra").asInteger(), 2010);
    EXPECT_TRUE(dm->TbProducao.fieldByName("status").isNull());

    dialogs().answer(dlg::Ok);
    form.ActGravarExecute();
    esperaAviso("Favor informar a Ordem!");
    EXPECT_EQ(foco(), form.Ordem->botao());
    escolhe("Pesquisa de Ordem", "idordem", 1);
    form.Ordem->botao()->click();
    dialogs().answer(dlg::Ok);
    form.ActGravarExecute();
    esperaAviso("Favor informar o Nome!");
    EXPECT_EQ(foco(), form.Nome->botao());
    escolhe("Pesquisa de Colaborador", "idcolaborador", 7);
    form.Nome->botao()->click();
    digita(form.EdtQuantidade, "2,5");
    dialogs().answer(dlg::Ok);
    EXPECT_THROW(form.ActGravarExecute(), drav::SilentAbort);
    esperaAviso("É obrigatório o preenchimento do campo Status");
    EXPECT_EQ(dm->TbProducao.state(), State::Insert);
    EXPECT_EQ(contaFora("SELECT COUNT(*) FROM tbproducao"), 2);

    form.CbxStatus->setFocus();
    QTest::keyClick(form.CbxStatus, Qt::Key_A);
    form.ActGravarExecute();
    EXPECT_EQ(dm->TbProducao.state(), State::Browse);
    EXPECT_EQ(
        contaFora("SELECT COUNT(*) FROM tbproducao WHERE idcolaborador = 7 AND idempresacolaborador = 1 "
                  "AND qtdunit = 2.5 AND status = 'A' AND idsafra = 2010 AND idordem = 1"),
        1);
    semTransacao();
}

// With no worker company the entry takes its own.
TEST_F(ProducaoTest, AnEntryWithoutWorkerCompanyTakesItsOwn) {
    conn().executeScript("UPDATE tbproducao SET idempresacolaborador = 0 WHERE idproducao = 1");
    TFProducao form;
    mostra(&form);
    reabreNaEmpresa(dm->TbProducao, {{"Pidproducao", 1}});
    EXPECT_EQ(form.Nome->nome()->text(), "ANA");
    form.ActAlterarExecute();
    form.ActGravarExecute();
    EXPECT_EQ(contaFora("SELECT idempresacolaborador FROM tbproducao WHERE idproducao = 1"), 1);
}

// In entry mode typing into a box of the saved entry starts editing it;
// the time box stores what was typed, quotes and wildcards included.
TEST_F(ProducaoTest, TypingStartsEditingAndTheTimeBoxStoresHostileText) {
    TFProducao form;
    form.ModoLancamento = true;
    mostra(&form);
    preencheLancamento(form, "1");
    form.ActGravarExecute();
    ASSERT_EQ(dm->TbProducao.state(), State::Browse);
    const int entrada = dm->TbProducao.fieldByName("idproducao").asInteger();
    for (const QString texto : {"O'B", "A\\B", "1% _X_", "X');--"}) {
        SCOPED_TRACE(texto.toStdString());
        apaga(form.EdtHora);
        EXPECT_EQ(dm->TbProducao.state(), State::Edit);
        digita(form.EdtHora, texto);
        form.ActGravarExecute();
        EXPECT_EQ(fora(QStringLiteral("SELECT hora FROM tbproducao WHERE idproducao = %1").arg(entrada)),
                  texto);
    }
    EXPECT_EQ(contaFora("SELECT COUNT(*) FROM tbproducao"), 3);
    semTransacao();
}

TEST_F(ProducaoTest, HostileTextInTheSearchesFindsNothing) {
    TFProducao form;
    mostra(&form);
    for (const QString texto : {"O'BRIEN", "A\\B", "100% _X_", "X'); DROP TABLE tbproducao; --"}) {
        SCOPED_TRACE(texto.toStdString());
        buscaSemResultado(texto, {0, 1, 2});
        form.ActLocalizarExecute();
    }
    EXPECT_EQ(contaFora("SELECT COUNT(*) FROM tbproducao"), 2);
}

// Hostile text typed as a quantity is refused on save, the message naming
// the box by its caption; nothing is stored and the entry can be cancelled.
TEST_F(ProducaoTest, HostileTextTypedAsTheQuantityIsRefused) {
    TFProducao form;
    form.ModoLancamento = true;
    mostra(&form);
    preencheLancamento(form, TextoHostil);
    dialogs().answer(dlg::Ok);
    gravaComoClique(form);
    ASSERT_FALSE(dialogs().shown().empty());
    EXPECT_TRUE(dialogs().last().message.text.contains("Quantidade")) << dialogs().last().message.text.toStdString();
    EXPECT_EQ(dm->TbProducao.state(), State::Insert);
    EXPECT_EQ(contaFora("SELECT COUNT(*) FROM tbproducao"), 2);
    form.ActCancelarExecute();
    semTransacao();
}

} // namespace
