// Service orders: the number proposed per company, the defaults of a new
// order, the checks in their order, the search over two companies with the
// same ids, prices kept to four decimals, two users on one number and an
// order with production refused on delete.

#include "labour/TFOrdem.h"

#include "data/TdmDados.h"
#include "forms/Reabre.h"
#include "platform/SilentAbort.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbChoices.h"
#include "platform/widgets/DbGrid.h"

#include "OrdemFixture.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace dlg = drav::dlg;
using drav::ds::State;
using drav::test::dialogs;

namespace {

class OrdemTest : public OrdemFixture {
protected:
    void SetUp() override {
        OrdemFixture::SetUp();
        if (IsSkipped())
            return;
        // Company 2 repeats the ids of company 1's operation, event and unit
        // under other names.
        conn().executeScript(QStringLiteral(
            "INSERT INTO tbgleba (idgleba, nomegleba, idempresa, qtdplantas, dataplantio, idvariedade, "
            "qtdhectare) VALUES (2, 'MORRO', 1, 5, '2001-01-01', 1, 1),"
            " (3, 'GLEBA DA DOIS', 2, 1, '2001-01-01', 1, 1);"
            "INSERT INTO tbeventos (idevento, descricao, idempresa) VALUES (10, 'PRODUCAO', 1),"
            " (10, 'EVENTO DA DOIS', 2);"
            "INSERT INTO tbunidade (idunidade, nomeunidade, idempresa) VALUES ('LT', 'LITRO', 1), ('LT', "
            "'LATA', 2);"));
    }
    void insereOrdens(const QString &valores) {
        conn().executeScript(
            QStringLiteral("INSERT INTO tbordem (idordem, idempresa, idturma, dataordem, idoperacao, "
                           "precounit, status, idgleba, idevento, tipopd, idunidade, idsafra) "
                           "VALUES ") +
            valores);
    }
    QString ordem(int numero, int empresa = 1, int evento = 10, const QString &preco = "1.5") {
        return QStringLiteral("(%1, %2, 0, '2010-05-01', 1, %4, 'A', %5, %3, 'P', 'LT', 2010)")
            .arg(numero)
            .arg(empresa)
            .arg(evento)
            .arg(preco)
            .arg(empresa == 1 ? 1 : 3);
    }
    // Picks plot, operation and event through their "..." buttons.
    void preenche(TFOrdem &form) {
        escolhe("Pesquisa de Gleba", "idgleba", 2);
        form.Gleba->botao()->click();
        escolhe("Pesquisa de Operação", "idoperacao", 1);
        form.Operacao->botao()->click();
        escolhe("Pesquisa de Eventos", "idevento", 10);
        form.Evento->botao()->click();
    }
    qint64 proposta() {
        TFOrdem form;
        mostra(&form);
        form.ActIncluirExecute();
        return dm->TbOrdem.fieldByName("idordem").asInteger();
    }
};

TEST_F(OrdemTest, TheNumberProposedIsTheCompanysHighestPlusOne) {
    EXPECT_EQ(proposta(), 1);
    insereOrdens(ordem(1) + "," + ordem(2) + "," + ordem(4) + "," + ordem(5) + "," + ordem(6) + "," +
                 ordem(7) + "," + ordem(40, 2));
    EXPECT_EQ(proposta(), 8); // 3 is missing, company 2's 40 does not count
    dm->EmpresaAtual = 2;
    EXPECT_EQ(proposta(), 41);
}

TEST_F(OrdemTest, ANewOrderGetsItsDefaultsAndFocusOnThePlot) {
    TFOrdem form;
    mostra(&form);
    EXPECT_EQ(form.Label2->text(), "Ordens de Serviço");
    EXPECT_FALSE(form.GrdTurmas->isEnabled());
    form.ActIncluirExecute();
    const auto &o = dm->TbOrdem;
    EXPECT_EQ(o.fieldByName("status").asString(), "A");
    EXPECT_EQ(o.fieldByName("tipopd").asString(), "P");
    EXPECT_EQ(o.fieldByName("dataordem").asDate(), QDate::currentDate());
    EXPECT_EQ(o.fieldByName("precounit").asFloat(), 0.0);
    EXPECT_EQ(o.fieldByName("idsafra").asInteger(), 2010);
    EXPECT_EQ(o.fieldByName("idturma").asInteger(), 0);
    EXPECT_EQ(o.fieldByName("idempresa").asInteger(), 1);
    EXPECT_EQ(form.EdtPreco->text(), "0,0000"); // "0.0000" under pt_BR
    EXPECT_EQ(form.CbxSituacao->count(), 3);
    EXPECT_EQ(form.CbxTipo->count(), 2);
    EXPECT_EQ(foco(), form.Gleba->botao());
    EXPECT_EQ(form.EdtCodigo->focusPolicy() & Qt::TabFocus, 0);
}

// The checks run in order; each leaves the order inserted with focus on the
// box to fill.
TEST_F(OrdemTest, ChecksReportOnlyTheFirstMissingValue) {
    TFOrdem form;
    mostra(&form);
    form.ActIncluirExecute();
    dialogs().answer(dlg::Ok);
    form.ActGravarExecute();
    esperaAviso("Favor informar a Gleba!");
    EXPECT_EQ(foco(), form.Gleba->botao());
    EXPECT_EQ(dm->TbOrdem.state(), State::Insert);

    apaga(form.EdtCodigo);
    dialogs().answer(dlg::Ok);
    form.ActGravarExecute();
    esperaAviso("Favor informar o código!");
    EXPECT_EQ(foco(), form.EdtCodigo);

    digita(form.EdtCodigo, "3");
    escolhe("Pesquisa de Gleba", "idgleba", 2);
    form.Gleba->botao()->click();
    dialogs().answer(dlg::Ok);
    form.ActGravarExecute();
    esperaAviso("Favor informar a Operação!");
    EXPECT_EQ(foco(), form.Operacao->botao());
    escolhe("Pesquisa de Operação", "idoperacao", 1);
    form.Operacao->botao()->click();
    dialogs().answer(dlg::Ok);
    form.ActGravarExecute();
    esperaAviso("Favor informar o Evento!");
    EXPECT_EQ(foco(), form.Evento->botao());
    EXPECT_EQ(contaFora("SELECT COUNT(*) FROM tbordem"), 0);

    escolhe("Pesquisa de Eventos", "idevento", 10);
    form.Evento->botao()->click();
    escolhe("Pesquisa de Unidades", "idunidade", "LT");
    form.Unidade->botao()->click();
    EXPECT_EQ(form.Unidade->nome()->text(), "LITRO");
    form.ActGravarExecute();
    EXPECT_EQ(dm->TbOrdem.state(), State::Browse);
    EXPECT_EQ(
        contaFora(
            "SELECT COUNT(*) FROM tbordem WHERE idordem = 3 AND idempresa = 1 AND idgleba = 2 AND "
            "idoperacao = 1 AND idevento = 10 AND idunidade = 'LT' AND status = 'A' AND idsafra = 2010"),
        1);
    semTransacao();
}

// Order 0 is made only by typing it.
TEST_F(OrdemTest, OrderZeroIsSavedWhenTyped) {
    TFOrdem form;
    mostra(&form);
    form.ActIncluirExecute();
    apaga(form.EdtCodigo);
    digita(form.EdtCodigo, "0");
    preenche(form);
    form.ActGravarExecute();
    EXPECT_EQ(contaFora("SELECT COUNT(*) FROM tbordem WHERE idordem = 0 AND idempresa = 1"), 1);
}

// The search lists each order of the company once, though company 2 has
// plots and operations with the same ids; an order with event 0 shows an
// empty event box and is asked for it on save.
TEST_F(OrdemTest, SearchListsEachOrderOnceAndEventZeroShowsEmpty) {
    insereOrdens(ordem(1) + "," + ordem(2, 1, 0) + "," + ordem(1, 2));
    conn().executeScript("INSERT INTO tbturmaordem (idturma, idempresa, idordem) VALUES (5, 1, 1)");
    TFOrdem form;
    mostra(&form);
    int linhas = -1;
    dialogs().answerModal([&](QDialog *d) {
        auto *p = qobject_cast<TFPesquisa2 *>(d);
        EXPECT_EQ(p->Label1->text(), "Pesquisa Ordens de Serviço");
        linhas = p->QyPesquisa.recordCount();
        EXPECT_TRUE(p->QyPesquisa.locate("idordem", 2));
        return int(QDialog::Accepted);
    });
    form.ActLocalizarExecute();
    EXPECT_EQ(linhas, 2);
    EXPECT_EQ(form.Gleba->nome()->text(), "CAFEZAL");
    EXPECT_EQ(form.Operacao->nome()->text(), "DERRICA");
    EXPECT_EQ(form.Unidade->nome()->text(), "LITRO");
    EXPECT_EQ(form.Evento->nome()->text(), "");
    form.ActAlterarExecute();
    dialogs().answer(dlg::Ok);
    form.ActGravarExecute();
    esperaAviso("Favor informar o Evento!");

    form.ActCancelarExecute();
    escolhe("Pesquisa Ordens de Serviço", "idordem", 1);
    form.ActLocalizarExecute();
    EXPECT_EQ(form.Evento->nome()->text(), "PRODUCAO");
    // The grid follows the order shown: order 1 has team 5.
    ASSERT_EQ(form.GrdTurmas->rowCount(), 1);
    EXPECT_EQ(dm->TbTurmaOrdem.fieldByName("idturma").asInteger(), 5);
    semTransacao();
}

// An order saved untouched keeps its price; a price typed the pt_BR way is
// stored with its four decimals.
TEST_F(OrdemTest, PricesKeepTheirDecimals) {
    insereOrdens(ordem(1, 1, 10, "0.3750") + "," + ordem(2, 1, 10, "12.5"));
    TFOrdem form;
    mostra(&form);
    for (const auto &[numero, texto] : {std::pair{1, "0,3750"}, std::pair{2, "12,5000"}}) {
        SCOPED_TRACE(numero);
        escolhe("Pesquisa Ordens de Serviço", "idordem", numero);
        form.ActLocalizarExecute();
        EXPECT_EQ(form.EdtPreco->text(), texto);
        form.ActAlterarExecute();
        form.EdtPreco->setFocus();
        form.ActGravarExecute();
        EXPECT_EQ(dm->TbOrdem.state(), State::Browse);
    }
    auto fora = database->openConnection();
    EXPECT_DOUBLE_EQ(fora->query("SELECT precounit FROM tbordem WHERE idordem = 1").real(0, 0), 0.375);
    EXPECT_DOUBLE_EQ(fora->query("SELECT precounit FROM tbordem WHERE idordem = 2").real(0, 0), 12.5);

    for (const auto &[texto, valor] : {std::pair{"2,5", 2.5}, std::pair{"0,3750", 0.375}}) {
        SCOPED_TRACE(texto);
        form.ActAlterarExecute();
        apaga(form.EdtPreco);
        digita(form.EdtPreco, texto);
        form.ActGravarExecute();
        EXPECT_DOUBLE_EQ(fora->query("SELECT precounit FROM tbordem WHERE idordem = 2").real(0, 0), valor);
    }
    semTransacao();
}

// Both users are proposed the same number; the one who saves second is told
// the key exists and keeps the order being inserted with its data.
TEST_F(OrdemTest, TheSecondUserOnTheSameNumberGetsTheDuplicateKeyMessage) {
    TFOrdem form;
    mostra(&form);
    form.ActIncluirExecute();
    preenche(form);
    auto outro = database->openConnection();
    // The other user starts an order too and is proposed the same number.
    EXPECT_EQ(
        outro->query("select coalesce(max(idordem), 0) + 1 from tbordem where idempresa = 1").integer(0, 0),
        dm->TbOrdem.fieldByName("idordem").asInteger());
    insereOrdens(ordem(1));
    dialogs().answer(dlg::Ok);
    EXPECT_THROW(form.ActGravarExecute(), drav::SilentAbort);
    esperaAviso("Erro de Chave Primária, Código já Existe !!!");
    EXPECT_EQ(dm->TbOrdem.state(), State::Insert);
    EXPECT_EQ(dm->TbOrdem.fieldByName("idgleba").asInteger(), 2);
    EXPECT_EQ(form.Gleba->nome()->text(), "MORRO");
    apaga(form.EdtCodigo);
    digita(form.EdtCodigo, "2");
    form.ActGravarExecute();
    EXPECT_EQ(contaFora("SELECT COUNT(*) FROM tbordem WHERE idempresa = 1"), 2);
    semTransacao();
}

TEST_F(OrdemTest, AnOrderWithProductionIsNotDeleted) {
    insereOrdens(ordem(1));
    conn().executeScript(QStringLiteral(
        "INSERT INTO tbcolaborador (idcolaborador, nome, idempresa, idturma, memoria, demitido) VALUES "
        "(7, 'ANA', 1, 0, '1', 'N');"
        "INSERT INTO tbproducao (idempresa, idordem, idcolaborador, qtdunit, data, status, hora, "
        "idempresacolaborador, idsafra) VALUES (1, 1, 7, 3, '2010-05-02', 'A', '08:00:00', 1, 2010);"));
    TFOrdem form;
    mostra(&form);
    escolhe("Pesquisa Ordens de Serviço", "idordem", 1);
    form.ActLocalizarExecute();
    dialogs().answer(dlg::Yes);
    dialogs().answer(dlg::Ok);
    EXPECT_THROW(form.ActExcluirExecute(), drav::SilentAbort);
    esperaAviso("Este registro esta ligado a outras Tabelas e não pode ser Excluído !!!");
    EXPECT_EQ(contaFora("SELECT COUNT(*) FROM tbordem"), 1);
    semTransacao();
}

TEST_F(OrdemTest, HostileTextInTheSearchFindsNothingAndBreaksNothing) {
    insereOrdens(ordem(1));
    TFOrdem form;
    mostra(&form);
    for (const QString texto : {"O'BRIEN", "A\\B", "100% _X_", "X'); DROP TABLE tbordem; --"}) {
        SCOPED_TRACE(texto.toStdString());
        buscaSemResultado(texto, {1});
        form.ActLocalizarExecute();
    }
    EXPECT_EQ(contaFora("SELECT COUNT(*) FROM tbordem"), 1);
}

// Hostile text typed into the boxes of a new order that take numbers is
// refused on save with a message naming the box by its caption: the order
// stays being inserted, nothing reaches the table, and cancelling leaves no
// transaction open.
TEST_F(OrdemTest, HostileTextTypedIntoTheNumberBoxesIsRefusedAndStoresNothing) {
    TFOrdem form;
    mostra(&form);
    for (const auto &[caixa, nome] :
         {std::pair<QLineEdit *, QString>{form.EdtCodigo, "Código"}, {form.EdtPreco, "Preço Unitário"}}) {
        SCOPED_TRACE(nome.toStdString());
        form.ActIncluirExecute();
        preenche(form);
        apaga(caixa);
        escreve(caixa, TextoHostil);
        const std::size_t antes = dialogs().shown().size();
        dialogs().answer(dlg::Ok);
        gravaComoClique(form);
        ASSERT_GT(dialogs().shown().size(), antes) << "the save is refused with a message";
        EXPECT_TRUE(dialogs().last().message.text.contains(nome)) << dialogs().last().message.text.toStdString();
        EXPECT_EQ(dm->TbOrdem.state(), State::Insert);
        EXPECT_EQ(contaFora("SELECT COUNT(*) FROM tbordem"), 0);
        form.ActCancelarExecute();
        semTransacao();
    }
}

} // namespace
