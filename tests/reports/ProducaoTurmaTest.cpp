// The three daily team reports: production blocks per worker, day and
// order, the worker-days of the summary, the groups per order and the
// table of orders; and their dialog.

#include "reports/ProducaoTurma.h"
#include "reports/CatalogoRelatorios.h"
#include "reports/TFrProducao.h"

#include "platform/widgets/DateEdit.h"

#include "RelatoriosFixture.h"
#include "ScriptedDialogs.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <gtest/gtest.h>

using drav::report::BandKind;
using drav::report::Document;
using drav::test::dialogs;
using drav::test::golden;
namespace rel = drav::relatorios;

namespace {

enum Variante { Diaria = 1, PorOrdem = 2, Analitica = 3 };

// Team 1 in June 2009: ANA made 30 + 20 on order 5 on the 1st (one block
// of 50) and 40 on order 6 on the 2nd; BRUNO 30 on order 5 on the 1st. Not
// counted: a status "F" row, another harvest, CARLA of team 12, and DAVI,
// worker 10 of company 2, on team 1's order (he shares ANA's number).
class ProducaoTurma : public drav::test::RelatoriosTest {
protected:
    void SetUp() override {
        RelatoriosTest::SetUp();
        if (IsSkipped())
            return;
        conn().executeScript(QStringLiteral(
            "SET FOREIGN_KEY_CHECKS = 0;"
            "INSERT INTO tbcolaborador (idcolaborador, nome, idempresa, idturma) VALUES (10, 'ANA', 1, 1),"
            " (11, 'BRUNO', 1, 1), (12, 'CARLA', 1, 12), (10, 'DAVI DE FORA', 2, 1);"
            "INSERT INTO tbordem (idordem, idempresa, idturma, dataordem, idoperacao, precounit, status, "
            "idgleba,"
            " idsafra) VALUES (5, 1, 1, '2009-06-01', 1, 2.5, 'A', 1, 2009),"
            " (6, 1, 1, '2009-06-01', 2, 3, 'A', 2, 2009);"
            "INSERT INTO tbproducao (idempresa, idordem, idcolaborador, qtdunit, data, status,"
            " idempresacolaborador, idsafra) VALUES"
            " (1, 5, 10, 30, '2009-06-01', 'A', 1, 2009), (1, 5, 10, 20, '2009-06-01', 'A', 1, 2009),"
            " (1, 6, 10, 40, '2009-06-02', 'A', 1, 2009), (1, 5, 11, 30, '2009-06-01', 'A', 1, 2009),"
            " (1, 5, 11, 99, '2009-06-02', 'F', 1, 2009), (1, 5, 11, 99, '2009-06-02', 'A', 1, 2010),"
            " (1, 5, 12, 99, '2009-06-02', 'A', 1, 2009), (1, 5, 10, 99, '2009-06-03', 'A', 2, 2009);"
            "SET FOREIGN_KEY_CHECKS = 1;"));
    }

    Document gera(int variante) {
        const rel::EntradaRelatorio &entrada = *rel::entradaRelatorio(rel::classeProducaoTurma(variante));
        std::optional<Document> doc = rel::geraRelatorio(*dm, entrada,
                                                         {{QStringLiteral("inicio"), QDate(2009, 6, 1)},
                                                          {QStringLiteral("fim"), QDate(2009, 6, 30)},
                                                          {QStringLiteral("turma"), 1}});
        EXPECT_TRUE(doc.has_value());
        return doc ? std::move(*doc) : Document{};
    }
};

QStringList linhas(const Document &doc, BandKind tipo) {
    QStringList out;
    for (const auto *b : doc.bandsOf(tipo))
        out << b->line();
    return out;
}

// Captions first, then the values: average per worker-day, total, average
// per row, worker-days, smallest, largest, rows.
const QString kEstatisticasDoTime =
    QStringLiteral("MÉDIA DE COLABORADORES:  | TOTAL GERAL: | MÉDIA DE PRODUÇÕES:  | QTD. DE COLABORADORES: "
                   "| MÍNIMO: | MÁXIMO: | "
                   "QTD. DE PRODUÇÕES: | 120 | 40,0 | 40,0 | 3 | 30 | 50 | 3");

TEST_F(ProducaoTurma, DailyReportPrintsABlockPerWorkerDayAndOrderAndCountsWorkerDays) {
    const Document doc = gera(Diaria);
    const QStringList blocos = linhas(doc, BandKind::Detail);
    ASSERT_EQ(blocos.size(), 3);
    EXPECT_TRUE(
        blocos[0].startsWith(QStringLiteral("MATRICULA: | 00000010 | COLABORADOR: | ANA | DATA:  | 01/06/2009"
                                            " | TURMA DO JOÃO | OS:  | 00005 | OPERAÇÃO:  | DERRIÇA NO PANO"
                                            " | TOTAL DO DIA:  | 50")))
        << blocos[0].toStdString();
    EXPECT_TRUE(blocos[2].contains(QStringLiteral("BRUNO"))) << blocos[2].toStdString();
    EXPECT_EQ(linhas(doc, BandKind::Summary), QStringList({kEstatisticasDoTime}));
    EXPECT_TRUE(doc.bandsOf(BandKind::PageHeader).empty()) << "no standard header";
    EXPECT_EQ(doc.pages.size(), 1u);
    drav::test::confereGolden(doc, QStringLiteral("producao_diaria"), doc.dump());
}

// ANA's order 6 comes between her and BRUNO's order 5 by name: each order
// is one group all the same, and its average divides by its worker-days.
TEST_F(ProducaoTurma, PerOrderKeepsEachOrderInOneGroupAveragingOverItsWorkerDays) {
    const Document doc = gera(PorOrdem);
    EXPECT_EQ(linhas(doc, BandKind::GroupHeader),
              QStringList({"ORDEM DE SERVIÇO:  | 00005", "ORDEM DE SERVIÇO:  | 00006"}));
    const QStringList rodapes = linhas(doc, BandKind::GroupFooter);
    ASSERT_EQ(rodapes.size(), 2);
    EXPECT_TRUE(rodapes[0].endsWith(QStringLiteral("| 80 | 40,0 | 40,0 | 30 | 50 | 2")))
        << rodapes[0].toStdString();
    EXPECT_TRUE(rodapes[1].endsWith(QStringLiteral("| 40 | 40,0 | 40,0 | 40 | 40 | 1")))
        << rodapes[1].toStdString();
    EXPECT_EQ(linhas(doc, BandKind::Summary),
              QStringList({QStringLiteral("TOTAL GERAL:  | ") + kEstatisticasDoTime}));
    EXPECT_EQ(doc.pages.size(), 3u) << "each order and the summary on a page of their own";
    drav::test::confereGolden(doc, QStringLiteral("producao_por_ordem"), doc.dump());
}

TEST_F(ProducaoTurma, AnalyticShowsThePlotAndATableOfOrders) {
    const Document doc = gera(Analitica);
    const QStringList blocos = linhas(doc, BandKind::Detail);
    ASSERT_EQ(blocos.size(), 3);
    EXPECT_TRUE(blocos[0].contains(QStringLiteral("GLEBA:  | GLEBA DO CÓRREGO"))) << blocos[0].toStdString();
    EXPECT_EQ(linhas(doc, BandKind::SubDetail),
              QStringList({"00005 | 40,0 | 2 | 80", "00006 | 40,0 | 1 | 40"}));
    EXPECT_EQ(linhas(doc, BandKind::Summary),
              QStringList({QStringLiteral("TOTAL GERAL:  | ") + kEstatisticasDoTime}));
    drav::test::confereGolden(doc, QStringLiteral("producao_diaria_analitico"), doc.dump());
}

// The table of orders is a second query, run while the page is laid out:
// BRUNO's production committed by another office in between must not make
// it disagree with the blocks above it.
TEST_F(ProducaoTurma, TheTableOfOrdersReadsTheMomentOfTheBlocks) {
    drav::test::onceBeforeStatement(dm->ConexaoBD, QStringLiteral("count(distinct a.idcolaborador)"), [this] {
        conn().execute(
            QStringLiteral("INSERT INTO tbproducao (idempresa, idordem, idcolaborador, qtdunit, data, "
                           "status, idempresacolaborador, idsafra) VALUES "
                           "(1, 6, 11, 25, '2009-06-02', 'A', 1, 2009)"));
    });
    const Document doc = gera(Analitica);
    dm->ConexaoBD.setStatementObserver({});
    EXPECT_EQ(linhas(doc, BandKind::SubDetail),
              QStringList({"00005 | 40,0 | 2 | 80", "00006 | 40,0 | 1 | 40"}));
    EXPECT_EQ(linhas(doc, BandKind::Detail).size(), 3);
    EXPECT_FALSE(drav::test::serverInTransaction(dm->ConexaoBD));
    EXPECT_EQ(linhas(gera(Analitica), BandKind::SubDetail),
              QStringList({"00005 | 40,0 | 2 | 80", "00006 | 32,5 | 2 | 65"}))
        << "the next print sees it";
}

class DialogoProducao : public ProducaoTurma {};

TEST_F(DialogoProducao, ATeamIsRequiredAndTheVariantIsReadAtPrint) {
    TFrProducao dialogo(*dm);
    dialogo.show();
    dialogo.JvDtPInicial->setDate(QDate(2009, 6, 1));
    dialogo.JvDtPFinal->setDate(QDate(2009, 6, 30));
    dialogs().answer(drav::dlg::Ok);
    dialogo.BtImprimeClick();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().last().message.text, QStringLiteral("Informe a turma!"));
    EXPECT_TRUE(dialogo.gbTurma->btPesquisa->hasFocus() || !dialogo.isActiveWindow());

    dialogo.gbTurma->escolhe({QStringLiteral("TURMA DO JOÃO"), 1});
    for (const int variante : {Diaria, PorOrdem, Analitica}) {
        SCOPED_TRACE(variante);
        dm->OpcaoRelatorio = variante;
        int previas = 0;
        dialogs().answerModal([&previas](QDialog *) {
            ++previas;
            return int(QDialog::Rejected);
        });
        dialogo.BtImprimeClick();
        EXPECT_EQ(previas, 1);
        EXPECT_TRUE(dialogo.BtImprime->isEnabled());
    }

    dialogo.JvDtPInicial->setDate(QDate(2009, 7, 1)); // after the final date: not refused, finds nothing
    dialogs().answer(drav::dlg::Ok);
    dialogo.BtImprimeClick();
    EXPECT_EQ(dialogs().last().message.text, QStringLiteral("Não há produções para esta turma"));
}

} // namespace
