// The payroll file of a team and a month, byte for byte against the golden
// files in golden/, for each "Exportar" choice; refusals leave no file.
//
// To change a golden file on purpose, run this test once with
// DRAV_GRAVA_GOLDEN=1: it writes the files it produced over the goldens and
// fails, so that such a run never counts as passing. Review the diff, commit.

#include "payroll/ConsultasFolha.h"

#include "FolhaFixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace drav::folha;

namespace {

class ExportacaoFolhaTest : public drav::test::FolhaTest {
protected:
    FiltroExportacao filtro(Exportar exportar) const {
        return {.empresa = 1,
                .turma = 3,
                .inicio = junho(1),
                .fim = junho(30),
                .pagamento = pagamento(),
                .exportar = exportar};
    }
    QString exporta(const FiltroExportacao &f) {
        ConsultasExportacao consultas(dm->ConexaoBD);
        return exportaFolha(consultas, f, pasta.path());
    }
    // Compares with golden/<nome>, or rewrites it when asked to.
    static void confereGolden(const QString &caminho, const QString &nome) {
        // DRAV_GOLDEN_DIR is a string-literal macro, so it is pasted with "/" at compile time;
        // `nome` is then appended, giving golden/<nome> under that directory.
        const QString golden = QStringLiteral(DRAV_GOLDEN_DIR "/") + nome;
        // The produced bytes are read before either branch. conteudo gives "<sem arquivo>" when
        // the file cannot be opened, so a missing export fails the comparison instead of matching
        // an empty golden.
        const QByteArray produzido = conteudo(caminho);
        // Only whether the variable is set is checked, not its value, so DRAV_GRAVA_GOLDEN=0 still
        // rewrites the goldens.
        if (qEnvironmentVariableIsSet("DRAV_GRAVA_GOLDEN")) {
            QFile arquivo(golden);
            ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
            arquivo.write(produzido);
            // FAIL() returns from confereGolden only, so the comparison below is skipped. The loop
            // in EachChoiceWritesItsGoldenFile still goes on, and each remaining choice rewrites
            // its own golden in the same run.
            FAIL() << "golden " << nome.toStdString() << " rewritten: review it and run the test again";
        }
        // EXPECT rather than ASSERT, so each golden of the loop reports its own mismatch under its
        // name.
        EXPECT_EQ(produzido, conteudo(golden)) << nome.toStdString();
    }
};

// All three choices export the same month of dadosDoMes. Each choice overwrites the previous file,
// because the name depends only on the team and the payment day.
TEST_F(ExportacaoFolhaTest, EachChoiceWritesItsGoldenFile) {
    dadosDoMes();
    const std::pair<Exportar, const char *> casos[] = {
        {Exportar::Produtividade, "produtividade.TXT"},
        {Exportar::Lancamentos, "lancamentos.TXT"},
        {Exportar::ProdutividadeELancamentos, "produtividade-e-lancamentos.TXT"},
    };
    for (const auto &[exportar, golden] : casos) {
        const QString caminho = exporta(filtro(exportar));
        // The name is Exporta_<team>-<payment day as ddMMyyyy>.TXT: team 3 paid on 5 July 2010
        // gives Exporta_3-05072010.TXT.
        EXPECT_EQ(caminho, QDir(pasta.path()).filePath(QStringLiteral("Exporta_3-05072010.TXT")));
        confereGolden(caminho, QString::fromLatin1(golden));
    }
}

TEST_F(ExportacaoFolhaTest, EveryLineHasEightyCharactersAndCrLf) {
    dadosDoMes();
    const QByteArray arquivo = conteudo(exporta(filtro(Exportar::ProdutividadeELancamentos)));
    ASSERT_FALSE(arquivo.isEmpty());
    ASSERT_TRUE(arquivo.endsWith("\r\n"));
    // Splitting on '\n' leaves each CR on its line, so a line of 80 characters plus CR has size
    // 81. The final CR LF leaves one empty piece at the end.
    QList<QByteArray> linhas = arquivo.split('\n');
    linhas.removeLast(); // after the last CR LF
    // The combined export of dadosDoMes has 8 lines.
    EXPECT_EQ(linhas.size(), 8);
    for (const QByteArray &linha : linhas) {
        EXPECT_EQ(linha.size(), 81) << linha.constData();
        // Each record's last character before CR is 'N'.
        EXPECT_TRUE(linha.endsWith("N\r")) << linha.constData();
    }
}

TEST_F(ExportacaoFolhaTest, AnEmptyPeriodGivesAnEmptyFileWithTheTeamAndPaymentDay) {
    dadosDoMes();
    FiltroExportacao f = filtro(Exportar::ProdutividadeELancamentos);
    // A one-day period in 2009 with no rows, and a team and payment day unlike the other tests.
    // This shows the file name comes from the filter, not from any data.
    f.inicio = f.fim = QDate(2009, 1, 1);
    f.turma = 0;
    f.pagamento = QDate(2009, 2, 3);
    const QString caminho = exporta(f);
    // Team 0 paid on 3 February 2009 gives Exporta_0-03022009.TXT.
    EXPECT_EQ(QFileInfo(caminho).fileName(), "Exporta_0-03022009.TXT");
    EXPECT_TRUE(QFileInfo::exists(caminho));
    // An empty QByteArray here proves a zero-byte file was created, since a file that cannot be
    // opened would read as "<sem arquivo>".
    EXPECT_EQ(conteudo(caminho), QByteArray());
}

TEST_F(ExportacaoFolhaTest, ExportingChangesNoDataAndGivesTheSameFileAgain) {
    dadosDoMes();
    // The counts are active production rows (status 'A'), certificates and entries. Neither export
    // may add or remove any of them.
    const auto contagens = [this] {
        return std::vector<qint64>{
            conta(QStringLiteral("SELECT COUNT(*) FROM tbproducao WHERE status = 'A'")),
            conta(QStringLiteral("SELECT COUNT(*) FROM tbatestado")),
            conta(QStringLiteral("SELECT COUNT(*) FROM tblancamento"))};
    };
    const auto antes = contagens();
    const QByteArray primeiro = conteudo(exporta(filtro(Exportar::ProdutividadeELancamentos)));
    // Two exports of the same filter give the same bytes.
    EXPECT_EQ(conteudo(exporta(filtro(Exportar::ProdutividadeELancamentos))), primeiro);
    EXPECT_EQ(contagens(), antes);
    // After exporting, the client side of the connection is no longer inside a transaction.
    EXPECT_FALSE(dm->ConexaoBD.inTransaction());
}

TEST_F(ExportacaoFolhaTest, CertificatesUnderTwoCompaniesOrderZeroKeepTheirOwnEvents) {
    // This gives company 2 an order 0, with event 11, which the fixture leaves out.
    ordem(2, 0, 11, 0);
    atestado(1, 1234, 1, junho(2));
    atestado(1, 1234, 1, junho(3));
    atestado(2, 1234, 1, junho(9));
    ConsultasExportacao consultas(dm->ConexaoBD);
    consultas.abre(filtro(Exportar::Lancamentos));
    // Each certificate row is one day, written in hundredths. Company 1's two days give referencia
    // 200 under event 10, and company 2's one day gives 100 under its own event 11.
    const std::vector<LinhaFolha> esperadas{{.matricula = 1234, .evento = 10, .referencia = 200},
                                            {.matricula = 1234, .evento = 11, .referencia = 100}};
    EXPECT_EQ(consultas.linhas(), esperadas);
}

TEST_F(ExportacaoFolhaTest, WithoutTheCompanysOrderZeroNoCertificateLineIsWritten) {
    atestado(1, 1234, 1, junho(2));
    atestado(1, 123456789, 1, junho(3));
    // This removes every order 0. In the fixture only company 1 has one, so no certificate has an
    // order 0 left.
    conn().execute(QStringLiteral("DELETE FROM tbordem WHERE idordem = 0"));
    lancamento(1, 1234, 40, 8, QStringLiteral("150.5"), junho(10));
    ConsultasExportacao consultas(dm->ConexaoBD);
    consultas.abre(filtro(Exportar::ProdutividadeELancamentos));
    // Only the entry remains. Its referencia 8 and valor 150.5 become 800 and 15050 in hundredths,
    // and the two certificates give no line.
    const std::vector<LinhaFolha> esperadas{
        {.matricula = 1234, .evento = 40, .referencia = 800, .valor = 15050}};
    EXPECT_EQ(consultas.linhas(), esperadas);
}

TEST_F(ExportacaoFolhaTest, ValuesAddUpExactlyBeforeTheyAreRounded) {
    // In binary floats 12,3 × 0,35 + 0,2 × 0,35 is 4,37499999...: 4,37. Exactly it is 4,375: 4,38.
    producao(1, 1, 1234, 1, QStringLiteral("12.30"), junho(1));
    producao(1, 1, 1234, 1, QStringLiteral("0.20"), junho(2));
    // 0,1 + 0,2 + 0,2 = 0,5 → 0 units (to even); 0,5 × 1,25 = 0,625 → 0,63.
    producao(1, 2, 123456789, 1, QStringLiteral("0.10"), junho(1));
    producao(1, 2, 123456789, 1, QStringLiteral("0.20"), junho(2));
    producao(1, 2, 123456789, 1, QStringLiteral("0.20"), junho(3));
    ConsultasExportacao consultas(dm->ConexaoBD);
    consultas.abre(filtro(Exportar::Produtividade));
    // For 1234, the quantities 12,30 and 0,20 add to 12,50, which rounds to even as 12, so
    // referencia is 1200. For 123456789, the event is order 2's event 30.
    const std::vector<LinhaFolha> esperadas{
        {.matricula = 1234, .evento = 20, .referencia = 1200, .valor = 438},
        {.matricula = 123456789, .evento = 30, .referencia = 0, .valor = 63}};
    EXPECT_EQ(consultas.linhas(), esperadas);
}

TEST_F(ExportacaoFolhaTest, ConsecutiveRowsOfOneWorkerAndEventMakeOneLine) {
    // A Dataset of literal rows bypasses the tables, so linhasProducao and linhasAtestado are
    // checked on their grouping and rounding alone.
    drav::ds::Dataset producao(conn());
    // Quantities round row by row (0,5 → 0 twice); values add up before rounding (0,005 + 0,005 → 0,01).
    producao.setSql(QStringLiteral(
        "select 1234 as idcolaborador, 20 as idevento, 0.50 as totalos, 0.005000 as valortotalos union all "
        "select 1234, 20, 0.50, 0.005000 union all select 1234, 30, 2.50, 1.000000 union all "
        "select 77, 30, 1.00, 0.004999"));
    producao.open();
    // A change of event (1234, 20 → 30) or of worker (1234 → 77) starts a new line. 2,50 rounds to
    // even as 2 (200), and 0,004999 is worth 0.
    const std::vector<LinhaFolha> esperadas{
        {.matricula = 1234, .evento = 20, .referencia = 0, .valor = 1},
        {.matricula = 1234, .evento = 30, .referencia = 200, .valor = 100},
        {.matricula = 77, .evento = 30, .referencia = 100, .valor = 0}};
    EXPECT_EQ(linhasProducao(producao), esperadas);

    drav::ds::Dataset atestados(conn());
    atestados.setSql(QStringLiteral("select 1 as idcolaborador, 10 as idevento, 2 as totaldias union all "
                                    "select 1, 10, 3 union all select 2, 10, 1 union all select 1, 10, 1"));
    atestados.open();
    // Only adjacent rows merge. Worker 1's first two rows give 2 + 3 = 5 days (500), worker 2
    // follows, and worker 1's last row is a separate line of 100 because it is not next to the
    // others.
    const std::vector<LinhaFolha> dias{{.matricula = 1, .evento = 10, .referencia = 500},
                                       {.matricula = 2, .evento = 10, .referencia = 100},
                                       {.matricula = 1, .evento = 10, .referencia = 100}};
    EXPECT_EQ(linhasAtestado(atestados), dias);
}

// One refusal case: its name for the report, the rows it inserts, and the start of the message the
// export must throw.
struct CasoRecusa {
    const char *descricao;
    std::function<void()> prepara;
    const char *trecho;
};

TEST_F(ExportacaoFolhaTest, AmountsAndEventsWithNoPlaceRefuseTheWholeExport) {
    const CasoRecusa casos[] = {
        {"negative price",
         [this] {
             // An order priced -0,5: 4,00 units at -0,5 give the value -2,00 quoted in the
             // expected message.
             ordem(1, 5, 20, -0.5);
             producao(1, 5, 1234, 1, QStringLiteral("4.00"), junho(3));
         },
         "O colaborador 1234, evento 20, tem valor negativo (-2,00)."},
        {"negative quantity", [this] { producao(1, 1, 1234, 1, QStringLiteral("-3.00"), junho(3)); },
         "O colaborador 1234, evento 20, tem referência negativa (-3,00)."},
        {"event of five digits",
         [this] {
             // Event 10000 has five digits.
             ordem(1, 6, 10000, 1);
             producao(1, 6, 123456789, 1, QStringLiteral("1.00"), junho(3));
         },
         "O colaborador 123456789, evento 10000, tem um código de evento"},
        {"negative entry", [this] { lancamento(1, 77, 40, 1, QStringLiteral("-9.90"), junho(3)); },
         "O colaborador 77, evento 40, tem valor negativo (-9,90)."},
    };
    for (const CasoRecusa &caso : casos) {
        // Production and entries are cleared before each case, so only the case's own rows can
        // cause the refusal. Orders added by earlier cases stay, but no rows use them any more.
        conn().execute(QStringLiteral("DELETE FROM tbproducao"));
        conn().execute(QStringLiteral("DELETE FROM tblancamento"));
        caso.prepara();
        // This is the file the export would have written for team 3 paid on 5 July 2010.
        const QString caminho = QDir(pasta.path()).filePath(QStringLiteral("Exporta_3-05072010.TXT"));
        try {
            exporta(filtro(Exportar::ProdutividadeELancamentos));
            // Reaching this line means exportaFolha returned without throwing.
            ADD_FAILURE() << caso.descricao << ": exported";
        } catch (const ErroExportacao &e) {
            // Only the start of the message is compared. Amounts in it use a decimal comma, as in
            // -2,00.
            EXPECT_TRUE(e.mensagem().startsWith(QString::fromUtf8(caso.trecho))) << e.what();
        }
        // A refused export must leave no file behind, not even a partial one.
        EXPECT_FALSE(QFileInfo::exists(caminho)) << caso.descricao;
    }
}

} // namespace

// Another office commits a collection (a certificate, a production, an
// entry) after the export read the certificates and before it reads the
// production: the file is the export of one moment, never the certificates
// of before with the production of after.
TEST_F(ExportacaoFolhaTest, ACollectionCommittedBetweenTheQueriesGivesTheFileOfOneMoment) {
    dadosDoMes();
    const FiltroExportacao f = filtro(Exportar::ProdutividadeELancamentos);
    const QByteArray antes = conteudo(exporta(f));
    // The hook inserts the three rows once, before the export's first statement containing "from
    // tbproducao", which is after the certificates were read.
    drav::test::onceBeforeStatement(dm->ConexaoBD, QStringLiteral("from tbproducao"), [this] {
        atestado(1, 1234, 1, junho(20));
        producao(1, 1, 1234, 1, QStringLiteral("40.00"), junho(20));
        lancamento(1, 1234, 40, 3, QStringLiteral("30"), junho(20));
    });
    // `durante` must match one of the two exports made without interference.
    const QByteArray durante = conteudo(exporta(f));
    // The observer is cleared so the third export sees the new rows with nothing injected.
    dm->ConexaoBD.setStatementObserver({});
    const QByteArray depois = conteudo(exporta(f));

    // The inserted rows must change the file, or the check below would pass trivially.
    ASSERT_NE(antes, depois);
    EXPECT_TRUE(durante == antes || durante == depois) << durante.toStdString();
    // This checks the server side, not only the client flag checked in
    // ExportingChangesNoDataAndGivesTheSameFileAgain.
    EXPECT_FALSE(drav::test::serverInTransaction(dm->ConexaoBD));
}

TEST_F(ExportacaoFolhaTest, TheFinancialRecordReadsItsTwoGridsAtOneMoment) {
    dadosDoMes();
    ConsultasFicha ficha(dm->ConexaoBD);
    // Here the hook fires before the entries query, which is after the production grid was read.
    drav::test::onceBeforeStatement(dm->ConexaoBD, QStringLiteral("from tblancamento"), [this] {
        producao(1, 1, 1234, 1, QStringLiteral("40.00"), junho(20));
        lancamento(1, 1234, 40, 3, QStringLiteral("30"), junho(20));
    });
    ficha.abre(1, 1234, junho(1), junho(30));
    dm->ConexaoBD.setStatementObserver({});
    // One entry means the entries were read at the moment of the production, without the entry
    // committed in between.
    EXPECT_EQ(ficha.ZROLancamento.recordCount(), 1) << "the entry committed after the production was read";
    // Reopening the record reads the new entry, so the same worker and period now have 2.
    ficha.abre(1, 1234, junho(1), junho(30));
    EXPECT_EQ(ficha.ZROLancamento.recordCount(), 2);
}
