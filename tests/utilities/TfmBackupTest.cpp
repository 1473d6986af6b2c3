// The backup dialog on the private server: what it proposes, what it runs,
// and what it says when the server, the folder or the tool fails.

#include "utilities/TfmBackup.h"

#include "data/TdmDados.h"
#include "platform/ini/IniFile.h"

#include "BackupFixture.h"
#include "DataModuleTest.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

using namespace drav;
using namespace drav::test;

namespace {

// Fixture for the backup dialog. Each test starts with the seeded users and an ini file that
// points at the test's own database on the test server. So anything the dialog proposes or dumps
// can be checked against `database->name()` and `serverParams()`.
class TfmBackupTest : public DataModuleTest {
protected:
    // When the base class skips the test because no server is available, the early return keeps
    // `criaUsuarios` and `configura` from touching a connection that does not exist.
    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        criaUsuarios(conn());
        configura(serverParams().host);
    }
    // The settings in force: the test's database on the test server, at `host`.
    void configura(const QString &host, const QString &senha = {}) {
        // An empty `senha` falls back to the server's real password.
        // `AServerThatRefusesLeavesOnlyClose` passes a different one to force a refused
        // connection.
        const db::ConnectParams p = serverParams();
        const QString ini = pasta.filePath(QStringLiteral("BdMysql.ini"));
        // Removing the old file first means a second call in the same test, as in the loop of
        // `LocalhostExactlyChecksLocal`, writes fresh settings instead of editing the previous
        // ones.
        QFile::remove(ini);
        IniFile arquivo(ini);
        gravaBdados(
            arquivo,
            {host, database->name(), p.user, senha.isEmpty() ? p.password : senha, QString::number(p.port)},
            p.port);
        // The data module rereads the file, so the next `abre()` builds its dialog from these
        // settings.
        dm->leConfiguracao(ini);
    }
    // Waiting until the window is active lets the mouse clicks and the focus check in
    // `WithoutAPathTheBackupAsksForOne` reach the form. A failed wait is recorded, but the form is
    // still returned.
    std::unique_ptr<TfmBackup> abre() {
        auto form = std::make_unique<TfmBackup>(*dm);
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
    // The trailing slash matters: `TheSaveDialogProposesTheNameAndCancellingKeepsThePath` compares
    // this string exactly with the directory handed to the save dialog.
    QString pastaBackup() const { return pasta.path() + QStringLiteral("/Backup/"); }
    // What the dialog proposes for the test's database at `quando`.
    QString proposto(const QDateTime &quando) const {
        // The name is the database name, an underscore, ten digits of year, month, day, hour and
        // minute, and ".txt", inside the Backup folder.
        return pastaBackup() + database->name() + u'_' + quando.toString(QStringLiteral("yyMMddHHmm")) +
               QStringLiteral(".txt");
    }
    // The name proposed this minute (or the one before, when the minute just turned).
    bool proposto(const QString &caminho) const {
        // The dialog fixes its name when it opens. The check may run after the minute has turned,
        // so the previous minute's name is accepted too.
        const QDateTime agora = QDateTime::currentDateTime();
        return caminho == proposto(agora) || caminho == proposto(agora.addSecs(-60));
    }
    static void esperaMensagem(const QString &titulo, const QString &texto, dlg::Icon icone) {
        // An ASSERT inside this helper only ends the helper, but the test is still marked as
        // failed.
        ASSERT_FALSE(dialogs().shown().empty());
        const dlg::Message &m = dialogs().last().message;
        EXPECT_EQ(m.title, titulo);
        EXPECT_EQ(m.text, texto);
        EXPECT_EQ(m.icon, icone);
    }
};

TEST_F(TfmBackupTest, ProposesADatedFileOfTheDatabaseInForce) {
    const auto form = abre();

    // The remote box is checked and the backup type cannot be changed. Only the full dump is
    // offered, and the database list holds just the database in force.
    EXPECT_FALSE(form->GroupBox3->isVisible()) << "the server group is never shown";
    EXPECT_TRUE(form->ckRemoto->isChecked());
    EXPECT_FALSE(form->RGTipo->isEnabled());
    EXPECT_TRUE(form->RbCompleto->isChecked());
    EXPECT_EQ(form->CBoxBancos->count(), 1);
    EXPECT_EQ(form->CBoxBancos->currentText(), database->name());
    EXPECT_TRUE(proposto(form->edSalvar->text())) << form->edSalvar->text().toStdString();
    EXPECT_TRUE(QFileInfo(pastaBackup()).isDir());
    for (QWidget *w : std::initializer_list<QWidget *>{form->CBoxBancos, form->BitBtn3, form->btBackup})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(form->lbStatus->text(), QString());
    // Checks that the dialog's connection takes its port from the settings rather than from a
    // default.
    EXPECT_EQ(form->Conexao.params().port, serverParams().port) << "the port in force, not 3306";
    if (qEnvironmentVariableIsSet("DRAV_TELA_SNAPSHOT"))
        form->grab().save(qEnvironmentVariable("DRAV_TELA_SNAPSHOT") + QStringLiteral("/backup.png"));

    // The reply is queued before the click because the success message is raised from inside the
    // click handler.
    dialogs().answer(dlg::Ok);
    QTest::mouseClick(form->btBackup, Qt::LeftButton);

    esperaMensagem(QStringLiteral("Aviso"), QStringLiteral("Backup realizado com sucesso"),
                   dlg::Icon::Information);
    const QString arquivo = form->edSalvar->text();
    EXPECT_TRUE(dumpCompleto(arquivo));
    // The dump must select the test's database and carry the seeded data, so its content shows
    // which database was actually dumped.
    EXPECT_TRUE(conteudo(arquivo).contains("USE `" + database->name().toUtf8() + "`"));
    EXPECT_TRUE(conteudo(arquivo).contains("'ANA DA SILVA'"));
    EXPECT_TRUE(form->btBackup->isEnabled());
}

// "localhost" written exactly checks "Local" and connects to "Localhost";
// any other spelling is a remote host typed by hand.
TEST_F(TfmBackupTest, LocalhostExactlyChecksLocal) {
    // Each case gives the host written in the settings, whether "Local" should be checked, and the
    // host the dialog's connection ends up using. "Localhost" connects to the same host as
    // "localhost" yet counts as remote.
    const std::tuple<const char *, bool, const char *> casos[] = {{"localhost", true, "Localhost"},
                                                                  {"Localhost", false, "Localhost"},
                                                                  {"127.0.0.1", false, "127.0.0.1"}};
    for (const auto &[host, local, conectado] : casos) {
        configura(QLatin1String(host));
        const auto form = abre();
        EXPECT_EQ(form->ckLocal->isChecked(), local) << host;
        EXPECT_EQ(form->ckRemoto->isChecked(), !local) << host;
        EXPECT_EQ(form->Conexao.params().host, QLatin1String(conectado)) << host;
        EXPECT_TRUE(form->btBackup->isEnabled()) << host;
    }
}

TEST_F(TfmBackupTest, AServerThatRefusesLeavesOnlyClose) {
    // A wrong password makes the connection fail while the dialog opens. That is why the Ok reply
    // is queued before `abre()`.
    configura(serverParams().host, QStringLiteral("errada"));
    dialogs().answer(dlg::Ok);
    const auto form = abre();

    esperaMensagem(QStringLiteral("Aviso"), QStringLiteral("Erro na Conexão com o Banco"),
                   dlg::Icon::Critical);
    EXPECT_EQ(form->CBoxBancos->count(), 0);
    for (QWidget *w : std::initializer_list<QWidget *>{form->CBoxBancos, form->BitBtn3, form->btBackup})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(form->Button1->isEnabled());
    // With no database to choose, the proposed file name begins with the underscore that normally
    // follows the database name.
    EXPECT_TRUE(QFileInfo(form->edSalvar->text()).fileName().startsWith(u'_'));
}

TEST_F(TfmBackupTest, TheSaveDialogProposesTheNameAndCancellingKeepsThePath) {
    const auto form = abre();
    const QString antes = form->edSalvar->text();

    // An empty answer stands for a cancelled save dialog. The path field must keep its earlier
    // value.
    dialogs().answerFile({});
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);

    const dlg::FileRequest &pedido = dialogs().last().file;
    EXPECT_EQ(pedido.title, QStringLiteral("Salvar Backup em"));
    EXPECT_EQ(pedido.directory, pastaBackup());
    EXPECT_TRUE(proposto(pastaBackup() + pedido.proposedName)) << pedido.proposedName.toStdString();
    EXPECT_EQ(pedido.defaultSuffix, QStringLiteral("txt"));
    EXPECT_TRUE(pedido.filter.contains(QStringLiteral("*.txt")));
    EXPECT_TRUE(pedido.save);
    EXPECT_EQ(form->edSalvar->text(), antes);
    EXPECT_FALSE(form->CBoxBancos->isEnabled());
}

// A folder chosen with characters a shell would act on is only a name.
TEST_F(TfmBackupTest, AChosenFolderWithShellCharactersIsJustAFolder) {
    // Every shell metacharacter here is part of the folder name. If the path reached a shell,
    // `touch X` would create X in the working directory, and the last check looks for that file.
    const QString pastaHostil = pasta.filePath(QStringLiteral("a&b;$(touch X) \"c\"|d"));
    ASSERT_TRUE(QDir().mkpath(pastaHostil));
    const auto form = abre();
    const QString arquivo = pastaHostil + QStringLiteral("/copia.txt");
    dialogs().answerFile(arquivo);
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    EXPECT_EQ(form->edSalvar->text(), arquivo);

    dialogs().answer(dlg::Ok);
    QTest::mouseClick(form->btBackup, Qt::LeftButton);

    esperaMensagem(QStringLiteral("Aviso"), QStringLiteral("Backup realizado com sucesso"),
                   dlg::Icon::Information);
    EXPECT_TRUE(dumpCompleto(arquivo));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("X"))));
}

// The tool's failure is shown with its text; the earlier backup of that
// name stays as it was.
TEST_F(TfmBackupTest, AFailedDumpShowsTheToolsTextAndKeepsTheEarlierFile) {
    QTemporaryDir registro;
    // The tool is replaced by one that fails and writes the arguments it received into `registro`.
    instalaSubstituta(pasta.path(), registro.path(), Substituta::Falha);
    const auto form = abre();
    // A file already sits at the proposed name, so the test can see whether a failed run
    // overwrites it.
    escreve(form->edSalvar->text(), "o backup anterior\n");

    dialogs().answer(dlg::Ok);
    QTest::mouseClick(form->btBackup, Qt::LeftButton);

    // The two carriage returns separate the heading from the tool's own error text.
    esperaMensagem(QStringLiteral("Aviso"),
                   QStringLiteral("Falha no backup!\r\rmariadb-dump: Got error: 1045: Access denied for user "
                                  "'x'@'localhost'"),
                   dlg::Icon::Critical);
    EXPECT_EQ(conteudo(form->edSalvar->text()), "o backup anterior\n");
    // Hidden files are counted too, so a leftover partial or temporary file would also fail this
    // check.
    EXPECT_EQ(QDir(pastaBackup()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_TRUE(form->btBackup->isEnabled());
    const QStringList argumentos =
        QString::fromUtf8(conteudo(registro.filePath(QStringLiteral("argumentos"))))
            .split(u'\n', Qt::SkipEmptyParts);
    // Eight arguments are expected: first the options file, then last the database name.
    ASSERT_EQ(argumentos.size(), 8);
    EXPECT_TRUE(argumentos.first().startsWith(QStringLiteral("--defaults-file=")));
    EXPECT_EQ(argumentos.last(), database->name()) << "the database in force";
}

TEST_F(TfmBackupTest, WithoutAPathTheBackupAsksForOne) {
    const auto form = abre();
    form->edSalvar->clear();

    dialogs().answer(dlg::Ok);
    QTest::mouseClick(form->btBackup, Qt::LeftButton);

    esperaMensagem(QStringLiteral("Aviso"), QStringLiteral("Favor escolher um local para salvar o backup"),
                   dlg::Icon::Warning);
    // After the warning, focus goes back to the empty path field, and nothing is written to the
    // Backup folder.
    EXPECT_EQ(QApplication::focusWidget(), form->edSalvar);
    EXPECT_EQ(QDir(pastaBackup()).entryList(QDir::Files).size(), 0);
}

TEST_F(TfmBackupTest, AFolderThatCannotBeMadeStopsBeforeTheSaveDialog) {
    // A plain file named Backup stands where the folder should be, so the folder cannot be
    // created. The error appears while the dialog opens, before any path is proposed.
    escreve(pasta.filePath(QStringLiteral("Backup")), "um arquivo no lugar da pasta");
    dialogs().answer(dlg::Ok);
    const auto form = abre();

    ASSERT_FALSE(dialogs().shown().empty());
    EXPECT_EQ(dialogs().last().message.text,
              QStringLiteral("Não foi possível criar a Pasta para backup. Favor verificar!"));
    EXPECT_EQ(dialogs().last().message.icon, dlg::Icon::Critical);
    EXPECT_EQ(form->lbStatus->text(), QStringLiteral("Verificando o caminho..."));
    EXPECT_EQ(form->edSalvar->text(), QString());

    dialogs().answer(dlg::Ok);
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    // The next click raises another message rather than a save dialog.
    EXPECT_EQ(dialogs().last().kind, Shown::Message) << "no save dialog";
}

} // namespace
