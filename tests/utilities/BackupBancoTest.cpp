// The backup's dump against the private server: the real tool, a stand-in
// that records how it is run, and a round trip through the server's client.

#include "utilities/BackupBanco.h"
#include "data/sql/SqlScripts.h"

#include "BackupFixture.h"
#include "ContasDeTeste.h"
#include "TestDatabase.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <cmath>

using namespace drav;
using namespace drav::test;
using utilitarios::BackupBanco;
using utilitarios::ErroBackup;

namespace {

// Adds the program's users after the fresh database exists. The skip check is needed because a
// skipped DbTest::SetUp leaves database null.
class BackupTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        criaUsuarios(conn());
    }
    // The program folder, with a trailing slash, given to BackupBanco; the failure tests install
    // their recording tool there.
    QString programa() const { return pasta.path() + u'/'; }
    BackupBanco backup(const db::ConnectParams &conexao) const { return BackupBanco(conexao, programa()); }
    // By default the backup uses the test database's own settings.
    BackupBanco backup() const { return backup(database->params()); }
    // The files a folder holds, hidden ones included.
    static QStringList arquivos(const QString &pasta) {
        // Sorted by name, so the expected lists in the tests are written in that order.
        return QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir pasta; // the program folder
};

TEST(BackupNome, IsTheDatabaseAndTheMinuteWithoutCharactersAFileNameCannotHold) {
    // The stamp is year, month, day, hour and minute in two digits each, so 2024-03-15 17:42:59
    // gives 2403151742 and the seconds are dropped.
    const QDateTime quando(QDate(2024, 3, 15), QTime(17, 42, 59));
    const std::pair<const char *, const char *> casos[] = {
        {"tolvera", "tolvera_2403151742.txt"},
        {"tolvera_demo", "tolvera_demo_2403151742.txt"},
        {"a/b", "a_b_2403151742.txt"},
        {"x:y*z?\"<>|\\", "x_y_z_______2403151742.txt"},
        {"o'brien", "o'brien_2403151742.txt"},
        {"-traço", "-traço_2403151742.txt"},
        {"", "_2403151742.txt"},
    };
    for (const auto &[banco, nome] : casos)
        EXPECT_EQ(BackupBanco::nomeArquivo(QString::fromUtf8(banco), quando), QString::fromUtf8(nome))
            << banco;
}

// The tool reaches the server the program's own connection reaches.
TEST(BackupOpcoes, NameTheServerAsTheConnectionResolvesIt) {
    struct Caso {
        db::ConnectParams conexao;
        const char *servidor;
    };
    const Caso casos[] = {
        {{.host = "localhost", .port = 3760}, "host=\"127.0.0.1\"\nport=3760\nprotocol=TCP\n"},
        {{.host = "Localhost", .port = 3760}, "host=\"127.0.0.1\"\nport=3760\nprotocol=TCP\n"},
        {{.host = "localhost", .port = 3306}, "host=localhost\n"},
        {{.host = "", .port = 0}, "host=localhost\n"},
        {{.host = "servidor", .port = 0}, "host=\"servidor\"\nprotocol=TCP\n"},
        {{.host = "10.0.0.5", .port = 3309}, "host=\"10.0.0.5\"\nport=3309\nprotocol=TCP\n"},
    };
    for (const Caso &caso : casos) {
        const QString texto = BackupBanco::opcoes(caso.conexao);
        EXPECT_TRUE(texto.startsWith(QStringLiteral("[client]\n") + QString::fromUtf8(caso.servidor)))
            << texto.toStdString();
    }
    // Inside the quoted values, backslash and both quote marks get a backslash and a tab becomes
    // \t, while # and spaces stay literal. For example, the user o'b"r is written as "o\'b\"r".
    db::ConnectParams hostil{.host = "h", .user = "o'b\"r", .password = "a#b\\c\"d'e f\tg"};
    EXPECT_TRUE(BackupBanco::opcoes(hostil).endsWith(
        QStringLiteral("user=\"o\\'b\\\"r\"\npassword=\"a#b\\\\c\\\"d\\'e f\\tg\"\n")))
        << BackupBanco::opcoes(hostil).toStdString();
}

// One database of many tables, the awkward values a farm has, backed up by
// the program, dropped and loaded again with the server's client: the same
// rows, checksums and constraint names.
TEST_F(BackupTest, ARoundTripThroughTheClientGivesBackTheSameDatabase) {
    // The schema plus every city script; the table count is pinned at 755.
    conn().executeScript(data::schemaScript());
    for (int parte = 1; parte <= data::kCityScriptCount; ++parte)
        conn().executeScript(data::cityScript(parte));
    // Foreign key checks are off so rows load in any order. The rows carry zero dates, accented
    // text, raw bytes, doubled quotes and backslashes.
    conn().executeScript(QStringLiteral(
        "SET FOREIGN_KEY_CHECKS = 0;"
        "INSERT INTO tbempresa VALUES (1, 'FAZENDA SÃO JOÃO', 'RUA DA CONCEIÇÃO', 1),"
        " (2, 'FAZENDA BOA VISTA', 'AV. GOIÁS, 12', 2);"
        "INSERT INTO tbturma (idturma, nome, idempresa, responsavel) VALUES (0, 'MENSALISTA', 1, 'DRAVOLTA'),"
        " (0, 'MENSALISTA', 2, 'DRAVOLTA'), (1, 'COLHEITA', 1, 'JOSÉ D''ÁVILA');"
        "INSERT INTO tbordem (idordem, idempresa, idturma, dataordem, idoperacao, datainicio, precounit, "
        "status,"
        " idgleba, idevento, idsafra) VALUES (0, 1, 0, '0000-00-00', 0, NULL, 0, 'A', 0, 0, 2024),"
        " (1, 1, 1, '2024-05-02', 1, '0000-00-00', 123.4567, 'A', 1, 20, 2024),"
        " (1, 2, 0, '2024-06-01', 1, NULL, 2.5, 'I', 1, 20, 2024);"
        "INSERT INTO tbgrestoque (idgrestoque, nomegrestoque, observacao, idempresa) VALUES"
        " (1, 'ADUBAÇÃO', x'41e7e3ff00fe0a27225c0d', 1);"
        "INSERT INTO tblancamento (idlancamento, idevento, idcolaborador, idempresa, qtdhora, referencia, "
        "valor,"
        " ano, mes, dataref) VALUES (1, 20, 7, 1, '08:00', 3, 1500.25, 2024, 5, '0000-00-00');"
        "INSERT INTO tbusuario VALUES ('JOSÉ', 'Sênha\\\\''\"', 'José da Conceição');"
        "SET FOREIGN_KEY_CHECKS = 1;"));

    // Each row is joined as col|col|..., with :b bound to the test database's name.
    const auto lista = [this](const QString &sql) {
        const db::Result r = conn().query(sql, {{QStringLiteral("b"), database->name()}});
        QStringList linhas;
        for (int i = 0; i < r.rowCount(); ++i) {
            QStringList colunas;
            for (int c = 0; c < r.columnCount(); ++c)
                colunas << r.text(i, c);
            linhas << colunas.join(u'|');
        }
        return linhas;
    };
    const QStringList tabelas = lista(QStringLiteral(
        "SELECT table_name FROM information_schema.tables WHERE table_schema = :b ORDER BY table_name"));
    // ASSERT stops here, because a different table count makes the snapshot meaningless.
    ASSERT_EQ(tabelas.size(), 41);
    const auto foto = [&] {
        QStringList f;
        // tbordem is left out of the count-and-checksum pass; its rows are compared as text below
        // instead.
        for (const QString &t : tabelas)
            if (t != u"tbordem")
                f << t + u'=' +
                         QString::number(
                             conn().query(QStringLiteral("SELECT COUNT(*) FROM ") + t).integer(0, 0)) +
                         u'/' + conn().query(QStringLiteral("CHECKSUM TABLE ") + t).text(0, 1);
        f << lista(QStringLiteral(
            "SELECT constraint_name, table_name, constraint_type FROM "
            "information_schema.table_constraints WHERE constraint_schema = :b ORDER BY 2, 1"));
        // The plain float keeps the six digits the server shows; the rest of the row as stored.
        f << lista(
            QStringLiteral("SELECT idordem, idempresa, idturma, dataordem, idoperacao, datainicio, precounit,"
                           " status, idgleba, datafim, idevento, tipopd, idunidade, idsafra FROM tbordem"
                           " ORDER BY idempresa, idordem"));
        return f;
    };
    // The snapshot is taken before the backup and compared after the reload.
    const QStringList antes = foto();
    const QString hexBlob =
        conn().query(QStringLiteral("SELECT hex(observacao) FROM tbgrestoque")).text(0, 0);

    const QString arquivo = pasta.filePath(QStringLiteral("copia.txt"));
    backup().grava(arquivo);
    // The dump is loaded with no database selected, so it must create and select its own database.
    conn().execute(QStringLiteral("DROP DATABASE ") + db::identificador(database->name()));
    QString erro;
    ASSERT_EQ(carregaDump(serverParams(), arquivo, &erro), 0) << erro.toStdString();
    // Reconnects, since the earlier session's database was dropped and recreated.
    conn().connect(database->params());

    EXPECT_EQ(foto(), antes);
    EXPECT_EQ(conn().query(QStringLiteral("SELECT hex(observacao) FROM tbgrestoque")).text(0, 0), hexBlob);
    // Pins the stored bytes, so the equality above cannot pass because both sides lost the same
    // data.
    EXPECT_EQ(hexBlob, QStringLiteral("41E7E3FF00FE0A27225C0D"));
    // 123.4567 stored in a plain float reads back as 123.457, six significant digits.
    EXPECT_EQ(conn()
                  .query(QStringLiteral("SELECT precounit FROM tbordem WHERE idordem = 1 AND idempresa = 1"))
                  .text(0, 0),
              QStringLiteral("123.457"));
    // The zero date survives the round trip unchanged.
    EXPECT_EQ(conn().query(QStringLiteral("SELECT dataordem FROM tbordem WHERE idordem = 0")).text(0, 0),
              QStringLiteral("0000-00-00"));
}

// A password option files would misread, an account without the right to
// lock tables: the dump still reads one consistent snapshot.
TEST_F(BackupTest, TheRealToolLogsInWithAnAwkwardPasswordAndNeedsNoTableLocks) {
    ContasDeTeste contas;
    const QString login = contas.unico(QStringLiteral("bkp"));
    const QString senha = QStringLiteral("a#b\\c\"d'e f ç");
    // No LOCK TABLES privilege, so the dump must rely on a single transaction instead of table
    // locks.
    contas.cria(login, senha,
                {QStringLiteral("SELECT, SHOW VIEW, TRIGGER, EVENT ON %1.*")
                     .arg(db::identificador(database->name()))});
    db::ConnectParams conexao = database->params();
    conexao.user = login;
    conexao.password = senha;

    const QString arquivo = pasta.filePath(QStringLiteral("copia.txt"));
    backup(conexao).grava(arquivo);

    EXPECT_TRUE(dumpCompleto(arquivo));
    // The INSERT shows that table data, not just the schema, reached the file.
    EXPECT_TRUE(
        conteudo(arquivo).contains("INSERT INTO `tbusuario` (`IDUSUARIO`, `SENHA`, `nomeusuario`) VALUES"));
}

TEST_F(BackupTest, TheToolGetsTheCredentialsInAPrivateOptionFileOnly) {
    QTemporaryDir registro;
    // The recording tool notes its option-file path, arguments, file mode, option contents and
    // environment in registro.
    instalaSubstituta(pasta.path(), registro.path(), Substituta::Completa);
    db::ConnectParams conexao = database->params();
    conexao.password = QStringLiteral("s3gr3do#\\\"x");
    // A password in the environment must not reach the tool, and the connection's own password
    // must not appear there either.
    qputenv("MYSQL_PWD", "do-ambiente");
    const QString arquivo = pasta.filePath(QStringLiteral("copia.txt"));
    backup(conexao).grava(arquivo);
    qunsetenv("MYSQL_PWD");

    const QString opcoes = QString::fromUtf8(conteudo(registro.filePath(QStringLiteral("caminho"))));
    const QStringList argumentos =
        QString::fromUtf8(conteudo(registro.filePath(QStringLiteral("argumentos"))))
            .split(u'\n', Qt::SkipEmptyParts);
    // The option file comes first, and "--" precedes the database name, so a name starting with a
    // dash is not read as an option.
    EXPECT_EQ(argumentos,
              (QStringList{QStringLiteral("--defaults-file=") + opcoes, "-B", "-c", "--single-transaction",
                           "--skip-lock-tables", "--no-tablespaces", "--", database->name()}));
    // The option file is readable by its owner only while the tool runs.
    EXPECT_EQ(conteudo(registro.filePath(QStringLiteral("modo"))).trimmed(), "600");
    EXPECT_FALSE(QFileInfo::exists(opcoes)) << "the option file is deleted";
    // In the option file, the backslash and double quote of the password are escaped as in
    // opcoes().
    EXPECT_TRUE(
        conteudo(registro.filePath(QStringLiteral("opcoes"))).contains("password=\"s3gr3do#\\\\\\\"x\"\n"));
    const QByteArray ambiente = conteudo(registro.filePath(QStringLiteral("ambiente")));
    EXPECT_FALSE(ambiente.contains("MYSQL_PWD"));
    EXPECT_FALSE(ambiente.contains("s3gr3do"));
    EXPECT_TRUE(dumpCompleto(arquivo));
    // Only the dump and the installed tool remain in the program folder; no option or temporary
    // file is left.
    EXPECT_EQ(arquivos(pasta.path()), (QStringList{"copia.txt", "mariadb-dump"}));
}

// A tool that fails or stops half way: the error, no new file, the earlier
// backup of that name untouched, nothing left behind.
TEST_F(BackupTest, AFailedOrCutDumpKeepsTheEarlierBackup) {
    // Falha is a tool that exits with an error; Cortada is a dump that stops before its completion
    // line.
    struct Caso {
        Substituta comportamento;
        const char *erro;
    };
    const Caso casos[] = {
        {Substituta::Falha, "mariadb-dump: Got error: 1045: Access denied for user 'x'@'localhost'"},
        {Substituta::Cortada, "O arquivo gerado está incompleto (não termina com \"-- Dump completed\")."},
    };
    for (const Caso &caso : casos) {
        QTemporaryDir registro;
        instalaSubstituta(pasta.path(), registro.path(), caso.comportamento);
        QTemporaryDir destino;
        const QString arquivo = destino.filePath(QStringLiteral("tolvera_2403151742.txt"));
        // An earlier backup already at the target name must survive a failed run.
        escreve(arquivo, "o backup anterior\n");
        try {
            backup().grava(arquivo);
            ADD_FAILURE() << "no error";
        } catch (const ErroBackup &e) {
            EXPECT_EQ(e.causa(), ErroBackup::Causa::Dump);
            // The message is the fixed heading, two carriage returns, then the tool's error text
            // or the incompleteness notice.
            EXPECT_EQ(e.mensagem(), QStringLiteral("Falha no backup!\r\r") + QString::fromUtf8(caso.erro));
        }
        EXPECT_EQ(conteudo(arquivo), "o backup anterior\n");
        // No partial or temporary file appears beside the kept backup.
        EXPECT_EQ(arquivos(destino.path()), QStringList{"tolvera_2403151742.txt"});
        // The option file whose path the tool recorded is gone after the failure too.
        EXPECT_FALSE(
            QFileInfo::exists(QString::fromUtf8(conteudo(registro.filePath(QStringLiteral("caminho"))))));
    }
}

TEST_F(BackupTest, WithoutAToolNothingIsWritten) {
    const QByteArray caminho = qgetenv("PATH");
    QTemporaryDir vazia;
    // PATH holds only an empty folder, and this test installs no tool in the program folder, so
    // neither tool name resolves.
    qputenv("PATH", QFile::encodeName(vazia.path()));
    const QString arquivo = pasta.filePath(QStringLiteral("copia.txt"));
    try {
        backup().grava(arquivo);
        ADD_FAILURE() << "no error";
    } catch (const ErroBackup &e) {
        EXPECT_EQ(e.causa(), ErroBackup::Causa::Ferramenta);
        EXPECT_TRUE(e.mensagem().startsWith(
            QStringLiteral("Falha no backup!\r\rO programa de backup (mariadb-dump ou "
                           "mysqldump) não foi encontrado")));
    }
    qputenv("PATH", caminho);
    // A missing tool leaves the program folder empty.
    EXPECT_EQ(arquivos(pasta.path()), QStringList());
}

// The path is an argument, never a command line: folder names a shell would
// run stay names.
TEST_F(BackupTest, FolderNamesAShellWouldRunAreJustNames) {
    QTemporaryDir raiz;
    // If a path ever went through a shell, the touch commands would create PIPE, SEMI, SUB or
    // CRASE in the current folder, checked at the end.
    const QStringList nomes{"a&b",          "a|touch PIPE", "a\"b",   "a;touch SEMI",
                            "$(touch SUB)", "com brancos",  "-traco", "`touch CRASE`"};
    for (const QString &nome : nomes) {
        const QString dir = raiz.filePath(nome);
        ASSERT_TRUE(QDir().mkpath(dir));
        const QString arquivo =
            QDir(dir).filePath(BackupBanco::nomeArquivo(database->name(), QDateTime::currentDateTime()));
        backup().grava(arquivo);
        EXPECT_TRUE(dumpCompleto(arquivo)) << nome.toStdString();
    }
    // Every file under raiz, hidden ones included, must be one of the dumps, with exactly one per
    // folder.
    QDirIterator todos(raiz.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int contados = 0;
    while (todos.hasNext()) {
        const QFileInfo f(todos.next());
        EXPECT_TRUE(f.fileName().endsWith(QStringLiteral(".txt"))) << f.filePath().toStdString();
        ++contados;
    }
    EXPECT_EQ(contados, nomes.size());
    for (const char *nome : {"PIPE", "SEMI", "SUB", "CRASE"})
        EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QLatin1String(nome)))) << nome;
}

TEST_F(BackupTest, AFolderThatCannotTakeTheFileIsAFolderError) {
    const QString naoPasta = pasta.filePath(QStringLiteral("arquivo"));
    escreve(naoPasta, "não sou uma pasta");
    try {
        backup().grava(naoPasta + QStringLiteral("/copia.txt"));
        ADD_FAILURE() << "no error";
    } catch (const ErroBackup &e) {
        EXPECT_EQ(e.causa(), ErroBackup::Causa::Pasta);
        EXPECT_TRUE(e.detalhe().startsWith(QStringLiteral("Não foi possível gravar na pasta"))) << e.what();
    }
}

// Names with a quote, a slash or a leading dash reach the tool as the
// database's name, and the file name holds what it can.
TEST_F(BackupTest, DatabaseNamesWithQuotesSlashesAndDashes) {
    // A separate admin session with no database selected, since these databases are not the test's
    // own.
    db::Connection admin;
    admin.connect(serverParams());
    const QString pid = QString::number(QCoreApplication::applicationPid());
    // The process id keeps the names apart across parallel runs.
    for (const QString &nome :
         {QStringLiteral("o'b_") + pid, QStringLiteral("a/b_") + pid, QStringLiteral("-x_") + pid}) {
        admin.execute(QStringLiteral("CREATE DATABASE ") + db::identificador(nome));
        admin.execute(QStringLiteral("CREATE TABLE %1.t (a int)").arg(db::identificador(nome)));
        db::ConnectParams conexao = serverParams();
        conexao.database = nome;
        const QString arquivo =
            pasta.filePath(BackupBanco::nomeArquivo(nome, QDateTime(QDate(2024, 3, 15), QTime(17, 42))));
        try {
            backup(conexao).grava(arquivo);
        } catch (const ErroBackup &e) {
            // Reported instead of thrown, so the database below is still dropped.
            ADD_FAILURE() << nome.toStdString() << ": " << e.what();
        }
        // The dump is checked after the drop; reading the file needs no server.
        admin.execute(QStringLiteral("DROP DATABASE ") + db::identificador(nome));
        EXPECT_TRUE(dumpCompleto(arquivo)) << nome.toStdString();
        // The dump selects the database by its quoted identifier, however odd the name.
        EXPECT_TRUE(conteudo(arquivo).contains("USE " + db::identificador(nome).toUtf8()))
            << nome.toStdString();
    }
    // The slash became an underscore, while the quote mark and the leading dash stayed in the
    // names.
    EXPECT_EQ(arquivos(pasta.path()),
              (QStringList{"-x_" + pid + "_2403151742.txt", "a_b_" + pid + "_2403151742.txt",
                           "o'b_" + pid + "_2403151742.txt"}));
}

TEST_F(BackupTest, TheCheckFailsOnAWrongPasswordAnUnreachableServerOrAMissingDatabase) {
    db::ConnectParams senhaErrada = database->params();
    senhaErrada.password = QStringLiteral("errada");
    db::ConnectParams semServidor = database->params();
    // Port 1 is used as a server that cannot be reached.
    semServidor.port = 1;
    db::ConnectParams semBanco = database->params();
    semBanco.database = QStringLiteral("nao_existe_") + QString::number(QCoreApplication::applicationPid());
    // confere() throws DbError in all three cases and passes with the test database's own
    // settings.
    for (const db::ConnectParams &c : {senhaErrada, semServidor, semBanco})
        EXPECT_THROW(backup(c).confere(), db::DbError) << c.port << c.database.toStdString();
    EXPECT_NO_THROW(backup().confere());
}

// A second backup in the same minute takes the first one's place.
TEST_F(BackupTest, ASecondBackupOfTheSameNameReplacesTheFirst) {
    const QString arquivo = pasta.filePath(QStringLiteral("tolvera_2403151742.txt"));
    backup().grava(arquivo);
    // A row added between the two runs shows that the file holds the second dump.
    conn().execute(QStringLiteral("INSERT INTO tbusuario VALUES ('SEGUNDO', 'X', 'DEPOIS')"));
    backup().grava(arquivo);
    EXPECT_TRUE(dumpCompleto(arquivo));
    EXPECT_TRUE(conteudo(arquivo).contains("'SEGUNDO'"));
    // Still one file, so the second run replaced the first rather than writing beside it.
    EXPECT_EQ(arquivos(pasta.path()), QStringList{"tolvera_2403151742.txt"});
}

} // namespace
