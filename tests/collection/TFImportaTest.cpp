// The import dialog end to end: a file chosen through the scripted file
// dialog, the storing into the test's databases, every message scripted.

#include "ColetaFixture.h"
#include "DataModuleTest.h"
#include "ScriptedDialogs.h"

#include "collection/TFImporta.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace drav;
using namespace drav::test;

namespace {

// These fixed-width lines are written straight into the files: a space, the date as yyyyMMdd, the
// time, seven spaces, the five-character button, then order and quantity as eleven digits, each
// after a space. kSemOrdem names order 99, which the expected error reports as missing.
const QString kJose = QStringLiteral(" 2024050606:05:12       A1B2C 00000000012 00000000005");
const QString kMaria = QStringLiteral(" 2024050607:00:00       C0FFE 00000000044 00000000003");
const QString kSemOrdem = QStringLiteral(" 2024050607:00:00       C0FFE 00000000099 00000000003");
// A certificate line: a space, date and time as yyyyMMddhhmm, six spaces, the certificate date as
// ddMMyyyy, then the button.
const QString kAtestadoJose = QStringLiteral(" 202405060730      03052024A1B2C");

// Drives a visible TFImporta on the seeded farm database as company 1, harvest 2024. Its remark
// database name points at the test's own time-attendance database.
class TFImportaTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        semeiaFazenda(conn());
        dm->EmpresaAtual = 1;
        dm->SafraAtual = 2024;
        dravolta = std::make_unique<TimeAttendanceTestDatabase>(data::TimeAttendanceDatabase::Import);
        tela = std::make_unique<TFImporta>(*dm);
        tela->BancoDravolta = dravolta->name();
        tela->show();
    }
    void TearDown() override {
        // The dialog is destroyed before the databases it uses.
        tela.reset();
        dravolta.reset();
        DataModuleTest::TearDown();
    }
    // Writes the lines as Latin-1, each ended by CRLF, into a new numbered file (coleta1.txt,
    // coleta2.txt, …), so that files within one test never overwrite each other.
    QString arquivo(const QStringList &linhas) {
        const QString caminho = pasta.filePath(QStringLiteral("coleta%1.txt").arg(++arquivos_));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        return caminho;
    }
    // Scripts the file dialog's answer, clicks the browse button, and checks that the path landed
    // in edCaminho.
    void escolhe(const QString &caminho) {
        dialogs().answerFile(caminho);
        QTest::mouseClick(tela->BitBtn3, Qt::LeftButton);
        EXPECT_EQ(tela->edCaminho->text(), caminho);
    }
    // Scripts a single Ok for the closing message and clicks the import button. It then checks
    // that this was the only answer consumed and that the message was titled "Aviso", and returns
    // the message text.
    QString importa(QPushButton *botao) {
        dialogs().answer(dlg::Ok);
        QTest::mouseClick(botao, Qt::LeftButton);
        EXPECT_EQ(dialogs().pending(), 0u);
        EXPECT_EQ(dialogs().last().message.title, QStringLiteral("Aviso"));
        return dialogs().last().message.text;
    }

    std::unique_ptr<TimeAttendanceTestDatabase> dravolta;
    std::unique_ptr<TFImporta> tela;
    int arquivos_ = 0;
};

} // namespace

TEST_F(TFImportaTest, NoFileChosenAsksForItAndOpensTheFileDialog) {
    // The Ok answers the "inform the path" warning, and the empty file answer cancels the file
    // dialog that follows it.
    dialogs().answer(dlg::Ok).answerFile(QString());
    QTest::mouseClick(tela->Button3, Qt::LeftButton);
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[0].message.text, QStringLiteral("Favor informar o caminho do aquivo texto!"));
    EXPECT_EQ(dialogs().shown()[1].kind, Shown::File);
    EXPECT_EQ(conta("select count(*) from tbproducao"), 0);
}

TEST_F(TFImportaTest, ProductivityFileListsEachLineAndConcludesWithTheSummary) {
    escolhe(
        arquivo({kJose, QStringLiteral(" 2024050606:05:12       ZZZZZ 00000000012 00000000005"), kMaria}));
    const QString mensagem = importa(tela->Button3);

    EXPECT_EQ(mensagem,
              QStringLiteral("Processo concluído!\r3 linha(s) lida(s), 2 gravada(s), 0 já gravada(s), "
                             "1 button(s) não cadastrado(s)."));
    // Each unknown button adds an empty line after its entry in the memo, between JOSE and MARIA
    // here.
    EXPECT_EQ(tela->Memo1->toPlainText(), QStringLiteral("JOSE\nButton : ZZZZZ não cadastrado\n\nMARIA"));
    EXPECT_EQ(conta("select count(*) from tbproducao where idsafra = 2024 and idempresa = 1"), 2);
    EXPECT_EQ(tela->Gauge1->value(), tela->Gauge1->maximum());

    // The path stays: the same file again stores nothing new.
    EXPECT_TRUE(importa(tela->Button3).contains(QStringLiteral("0 gravada(s), 2 já gravada(s)")));
    EXPECT_EQ(conta("select count(*) from tbproducao"), 2);
}

// Before, the rows before the bad line were committed and "Processo
// concluído!" came before the error.
TEST_F(TFImportaTest, ProductivityErrorShowsOnlyTheErrorAndStoresNothing) {
    escolhe(arquivo({kJose, kSemOrdem}));
    const QString mensagem = importa(tela->Button3);

    // Only the error is shown, with no conclusion message before it.
    EXPECT_EQ(dialogs().messages(),
              QStringList({QStringLiteral(
                  "Linha 2 do arquivo: a ordem de serviço 99 não existe. Nada foi gravado.")}));
    EXPECT_FALSE(mensagem.contains(QStringLiteral("Processo concluído!")));
    EXPECT_EQ(conta("select count(*) from tbproducao"), 0);
    EXPECT_FALSE(serverInTransaction(dm->ConexaoBD));
}

// The remark database is on the main server in force: the test server is
// not on the default port.
TEST_F(TFImportaTest, CertificatesGoToTheMainServerPortWithTheirRemark) {
    // The port must differ from 3306 for this test to show that the remark connection took the
    // main server's port and not a default one.
    ASSERT_NE(dm->ConexaoBD.params().port, 3306);
    escolhe(arquivo({kAtestadoJose, QStringLiteral(" 202405060730      31022024A1B2C")}));
    const QString mensagem = importa(tela->Button2);

    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Processo concluído!"))) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(QStringLiteral("1 linha(s) inválida(s): 2"))) << mensagem.toStdString();
    EXPECT_EQ(tela->Memo1->toPlainText(),
              QStringLiteral("JOSE\nLinha inválida :  202405060730      31022024A1B2C"));
    EXPECT_EQ(conta("select count(*) from tbatestado"), 1);
    EXPECT_EQ(dravolta->connection().query(QStringLiteral("select count(*) from captobs")).integer(0, 0), 1);
}

TEST_F(TFImportaTest, MissingFileStopsWithItsMessage) {
    escolhe(pasta.filePath(QStringLiteral("nao-existe.txt")));
    const QString mensagem = importa(tela->Button2);
    EXPECT_TRUE(mensagem.contains(QStringLiteral("nao-existe.txt"))) << mensagem.toStdString();
    EXPECT_EQ(conta("select count(*) from tbatestado"), 0);
}

// The file dialog may hand back a folder: it is no text file to import.
TEST_F(TFImportaTest, AFolderChosenAsTheFileIsRefusedAndThePathBeforeStays) {
    const QString antes = arquivo({kJose});
    escolhe(antes);
    // The file dialog returns the folder, and the Ok answers the critical warning that follows.
    dialogs().answerFile(pasta.path()).answer(dlg::Ok);
    QTest::mouseClick(tela->BitBtn3, Qt::LeftButton);

    EXPECT_EQ(dialogs().pending(), 0u);
    ASSERT_EQ(dialogs().messages(),
              QStringList{QStringLiteral("Problemas ao verificar caminho do arquivo txt")});
    EXPECT_EQ(dialogs().last().message.title, QStringLiteral("Aviso"));
    EXPECT_EQ(dialogs().last().message.icon, dlg::Icon::Critical);
    EXPECT_EQ(dialogs().last().message.buttons, int(dlg::Ok));
    EXPECT_EQ(tela->edCaminho->text(), antes);
    EXPECT_TRUE(importa(tela->Button3).startsWith(QStringLiteral("Processo concluído!")));
    EXPECT_EQ(conta("select count(*) from tbproducao"), 1);
}

TEST_F(TFImportaTest, ClosingWaitsForTheImportToEnd) {
    escolhe(arquivo({kJose, kMaria}));
    // The zero-delay timer fires at the first event-loop pass during the import, so reject arrives
    // while it runs. The dialog stays visible and both rows are stored.
    QTimer::singleShot(0, tela.get(), [this] { tela->reject(); });
    importa(tela->Button3);
    EXPECT_TRUE(tela->isVisible());
    EXPECT_EQ(conta("select count(*) from tbproducao"), 2);
}
