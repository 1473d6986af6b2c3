// The collector dialog end to end: the driver library talking over a
// pseudo-terminal to the simulated terminal, the storing into the test's
// databases, every message through the scripted dialogs.

#include "ColetaFixture.h"
#include "DataModuleTest.h"
#include "ScriptedDialogs.h"
#include "TerminalSimulator.h"

#include "app/CatalogoTelas.h"
#include "collection/TfmMinidravTolvera.h"
#include "platform/widgets/DateEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTime>
#include <QTimer>

#include <csignal>

#include <sys/resource.h>

using namespace drav;
using namespace drav::test;
using collector::Record;

namespace {

// The simulated terminal's stored readings: groups of a '3' record, an 'F' record and a '4'
// record, plus one lone 'F'. The collect test expects three rows in StGrid from the groups (order
// 12 with 5 for JOSE, an order-0 group, order 44), two productions, one tbatestado row, and one
// punch of ANA for company 7 from the lone record. The period test picks out the 7 and 8 May
// records.
const std::vector<Record> kDiaDeCampo{
    {"20240506060000", '3', "00012"}, {"20240506060510", 'F', "A1B2C"}, {"20240506060512", '4', "00005"},
    {"20240506061000", 'F', "7A7A7"}, // punch of company 7
    {"20240507062000", '3', "00000"}, {"20240507062010", 'F', "A1B2C"}, {"20240507062011", '4', "00405"},
    {"20240508063000", '3', "00044"}, {"20240508063010", 'F', "C0FFE"}, {"20240508063012", '4', "00017"},
};

// The tests get this message by putting the simulator in silent mode with setSilent(true).
const QString kSemResposta =
    QStringLiteral("O Mini-Dravolta não está respondendo. Verifique a Conexão Física");
const QString kSucesso = QStringLiteral("Coleta Realizada com Sucesso !!!");

// Each test gets farm data seeded into the program's database, with company 1 and harvest 2024
// selected. It also gets a fresh time-attendance database, a copy of the driver library and a
// simulator running on a pseudo-terminal.
class TfmMinidravTolveraTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        // If the base setup skipped the test, nothing is built here. TearDown copes with the null
        // members this leaves.
        if (IsSkipped())
            return;
        semeiaFazenda(conn());
        dm->EmpresaAtual = 1;
        dm->SafraAtual = 2024;
        // The time-attendance database; abre() points the dialog at it by name through
        // BancoDravolta.
        ponto = std::make_unique<TimeAttendanceTestDatabase>(data::TimeAttendanceDatabase::Collector);
        const db::ConnectParams servidor = serverParams();
        dm->ArquivoConfig = std::make_unique<drav::IniFile>(pasta.filePath(QStringLiteral("BdMysql.ini")));
        drav::IniFile &ini = *dm->ArquivoConfig;
        // The DRAVOLTA section holds the server of the time-attendance database, which here is the
        // test server itself.
        ini.writeString(QStringLiteral("DRAVOLTA"), QStringLiteral("Host"), servidor.host);
        ini.writeString(QStringLiteral("DRAVOLTA"), QStringLiteral("User"), servidor.user);
        ini.writeString(QStringLiteral("DRAVOLTA"), QStringLiteral("Password"), servidor.password);
        ini.writeString(QStringLiteral("DRAVOLTA"), QStringLiteral("Port"), QString::number(servidor.port));

        // The library is copied under the name the driver expects, into the same folder where
        // escreveConfig writes minidrav.cfg. The ASSERT ends the test if the copy fails.
        biblioteca = pasta.filePath(collector::CollectorDriver::libraryFileName());
        ASSERT_TRUE(QFile::copy(QStringLiteral(MINIDRAV_LIBRARY), biblioteca));
        simulador = std::make_unique<terminalsim::TerminalSimulator>(kDiaDeCampo);
        const std::string dispositivo = simulador->openPseudoTerminal();
        // COM10 leads to the simulator's pseudo-terminal. COM4 leads to a path with no file behind
        // it, which produces the "cannot open port" message in the first test.
        escreveConfig("COM10=" + dispositivo + "\nCOM4=" + pasta.filePath("sem-porta").toStdString() +
                      "\nTimeout=200\nRetries=1\n");
        simulador->start();
    }
    void TearDown() override {
        // The dialog is destroyed first, while the simulator and the database it was pointed at
        // still exist. The simulator is null when SetUp returned early.
        tela.reset();
        if (simulador)
            simulador->stop();
        simulador.reset();
        ponto.reset();
        DataModuleTest::TearDown();
    }

    // Replaces the driver's settings file in the test folder with the given text.
    void escreveConfig(const std::string &texto) {
        QFile f(pasta.filePath(QStringLiteral("minidrav.cfg")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.c_str());
    }

    // Builds a fresh dialog on the data module with the copied library, points it at this test's
    // time-attendance database, shows it and selects the simulator's port. A second call replaces
    // the earlier dialog.
    TfmMinidravTolvera &abre() {
        tela = std::make_unique<TfmMinidravTolvera>(*dm, nullptr, biblioteca);
        tela->BancoDravolta = ponto->name();
        tela->show();
        escolhePorta(QStringLiteral("COM10"));
        return *tela;
    }
    void escolhePorta(const QString &nome) {
        const int i = tela->ComboBox1->findText(nome);
        // ASSERT_GE can only be used in a function returning void. A port name missing from the
        // combo ends the test here. Selecting a port also stores its position in the settings
        // file, as ThePortIsStoredAsItsPositionInTheList checks.
        ASSERT_GE(i, 0) << nome.toStdString();
        tela->ComboBox1->setCurrentIndex(i);
    }
    void clica(QPushButton *botao) { QTest::mouseClick(botao, Qt::LeftButton); }
    // Reads every column of row r. A cell with no item reads as an empty string, so whole rows can
    // be compared against fixed lists.
    QStringList linha(QTableWidget *g, int r) {
        QStringList celulas;
        for (int c = 0; c < g->columnCount(); ++c)
            celulas << (g->item(r, c) ? g->item(r, c)->text() : QString());
        return celulas;
    }
    // Runs a count on the time-attendance database and returns the first column of the first row.
    qint64 contaPonto(const QString &sql) { return ponto->connection().query(sql).integer(0, 0); }

    std::unique_ptr<TimeAttendanceTestDatabase> ponto;
    std::unique_ptr<terminalsim::TerminalSimulator> simulador;
    std::unique_ptr<TfmMinidravTolvera> tela;
    QString biblioteca;
};

} // namespace

// Each case sets the simulator's silence, the port and the button to click, then expects an
// Information dialog titled "Aviso" with the case's text. Button1 tests the communication and
// Button3 sends the date and time. With COM4, both Button1 and Button2 fail to open the port.
TEST_F(TfmMinidravTolveraTest, TestAndClockShowTheirMessagesForEachStatus) {
    struct Caso {
        const char *porta;
        bool mudo;
        // A pointer to a member, so one loop can click a different button of the same dialog in
        // each case.
        QPushButton *TfmMinidravTolvera::*botao;
        QString mensagem;
    };
    const QString semPorta =
        QStringLiteral("Não foi possível abrir a porta de comunicação. Veja se o relógio está "
                       "conectado na porta serial selecionada");
    const std::vector<Caso> casos{
        {"COM10", false, &TfmMinidravTolvera::Button1,
         QStringLiteral("Teste de comunicação com sucesso! O relógio está respondendo")},
        {"COM10", false, &TfmMinidravTolvera::Button3,
         QStringLiteral("Envio de data/hora realizado com sucesso!")},
        {"COM10", true, &TfmMinidravTolvera::Button1, kSemResposta},
        {"COM10", true, &TfmMinidravTolvera::Button3, kSemResposta},
        {"COM4", false, &TfmMinidravTolvera::Button1, semPorta},
        {"COM4", false, &TfmMinidravTolvera::Button2, semPorta},
    };
    abre();
    for (const Caso &c : casos) {
        simulador->setSilent(c.mudo);
        escolhePorta(QString::fromLatin1(c.porta));
        // The Ok is queued before the click because the message box is shown from within the
        // click.
        dialogs().answer(dlg::Ok);
        clica(tela.get()->*c.botao);
        ASSERT_FALSE(dialogs().shown().empty());
        EXPECT_EQ(dialogs().last().message.text, c.mensagem) << c.porta;
        EXPECT_EQ(dialogs().last().message.title, QStringLiteral("Aviso"));
        EXPECT_EQ(dialogs().last().message.icon, dlg::Icon::Information);
    }
}

TEST_F(TfmMinidravTolveraTest, EraseAsksFirstAndOnlyOkErases) {
    abre();
    QString aviso;
    // The first confirmation is rejected while its label is captured. The label reads 27 spaces
    // then ATENÇÃO, the text from before the timer moves it. The simulator's records must all
    // remain.
    dialogs().answerModal([&](QDialog *d) {
        auto *atencao = qobject_cast<TFAtencao *>(d);
        aviso = atencao ? atencao->LbAtencao->text() : QString();
        return int(QDialog::Rejected);
    });
    clica(tela->Button4);
    EXPECT_EQ(aviso, QString(27, u' ') + QStringLiteral("ATENÇÃO"));
    EXPECT_EQ(simulador->records().size(), kDiaDeCampo.size());

    // This time the confirmation is accepted and the success message gets its Ok. Afterwards the
    // simulator holds no records.
    dialogs().answerModal([](QDialog *) { return int(QDialog::Accepted); });
    dialogs().answer(dlg::Ok);
    clica(tela->Button4);
    EXPECT_EQ(dialogs().last().message.text, QStringLiteral("Dados do Minidravo Apagados com sucesso!"));
    EXPECT_TRUE(simulador->records().empty());
}

TEST(TFAtencao, WarningScrollsOneCharacterPerTick) {
    TFAtencao atencao;
    // The label holds 27 spaces and 7 letters, 34 characters in all. Each tick moves the first
    // character to the end, so the first tick gives 26 spaces then "ATENÇÃO ". The 33 further
    // ticks, 34 in all, bring back the starting text.
    EXPECT_EQ(atencao.Timer1.interval(), 185);
    EXPECT_EQ(atencao.windowTitle(), QStringLiteral("DravTolvera"));
    atencao.Timer1Timer();
    EXPECT_EQ(atencao.LbAtencao->text(), QString(26, u' ') + QStringLiteral("ATENÇÃO "));
    for (int i = 0; i < 33; ++i)
        atencao.Timer1Timer();
    EXPECT_EQ(atencao.LbAtencao->text(), QString(27, u' ') + QStringLiteral("ATENÇÃO"));
}

TEST_F(TfmMinidravTolveraTest, CollectStoresEverythingShowsTheGridsAndKeepsACopy) {
    abre();
    dialogs().answer(dlg::Ok);
    // A single collection with the default type and no period.
    clica(tela->Button2);

    EXPECT_EQ(dialogs().messages(), QStringList{kSucesso});
    ASSERT_EQ(tela->StGrid->rowCount(), 3);
    // Order 12 of JOSE with quantity 5, dated 06/05/2024 at 06:05:12, the time of that group's '4'
    // record.
    EXPECT_EQ(linha(tela->StGrid, 0), QStringList({"12", "10", "JOSE", "5", "06/05/2024", "06:05:12"}));
    // The order-0 group shows two dates instead of a quantity and a date. It accounts for the one
    // tbatestado row counted below.
    EXPECT_EQ(linha(tela->StGrid, 1),
              QStringList({"0", "10", "JOSE", "04/05/2024", "07/05/2024", "06:20:11"}));
    ASSERT_EQ(tela->StringPonto->rowCount(), 1);
    // The lone 'F' lands in the punch grid with ANA, as a capt row of company '007' and as one
    // captobs row.
    EXPECT_EQ(linha(tela->StringPonto, 0), QStringList({"06/05/2024", "06:10:00", "7A7A7", "ANA"}));
    EXPECT_EQ(conta("select count(*) from tbproducao where idsafra = 2024 and status = 'A'"), 2);
    EXPECT_EQ(conta("select count(*) from tbatestado"), 1);
    EXPECT_EQ(contaPonto("select count(*) from capt where empresa = '007'"), 1);
    EXPECT_EQ(contaPonto("select count(*) from captobs"), 1);
    // One copy named "COLETA ..." lands in the Backup folder per collection, so exactly one is
    // expected here.
    const QStringList copias =
        QDir(pasta.filePath(QStringLiteral("Backup"))).entryList({QStringLiteral("COLETA *")}, QDir::Files);
    EXPECT_EQ(copias.size(), 1);
    EXPECT_TRUE(tela->Button2->isEnabled());
}

TEST_F(TfmMinidravTolveraTest, CollectionTypeAndPeriodChooseWhatIsStored) {
    abre();
    // Button 2 of RGTipo switches to page 1 and stores only punches: no production row, one capt
    // row.
    QTest::mouseClick(tela->RGTipo->button(2), Qt::LeftButton);
    EXPECT_EQ(tela->PageControl1->currentIndex(), 1);
    dialogs().answer(dlg::Ok);
    clica(tela->Button2);
    EXPECT_EQ(conta("select count(*) from tbproducao"), 0);
    EXPECT_EQ(contaPonto("select count(*) from capt"), 1);

    QTest::mouseClick(tela->RGTipo->button(1), Qt::LeftButton);
    EXPECT_EQ(tela->PageControl1->currentIndex(), 0);
    EXPECT_FALSE(tela->GBPeriodo->isEnabled());
    // The click is placed near the left edge at mid height so that it reaches the check box.
    // GBPeriodo stays disabled until CBoxPeriodo is checked.
    QTest::mouseClick(tela->CBoxPeriodo, Qt::LeftButton, {}, QPoint(6, tela->CBoxPeriodo->height() / 2));
    EXPECT_TRUE(tela->GBPeriodo->isEnabled());
    // With the period of 7 to 8 May, only the last two groups are stored: the order-0 group of 7
    // May as the attestation, and order 44 of 8 May as the one production. capt keeps the single
    // punch from the first collection.
    tela->JvDtPInicial->setDate(QDate(2024, 5, 7));
    tela->JvDtPFinal->setDate(QDate(2024, 5, 8));
    dialogs().answer(dlg::Ok);
    clica(tela->Button2);
    EXPECT_EQ(dialogs().last().message.text, kSucesso);
    EXPECT_EQ(conta("select count(*) from tbproducao"), 1);
    EXPECT_EQ(conta("select count(*) from tbproducao where data = '2024-05-08' and idordem = 44"), 1);
    EXPECT_EQ(conta("select count(*) from tbatestado"), 1);
    EXPECT_EQ(contaPonto("select count(*) from capt"), 1);
    EXPECT_EQ(tela->StGrid->rowCount(), 2);
}

TEST_F(TfmMinidravTolveraTest, NoTerminalStoresNothing) {
    abre();
    // A silent terminal gives only kSemResposta. Nothing is stored and the Backup folder is never
    // created.
    simulador->setSilent(true);
    dialogs().answer(dlg::Ok);
    clica(tela->Button2);
    EXPECT_EQ(dialogs().messages(), QStringList{kSemResposta});
    EXPECT_EQ(conta("select count(*) from tbproducao"), 0);
    EXPECT_FALSE(QDir(pasta.filePath(QStringLiteral("Backup"))).exists());
}

// Status 3: this computer could not write the data file. Never a success, and
// the file of the collection before is not stored again.
TEST_F(TfmMinidravTolveraTest, DataFileThatCannotBeWrittenIsNoSuccess) {
    // The first collection stores the two productions and writes its data file. The rows are then
    // deleted, so any re-storing of that file would show up in the count.
    abre();
    dialogs().answer(dlg::Ok);
    clica(tela->Button2);
    ASSERT_EQ(conta("select count(*) from tbproducao"), 2);
    conn().execute(QStringLiteral("delete from tbproducao"));
    // The file size limit drops to 64 bytes for this process. SIGXFSZ, whose default action ends
    // the process, is ignored meanwhile, so the oversized write fails with an error instead. Both
    // the limit and the handler are restored right after the click, before any assertion can end
    // the test.
    rlimit antes{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
    const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit pequeno = antes;
    pequeno.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &pequeno), 0);
    dialogs().answer(dlg::Ok);
    clica(tela->Button2);
    ::setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, sinal);

    // Two messages: the first collection's success and this collection's write failure.
    ASSERT_EQ(dialogs().messages().size(), 2);
    EXPECT_TRUE(
        dialogs().last().message.text.startsWith(QStringLiteral("Não foi possível gravar neste computador")));
    EXPECT_EQ(conta("select count(*) from tbproducao"), 0);
    EXPECT_EQ(tela->StGrid->rowCount(), 0);
}

TEST_F(TfmMinidravTolveraTest, DatabaseErrorShowsItsMessageAndNoSuccess) {
    // Foreign key checks are turned off so that order 44 can be deleted. The third reading group
    // then names an order that does not exist.
    conn().execute(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"));
    conn().execute(QStringLiteral("delete from tbordem where idordem = 44"));
    abre();
    dialogs().answer(dlg::Ok);
    clica(tela->Button2);
    // A single Warning appears and nothing is stored in either database. Productions, attestation
    // and punch notes go in together or not at all, and the connection is left outside any
    // transaction.
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_NE(dialogs().last().message.text, kSucesso);
    EXPECT_EQ(dialogs().last().message.icon, dlg::Icon::Warning);
    EXPECT_EQ(conta("select count(*) from tbproducao"), 0);
    EXPECT_EQ(conta("select count(*) from tbatestado"), 0);
    EXPECT_EQ(contaPonto("select count(*) from captobs"), 0);
    EXPECT_FALSE(serverInTransaction(dm->ConexaoBD));
}

// The server drops the program's connection after the first chunk of
// productions went in: the collection is undone whole, the user reads why,
// and the window is usable again.
TEST_F(TfmMinidravTolveraTest, KilledConnectionWhileStoringLeavesNothingAndSaysSo) {
    // One order record followed by 1200 'F'/'4' pairs. The times start at 06:01:00 and step by two
    // seconds, so the last is 06:40:58 on the same day.
    constexpr int kLeituras = 1200; // more than one chunk of rows
    std::vector<Record> registros{{"20240506060000", '3', "00012"}};
    for (int i = 0; i < kLeituras; ++i) {
        const std::string quando =
            "20240506" + QTime(6, 1).addSecs(2 * i).toString(QStringLiteral("hhmmss")).toStdString();
        registros.push_back({quando, 'F', "A1B2C"});
        registros.push_back({quando, '4', "00005"});
    }
    simulador->setRecords(registros);
    abre();
    // The program's session id on the server, killed later from the test's own connection.
    const qint64 sessao = dm->ConexaoBD.query(QStringLiteral("select connection_id()")).integer(0, 0);
    // The writing stage counts the entries ("N de 1200"); past the first
    // chunk of 1000 rows, the kill.
    const auto depoisDoPrimeiroLote = [&] {
        // Splits the "N de 1200" label text. This becomes true once N passes 1000.
        const QStringList partes = tela->LbProgresso->text().split(QStringLiteral(" de "));
        return partes.size() == 2 && partes[1].toInt() == kLeituras && partes[0].toInt() > 1000;
    };
    bool matou = false;
    QTimer vigia;
    // The timer fires on every pass of the event loop, which the collection keeps turning. It
    // kills the session only once. Before the kill it checks from the other connection that no
    // production is visible yet.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (matou || !depoisDoPrimeiroLote())
            return;
        EXPECT_EQ(conta("select count(*) from tbproducao"), 0) << "nothing visible before the commit";
        conn().execute(QStringLiteral("KILL %1").arg(sessao));
        matou = true;
    });
    vigia.start(0);
    dialogs().answer(dlg::Ok);
    clica(tela->Button2);
    vigia.stop();

    // If matou is false, the collection finished before passing the first chunk and the remaining
    // checks prove nothing.
    ASSERT_TRUE(matou);
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_NE(dialogs().last().message.text, kSucesso);
    EXPECT_TRUE(dialogs().last().message.text.contains(QStringLiteral("Nada do que estava em andamento")))
        << dialogs().last().message.text.toStdString();
    EXPECT_EQ(dialogs().last().message.icon, dlg::Icon::Warning);
    EXPECT_EQ(conta("select count(*) from tbproducao"), 0);
    EXPECT_EQ(conta("select count(*) from tbatestado"), 0);
    EXPECT_EQ(contaPonto("select count(*) from capt"), 0);
    EXPECT_EQ(tela->StGrid->rowCount(), 0);
    EXPECT_FALSE(tela->coletando());
    // Every button, BitBtn1 included, is enabled again after the failure.
    for (QPushButton *b : {tela->Button1, tela->Button2, tela->Button3, tela->Button4, tela->BitBtn1})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    // The program's connection is made again for the next collection.
    EXPECT_EQ(dm->ConexaoBD.query(QStringLiteral("select count(*) from tbproducao")).integer(0, 0), 0);
    EXPECT_FALSE(serverInTransaction(dm->ConexaoBD));
}

// Before, the window let "Coletar Dados" and "Fechar" through while it was
// collecting: the collection ran nested, or the dialog went from under it.
TEST_F(TfmMinidravTolveraTest, ButtonsAreOffAndClosingWaitsWhileCollecting) {
    abre();
    bool conferiu = false;
    // The single shot runs on the first event loop pass after the click. If the collection is not
    // under way then, conferiu stays false and the test fails. The callback checks that every
    // button is disabled and tries to close the window twice, through close() and through Escape.
    // The window must still be visible afterwards, with the collection fully stored.
    QTimer::singleShot(0, tela.get(), [&] {
        if (!tela->coletando())
            return;
        conferiu = true;
        for (QPushButton *b : {tela->Button1, tela->Button2, tela->Button3, tela->Button4, tela->BitBtn1})
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        tela->close();
        QTest::keyClick(tela.get(), Qt::Key_Escape);
    });
    dialogs().answer(dlg::Ok);
    clica(tela->Button2);
    EXPECT_TRUE(conferiu);
    EXPECT_TRUE(tela->isVisible());
    EXPECT_EQ(dialogs().messages(), QStringList{kSucesso});
    EXPECT_EQ(conta("select count(*) from tbproducao"), 2);
    EXPECT_TRUE(tela->BitBtn1->isEnabled());
}

TEST_F(TfmMinidravTolveraTest, ThePortIsStoredAsItsPositionInTheList) {
    abre();
    const int posicao = tela->ComboBox1->findText(QStringLiteral("COM4"));
    escolhePorta(QStringLiteral("COM4"));
    // The value is read from a new IniFile on the same path, so what gets checked is what was
    // written to the file.
    EXPECT_EQ(drav::IniFile(dm->ArquivoConfig->path())
                  .readInteger(QStringLiteral("MINIDRAVO"), QStringLiteral("COM")),
              posicao);
    tela.reset();
    // A dialog built after the old one is gone selects COM4 again from the stored position.
    tela = std::make_unique<TfmMinidravTolvera>(*dm, nullptr, biblioteca);
    EXPECT_EQ(tela->ComboBox1->currentText(), QStringLiteral("COM4"));
}

TEST_F(TfmMinidravTolveraTest, TheMainWindowsCatalogueOpensTheDialog) {
    // The catalogue is one instance shared by the process. It is emptied before registering and
    // again at the end, so no registration carries over between tests.
    CatalogoTelas::instancia().limpa();
    registraTelasDoSistema();
    const CatalogoTelas::Tela *registrada =
        CatalogoTelas::instancia().tela(QStringLiteral("TfmMinidravTolvera"));
    ASSERT_NE(registrada, nullptr);
    dm->ArquivoConfig.reset(); // before the data module read its settings
    EXPECT_TRUE(registrada->cria(nullptr)->inherits("TfmMinidravTolvera"));
    CatalogoTelas::instancia().limpa();
}

TEST_F(TfmMinidravTolveraTest, TimeAttendanceDatabaseOutOfReachKeepsTheProductionsAndSaysWhy) {
    abre();
    // The dialog is pointed at a database name that does not exist on the server. The productions
    // and the attestation are still stored and shown, the punch grid stays empty, and the single
    // warning names the database.
    tela->BancoDravolta = ponto->name() + QStringLiteral("_fora");
    dialogs().answer(dlg::Ok);
    clica(tela->Button2);

    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(dialogs().last().message.text.contains(tela->BancoDravolta))
        << dialogs().last().message.text.toStdString();
    EXPECT_EQ(dialogs().last().message.icon, dlg::Icon::Warning);
    EXPECT_EQ(conta("select count(*) from tbproducao"), 2);
    EXPECT_EQ(conta("select count(*) from tbatestado"), 1);
    EXPECT_EQ(tela->StGrid->rowCount(), 3);
    EXPECT_EQ(tela->StringPonto->rowCount(), 0);
}
