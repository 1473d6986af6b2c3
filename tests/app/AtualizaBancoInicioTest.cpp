// The start brings a database of an earlier version up to date, with a line
// on the splash; what it cannot add is told once and the start goes on.

#include "app/SequenciaInicio.h"
#include "app/TfmSplash.h"

#include "DataModuleTest.h"
#include "ScriptedDialogs.h"

#include <QLabel>

#include <gtest/gtest.h>

using drav::test::dialogs;

namespace {

// Each test starts from the test database with tbproducao's index idempresa_data dropped, so the
// start finds the index missing.
class AtualizaBancoInicio : public drav::test::DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        // When the base fixture has skipped the test, there is no database to alter.
        if (IsSkipped())
            return;
        // As databases made before the index was.
        conn().execute(QStringLiteral("ALTER TABLE tbproducao DROP INDEX idempresa_data"));
    }
    // All of tbproducao's indexes as "name:column" pairs joined by commas, in index then column
    // order, for example "idempresa_data:idempresa,idempresa_data:data". One string shows both
    // that the index exists and the order of its columns.
    QString indicesDaProducao() {
        return conn()
            .query(QStringLiteral(
                "SELECT GROUP_CONCAT(INDEX_NAME, ':', COLUMN_NAME ORDER BY INDEX_NAME, SEQ_IN_INDEX) "
                "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND "
                "TABLE_NAME = 'tbproducao'"))
            .text(0, 0);
    }
    TfmSplash splash;
};

// On the second run the splash shows "Conferindo o banco de dados..." and the indexes stay as they
// were, so the index is added only when it is missing.
TEST_F(AtualizaBancoInicio, TheIndexOfANewerVersionArrivesAtStartAndTheNextStartChangesNothing) {
    ASSERT_FALSE(indicesDaProducao().contains(QStringLiteral("idempresa_data")));
    atualizaBancoNoInicio(*dm, splash);

    EXPECT_TRUE(indicesDaProducao().contains(QStringLiteral("idempresa_data:idempresa,idempresa_data:data")))
        << indicesDaProducao().toStdString();
    EXPECT_EQ(splash.lbLinha->text(), QStringLiteral("Atualizando a tabela tbproducao..."));
    EXPECT_FALSE(splash.lbLinha->isVisible()) << "the line goes when the step is done";
    EXPECT_TRUE(dialogs().shown().empty());

    const QString depois = indicesDaProducao();
    atualizaBancoNoInicio(*dm, splash);
    EXPECT_EQ(indicesDaProducao(), depois);
    EXPECT_EQ(splash.lbLinha->text(), QStringLiteral("Conferindo o banco de dados..."));
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(AtualizaBancoInicio, AUserWhoMayNotAlterTablesIsWarnedOnceAndTheStartGoesOn) {
    // A user with only row privileges: the ALTER fails, the start shows one warning naming the
    // index it could not add, and the main connection, now logged in as that user, still answers.
    const drav::test::RestrictedUser usuario(*database, QStringLiteral("SELECT, INSERT, UPDATE, DELETE"));
    dm->ConexaoBD.connect(usuario.params());
    const QString antes = indicesDaProducao();
    // The warning's Ok is scripted in advance; the size check below proves that only one box was
    // shown.
    dialogs().answer(drav::dlg::Ok);
    atualizaBancoNoInicio(*dm, splash);

    ASSERT_EQ(dialogs().shown().size(), 1u);
    const drav::dlg::Message &m = dialogs().last().message;
    EXPECT_EQ(m.title, QStringLiteral("Aviso"));
    EXPECT_EQ(m.icon, drav::dlg::Icon::Warning);
    EXPECT_EQ(m.text,
              QStringLiteral("O banco de dados não pôde ser atualizado para esta versão do programa:\r"
                             "- índice idempresa_data de tbproducao (idempresa, data): o usuário do banco "
                             "de dados não tem permissão de alterar tabelas (ALTER)\r"
                             "O programa continua, mas pode ficar mais lento. Rode \"dravtolvera-lote "
                             "atualiza-banco\" com um usuário do banco de dados que possa alterar tabelas."));
    EXPECT_EQ(indicesDaProducao(), antes);
    EXPECT_FALSE(splash.lbLinha->isVisible());
    EXPECT_EQ(dm->ConexaoBD.query(QStringLiteral("SELECT COUNT(*) FROM tbproducao")).integer(0, 0), 0)
        << "the connection goes on working";
}

} // namespace
