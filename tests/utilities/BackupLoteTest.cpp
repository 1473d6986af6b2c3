// dravtolvera-lote backup: the database of the settings file into Backup/
// (or --pasta); exit 1 for refused options and folders, 2 when the server
// or the dump fails, and never a spoilt earlier backup.

#include "BackupFixture.h"
#include "LoteFixture.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace drav;
using namespace drav::test;

namespace {

// Each test gets its own database holding tbusuario with one user, a settings file naming that
// database, and a program folder that does not exist yet, so any folder a run creates can be
// detected.
class BackupLote : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Skipped tests return before touching the server, so ini stays empty.
        if (IsSkipped())
            return;
        criaUsuarios(conn());
        ini = gravaIni(configuracao.path(), database->name());
    }
    // Every run reads this test's settings through --ini, and pastaPrograma points the default
    // Backup/ folder below raiz instead of the real program folder.
    Execucao lote(const QStringList &argumentos) {
        return executaLote(QStringList{"--ini", ini} + argumentos, {.pastaPrograma = programa});
    }
    // The file a run printed.
    static QString gravado(const Execucao &e) {
        const QString prefixo = QStringLiteral("Backup gravado: ");
        // A run that printed something else gives an empty string; "Backup gravado:
        // /p/Backup/x.sql\n" gives "/p/Backup/x.sql", since trimmed() drops the newline.
        return e.resumo.startsWith(prefixo) ? e.resumo.mid(prefixo.size()).trimmed() : QString();
    }

    // raiz must be declared before programa, because members are initialized in declaration order
    // and programa's initializer reads raiz.path().
    QTemporaryDir configuracao, raiz;
    // A program folder whose Backup/ and parents do not exist yet.
    QString programa = raiz.path() + QStringLiteral("/um/dois/");
    QString ini;
};

TEST_F(BackupLote, WritesTheDatabaseOfTheSettingsIntoBackupAndPrintsTheFile) {
    const Execucao e = lote({"backup"});

    ASSERT_EQ(e.saida, lote::Feito) << texto(e);
    // The summary is exactly the one "Backup gravado" line.
    EXPECT_EQ(e.resumo.count(u'\n'), 1);
    const QString arquivo = gravado(e);
    EXPECT_EQ(QFileInfo(arquivo).absolutePath(), QDir(programa + QStringLiteral("Backup")).absolutePath());
    // The file name starts with the database name and an underscore.
    EXPECT_TRUE(QFileInfo(arquivo).fileName().startsWith(database->name() + u'_')) << arquivo.toStdString();
    EXPECT_TRUE(dumpCompleto(arquivo));
    EXPECT_TRUE(conteudo(arquivo).contains("'ANA DA SILVA'"));
}

// A folder name a shell would act on is just a folder.
TEST_F(BackupLote, IntoAnotherFolder) {
    QTemporaryDir outra;
    // The name holds quotes, a command substitution, ';', '&' and '|'; it only stays a plain
    // folder if no shell reads it.
    const QString pasta = outra.filePath(QStringLiteral("a&b;$(touch X) \"c\"|d"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    const Execucao e = lote({"backup", "--pasta", pasta});

    ASSERT_EQ(e.saida, lote::Feito) << texto(e);
    EXPECT_EQ(QFileInfo(gravado(e)).absolutePath(), pasta);
    EXPECT_TRUE(dumpCompleto(gravado(e)));
    // With --pasta, the program folder and its Backup/ are not created at all.
    EXPECT_FALSE(QFileInfo::exists(programa)) << "nothing in the program folder";
    // No file X in the current folder shows that "$(touch X)" was never run.
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("X"))));
}

TEST_F(BackupLote, RefusedOptionsAndFoldersWriteNothing) {
    const QString arquivo = raiz.filePath(QStringLiteral("arquivo"));
    escreve(arquivo, "x");
    struct Caso {
        const char *descricao;
        QStringList argumentos;
        QString mensagem;
    };
    // A plain file given as the folder gets the same message as a folder that does not exist.
    const Caso casos[] = {
        {"unknown option", {"backup", "--pastas", raiz.path()}, "Opção --pastas desconhecida em backup."},
        {"no such folder",
         {"backup", "--pasta", raiz.filePath("nao existe")},
         "A pasta " + raiz.filePath("nao existe") + " não existe."},
        {"a file as folder", {"backup", "--pasta", arquivo}, "A pasta " + arquivo + " não existe."},
        {"option without value", {"backup", "--pasta"}, "Falta o valor de --pasta."},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.descricao);
        const Execucao e = lote(caso.argumentos);
        EXPECT_EQ(e.saida, lote::Recusado) << texto(e);
        EXPECT_EQ(e.mensagens.trimmed(), caso.mensagem) << texto(e);
        EXPECT_EQ(e.resumo, QString());
    }
    // Every refusal comes before Backup/ or its parents are made.
    EXPECT_FALSE(QFileInfo::exists(programa));
}

TEST_F(BackupLote, ABackupFolderThatCannotBeMadeIsRefused) {
    ASSERT_TRUE(QDir().mkpath(programa));
    // A file named Backup makes creating the folder of that name fail.
    escreve(programa + QStringLiteral("Backup"), "um arquivo no lugar da pasta");
    const Execucao e = lote({"backup"});

    EXPECT_EQ(e.saida, lote::Recusado) << texto(e);
    EXPECT_EQ(e.mensagens.trimmed(),
              QStringLiteral("Não foi possível criar a Pasta para backup. Favor verificar!"));
}

TEST_F(BackupLote, AServerThatRefusesIsAConnectionFailure) {
    struct Caso {
        const char *descricao;
        QString banco;
        QString senha;
    };
    const Caso casos[] = {
        {"wrong password", database->name(), QStringLiteral("errada")},
        {"missing database",
         QStringLiteral("nao_existe_") + QString::number(QCoreApplication::applicationPid()),
         {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.descricao);
        // Rewrites the same settings file, so the next lote() call reads the new database and
        // password.
        gravaIni(configuracao.path(), caso.banco, caso.senha);
        const Execucao e = lote({"backup"});
        EXPECT_EQ(e.saida, lote::FalhaBanco) << texto(e);
        EXPECT_TRUE(e.mensagens.startsWith(QStringLiteral("Erro na Conexão com o Banco: "))) << texto(e);
        // QDir::Hidden also counts dot-files, so not even a hidden partial file may remain.
        EXPECT_EQ(QDir(programa + QStringLiteral("Backup")).entryList(QDir::Files | QDir::Hidden),
                  QStringList());
    }
}

// A tool that fails: its text on standard error, exit 2, no file.
TEST_F(BackupLote, AFailedDumpIsReportedWithTheToolsText) {
    ASSERT_TRUE(QDir().mkpath(programa));
    QTemporaryDir registro;
    instalaSubstituta(programa, registro.path(), Substituta::Falha);
    const Execucao e = lote({"backup"});

    EXPECT_EQ(e.saida, lote::FalhaBanco) << texto(e);
    EXPECT_EQ(e.mensagens,
              QStringLiteral("Falha no backup!\n\nmariadb-dump: Got error: 1045: Access denied for user "
                             "'x'@'localhost'\n"));
    EXPECT_EQ(e.resumo, QString());
    EXPECT_EQ(QDir(programa + QStringLiteral("Backup")).entryList(QDir::Files | QDir::Hidden), QStringList());
    // The tool of the program folder, given the settings' database and its
    // credentials in a private option file only.
    const QStringList argumentos =
        QString::fromUtf8(conteudo(registro.filePath(QStringLiteral("argumentos"))))
            .split(u'\n', Qt::SkipEmptyParts);
    // The first argument names the option file and the last names the database; the six in between
    // are not checked here.
    ASSERT_EQ(argumentos.size(), 8);
    EXPECT_TRUE(argumentos.first().startsWith(QStringLiteral("--defaults-file=")));
    EXPECT_EQ(argumentos.last(), database->name());
    // Mode 600 means only the owner can read the credentials file.
    EXPECT_EQ(conteudo(registro.filePath(QStringLiteral("modo"))).trimmed(), "600");
    // The server's port reaches the tool through the option file.
    EXPECT_TRUE(conteudo(registro.filePath(QStringLiteral("opcoes")))
                    .contains("port=" + QByteArray::number(serverParams().port) + "\n"));
}

TEST_F(BackupLote, TheHelpNamesTheCommand) {
    const Execucao geral = lote({"--help"});
    EXPECT_TRUE(geral.resumo.contains(QStringLiteral("  backup [--pasta PASTA]"))) << texto(geral);
    // The command's own help exits as done, and both help texts show the usage line.
    const Execucao propria = lote({"backup", "--help"});
    EXPECT_EQ(propria.saida, lote::Feito);
    EXPECT_TRUE(propria.resumo.contains(QStringLiteral("backup [--pasta PASTA]"))) << texto(propria);
}

} // namespace
