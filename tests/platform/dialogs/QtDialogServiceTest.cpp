// The production side of the dialog seam, with the real Qt message box
// (offscreen): default button, icon, "\r" as a line break, and what closing
// the box by its close box returns. A timer inspects and closes each box, so
// no test waits on it.

#include "platform/dialogs/QtDialogService.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/QtPrinterService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace dlg = drav::dlg;

namespace {

// What the box looked like when it was up.
struct Visto {
    bool apareceu = false;
    QString titulo, texto;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QMessageBox::StandardButton padrao = QMessageBox::NoButton;
};

class QtDialogServiceTest : public ::testing::Test {
protected:
    void SetUp() override { anterior = dlg::install(std::make_unique<dlg::QtDialogService>()); }
    void TearDown() override { dlg::install(std::move(anterior)); }

    // Inspects the next message box once it is shown, then closes it by its
    // close box (or gives up after two seconds, failing the test).
    void fechaAProxima(Visto &visto) {
        auto *relogio = new QTimer(qApp);
        auto tentativas = std::make_shared<int>(0);
        QObject::connect(relogio, &QTimer::timeout, relogio, [relogio, tentativas, &visto] {
            auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!caixa) {
                if (++*tentativas > 200) {
                    relogio->deleteLater();
                    ADD_FAILURE() << "no message box appeared";
                }
                return;
            }
            visto = {true, caixa->windowTitle(), caixa->text(), caixa->icon(),
                     caixa->standardButton(caixa->defaultButton())};
            relogio->stop();
            relogio->deleteLater();
            caixa->close();
        });
        relogio->start(10);
    }

    std::unique_ptr<dlg::DialogService> anterior;
};

TEST_F(QtDialogServiceTest, TheRealBoxShowsWhatWasAskedAndClosingGivesTheNegativeAnswer) {
    struct Caso {
        const char *nome;
        dlg::Message pedido;
        QString texto;
        QMessageBox::Icon icone;
        QMessageBox::StandardButton padrao;
        int resposta;
    };
    const std::vector<Caso> casos = {
        {"exclusão, Não por padrão",
         {"Aviso", "Confirma a Exclusão do Registro !!", dlg::Icon::Question, dlg::Yes | dlg::No, dlg::No},
         "Confirma a Exclusão do Registro !!",
         QMessageBox::Question,
         QMessageBox::No,
         dlg::No},
        {"sair, Sim por padrão",
         {"Aviso", "Deseja sair do sistema ?", dlg::Icon::Question, dlg::Yes | dlg::No, dlg::Yes},
         "Deseja sair do sistema ?",
         QMessageBox::Question,
         QMessageBox::Yes,
         dlg::No},
        {"aviso em duas linhas",
         {"Aviso", "Primeira linha\rSegunda linha", dlg::Icon::Warning, dlg::Ok, dlg::NoButton},
         "Primeira linha\nSegunda linha",
         QMessageBox::Warning,
         QMessageBox::Ok,
         dlg::Ok},
        {"erro com Cancelar",
         {"Aviso", "Falha", dlg::Icon::Critical, dlg::Ok | dlg::Cancel, dlg::Ok},
         "Falha",
         QMessageBox::Critical,
         QMessageBox::Ok,
         dlg::Cancel},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Visto visto;
        fechaAProxima(visto);
        const int resposta = dlg::service().message(c.pedido);
        ASSERT_TRUE(visto.apareceu);
        EXPECT_EQ(visto.titulo, "Aviso");
        EXPECT_EQ(visto.texto, c.texto);
        EXPECT_EQ(visto.icone, c.icone);
        EXPECT_EQ(visto.padrao, c.padrao);
        EXPECT_EQ(resposta, c.resposta);
    }
}

TEST_F(QtDialogServiceTest, AQuestionClosedByItsCloseBoxIsANo) {
    Visto visto;
    fechaAProxima(visto);
    EXPECT_FALSE(dlg::pergunta("Salvar as alterações ?", true));
    EXPECT_EQ(visto.padrao, QMessageBox::Yes);
    EXPECT_EQ(visto.icone, QMessageBox::Question);
}

// The production printer service on a machine without a default printer
// (the test machines): no job, which the caller reports.
TEST(QtPrinterService, AMachineWithoutADefaultPrinterGivesNoJob) {
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer: nothing is sent to it";
    drav::prn::QtPrinterService impressoras;
    EXPECT_EQ(impressoras.defaultPrinter(QStringLiteral("Gráfico")), nullptr);
}

} // namespace
