// The service-order search of the production and listing reports: the
// company's orders above 0, once each although another company uses the same
// operation numbers, in order-number order.

#include "reports/PesquisaOrdens.h"

#include "forms/TFPesquisa.h"

#include "RelatoriosFixture.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

using drav::test::dialogs;

namespace {

class PesquisaOrdens : public drav::test::RelatoriosTest {
protected:
    // Order 0 of company 1 must be left out of the search. Order 5 exists in both companies, and
    // operation 1 has a different name in company 2, so a join that ignored the company would
    // repeat rows or mix names.
    void SetUp() override {
        RelatoriosTest::SetUp();
        if (IsSkipped())
            return;
        // Company 2 has an operation 1 of its own, and its own order 5 on it.
        conn().executeScript(
            QStringLiteral("SET FOREIGN_KEY_CHECKS = 0;"
                           "INSERT INTO tbordem (idordem, idempresa, idturma, dataordem, idoperacao, "
                           "precounit, status, idgleba,"
                           " idevento, idsafra) VALUES (0, 1, 0, '2009-01-01', 1, 0, 'A', 1, 0, 2009),"
                           " (5, 1, 0, '2009-01-01', 1, 2.5, 'A', 1, 0, 2009), (2, 1, 0, '2009-01-01', 2, 1, "
                           "'A', 2, 0, 2009),"
                           " (10, 1, 0, '2009-01-01', 1, 1, 'A', 2, 0, 2009), (5, 2, 0, '2009-01-01', 1, 3, "
                           "'A', 4, 0, 2009),"
                           " (7, 2, 0, '2009-01-01', 1, 3, 'A', 4, 0, 2009);"
                           "SET FOREIGN_KEY_CHECKS = 1;"));
    }
    // Walks the search dataset from first to eof and formats "id operation / plot" for each row;
    // the cursor is left at eof.
    static QStringList linhas(TFPesquisaBase &p) {
        QStringList out;
        drav::ds::Dataset &q = p.QyPesquisa;
        for (q.first(); !q.eof(); q.next())
            out << QStringLiteral("%1 %2 / %3")
                       .arg(q.fieldByName(QStringLiteral("idordem")).asString(),
                            q.fieldByName(QStringLiteral("nomeoperacao")).asString(),
                            q.fieldByName(QStringLiteral("nomegleba")).asString());
        return out;
    }
};

TEST_F(PesquisaOrdens, EachOrderOfTheCompanyOnceAboveZeroInNumberOrder) {
    const std::unique_ptr<TFPesquisaBase> p = pesquisaOrdensServico().cria(nullptr);
    EXPECT_EQ(p->Label1->text(), QStringLiteral("Pesquisa Ordens de Serviço"));
    // Numeric order puts 10 after 5, and order 0 and company 2's rows are absent.
    EXPECT_EQ(linhas(*p), QStringList({QStringLiteral("2 ADUBAÇÃO / GLEBA ALTA"),
                                       QStringLiteral("5 DERRIÇA NO PANO / GLEBA DO CÓRREGO"),
                                       QStringLiteral("10 DERRIÇA NO PANO / GLEBA ALTA")}));
    ASSERT_EQ(p->ComboBox1->count(), 3);
    EXPECT_EQ(p->ComboBox1->itemText(1), QStringLiteral("Nome da Operação"));
    // Searching the first column for "1" keeps only order 10. With the third column chosen, "GLEBA
    // A" keeps the two orders on GLEBA ALTA.
    p->Pesquisa(QStringLiteral("1"));
    EXPECT_EQ(linhas(*p), QStringList{QStringLiteral("10 DERRIÇA NO PANO / GLEBA ALTA")});
    p->ComboBox1->setCurrentIndex(2);
    p->Pesquisa(QStringLiteral("GLEBA A"));
    EXPECT_EQ(linhas(*p), QStringList({QStringLiteral("2 ADUBAÇÃO / GLEBA ALTA"),
                                       QStringLiteral("10 DERRIÇA NO PANO / GLEBA ALTA")}));

    // After the company changes, a new search shows only company 2's orders, with that company's
    // own name for operation 1.
    trabalhaEm(2, QStringLiteral("FAZENDA DOIS"), 2009);
    const std::unique_ptr<TFPesquisaBase> outra = pesquisaOrdensServico().cria(nullptr);
    EXPECT_EQ(linhas(*outra), QStringList({QStringLiteral("5 COVEAMENTO / GLEBA DA FAZENDA DOIS"),
                                           QStringLiteral("7 COVEAMENTO / GLEBA DA FAZENDA DOIS")}));
}

TEST_F(PesquisaOrdens, TheChosenOrderGivesItsNamesAndIds) {
    // Moves the search's cursor to order 10 and accepts, so escolhe returns that row's names and
    // ids. Rejecting in the next call makes escolhe return nullopt.
    dialogs().answerModal([](QDialog *d) {
        auto *p = qobject_cast<TFPesquisaBase *>(d);
        EXPECT_TRUE(p && p->QyPesquisa.locate(QStringLiteral("idordem"), 10));
        return int(QDialog::Accepted);
    });
    const std::optional<QVariantMap> ordem = pesquisaOrdensServico().escolhe(nullptr);
    ASSERT_TRUE(ordem.has_value());
    EXPECT_EQ(ordem->value(QStringLiteral("idordem")).toInt(), 10);
    EXPECT_EQ(ordem->value(QStringLiteral("nomeoperacao")).toString(), QStringLiteral("DERRIÇA NO PANO"));
    EXPECT_EQ(ordem->value(QStringLiteral("nomegleba")).toString(), QStringLiteral("GLEBA ALTA"));
    EXPECT_EQ(ordem->value(QStringLiteral("idoperacao")).toInt(), 1);
    EXPECT_EQ(ordem->value(QStringLiteral("idgleba")).toInt(), 2);

    dialogs().answerModal([](QDialog *) { return int(QDialog::Rejected); });
    EXPECT_FALSE(pesquisaOrdensServico().escolhe(nullptr).has_value());
}

} // namespace
