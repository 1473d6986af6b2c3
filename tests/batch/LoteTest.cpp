// dravtolvera-lote against the private server: each command's work, its
// refusals (exit 1, nothing stored or written) and its database failures
// (exit 2).

#include "ColetaFixture.h"
#include "FolhaFixture.h"
#include "LoteFixture.h"
#include "TerminalSimulator.h"

#include "collection/ColetaTerminal.h"
#include "platform/collector/CollectorDriver.h"

#include "reports/CatalogoRelatorios.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

using namespace drav;
using namespace drav::test;

namespace {

// Drives the batch program's entry point inside the test process through executaLote, against the
// private test server, and checks each command's exit code, its summary and messages, and what it
// stored or wrote. The fixtures build on one another: LoteFolha adds a settings file to the
// payroll fixture's folder, LoteRelatorios reuses it for reports, and LoteColeta keeps an Ambiente
// that every run receives and that tests may change first. LoteTerminal adds a simulated terminal
// and its driver library, LoteImporta adds an import database, and LoteCriaBanco works on a
// database of its own, named after the process. Refusal cases check that nothing was stored or
// written and, for exports and reports, that the summary stayed empty.
class LoteFolha : public FolhaTest {
protected:
    void SetUp() override {
        FolhaTest::SetUp();
        // GTEST_SKIP in the base SetUp only marks the test as skipped and returns, so this check
        // keeps the rest of the setup from running for a skipped test.
        if (IsSkipped())
            return;
        // The settings file goes into the same folder that pastaPrograma names, so runs without
        // --ini find it there.
        gravaIni(pasta.path(), database->name());
    }
    Execucao lote(const QStringList &argumentos) {
        // The program folder is passed with a trailing '/', and exports without --pasta land in
        // it, as exportado() expects.
        return executaLote(argumentos, {.pastaPrograma = pasta.path() + u'/'});
    }
    QString exportado() const {
        // The name joins the team and the payment date of kExportaJunho: team 3 and 05/07/2010
        // give Exporta_3-05072010.TXT.
        return QDir(pasta.path()).filePath(QStringLiteral("Exporta_3-05072010.TXT"));
    }
};

// Positions matter to RefusedExportsWriteNoFile: index 1 holds the company, index 6 the start
// date, and indices 9 and 10 hold --pagamento and its value, so mid(2) drops the company and
// mid(0, 9) drops the payment day.
const QStringList kExportaJunho{"--empresa",  "1",           "exporta-folha", "--turma",
                                "3",          "--inicio",    "01/06/2010",    "--fim",
                                "30/06/2010", "--pagamento", "05/07/2010"};

TEST_F(LoteFolha, HelpListsEveryCommandAndEachCommandHasItsOwn) {
    // The general help must be a success (exit Feito), not a refusal, even though no command runs.
    const Execucao geral = lote({"--help"});
    EXPECT_EQ(geral.saida, lote::Feito);
    for (const char *nome : {"cria-banco", "atualiza-banco", "integra-colaboradores", "processa-coleta",
                             "exporta-folha", "relatorios", "relatorio"}) {
        // Each of the seven commands must show up in the general help indented by two spaces; the
        // other commands used further down are not checked here.
        EXPECT_TRUE(geral.resumo.contains(QStringLiteral("  %1").arg(QLatin1String(nome)))) << nome;
        const Execucao propria = lote({QLatin1String(nome), "--help"});
        EXPECT_EQ(propria.saida, lote::Feito) << nome;
        EXPECT_TRUE(propria.resumo.contains(QLatin1String(nome))) << texto(propria);
    }
}

TEST_F(LoteFolha, ExportWritesTheSameFileAsTheScreen) {
    dadosDoMes();
    // With "--exportar ambos" the file must match the golden file holding productivity and
    // entries; the run without the option in ExportIntoAnotherFolder matches the productivity-only
    // golden file.
    const Execucao e = lote(kExportaJunho + QStringList{"--exportar", "ambos"});

    ASSERT_EQ(e.saida, lote::Feito) << texto(e);
    // Counting newlines checks that a successful export prints exactly one summary line.
    EXPECT_EQ(e.resumo.count(u'\n'), 1) << "one summary line";
    EXPECT_TRUE(e.resumo.contains(QStringLiteral("Exporta_3-05072010.TXT"))) << texto(e);
    EXPECT_EQ(conteudo(exportado()),
              conteudo(QStringLiteral(DRAV_FOLHA_GOLDEN_DIR "/produtividade-e-lancamentos.TXT")));
}

TEST_F(LoteFolha, ExportIntoAnotherFolder) {
    dadosDoMes();
    QTemporaryDir outra;
    const Execucao e = lote(kExportaJunho + QStringList{"--pasta", outra.path()});

    ASSERT_EQ(e.saida, lote::Feito) << texto(e);
    EXPECT_EQ(conteudo(QDir(outra.path()).filePath(QStringLiteral("Exporta_3-05072010.TXT"))),
              conteudo(QStringLiteral(DRAV_FOLHA_GOLDEN_DIR "/produtividade.TXT")));
    // Exporting into another folder must leave the program folder holding nothing but its settings
    // file.
    EXPECT_EQ(arquivosGerados(pasta.path()), QStringList());
}

// Refused before or by the export: exit 1, a message, no file.
TEST_F(LoteFolha, RefusedExportsWriteNoFile) {
    struct Caso {
        const char *descricao;
        QStringList argumentos;
        const char *mensagem;
    };
    // The list is taken by value, so each case gets its own copy with only one position replaced,
    // and kExportaJunho stays intact.
    const auto com = [](QStringList args, int posicao, const QString &valor) {
        args[posicao] = valor;
        return args;
    };
    // The array is built before the loop, so the negative-quantity row is inserted before the
    // first case runs; the other cases are expected to be refused for their own reasons with that
    // row present.
    const Caso casos[] = {
        {"no company", kExportaJunho.mid(2), "Informe a empresa"},
        {"unknown company", com(kExportaJunho, 1, "99"), "Empresa 99 não cadastrada."},
        {"company no number", com(kExportaJunho, 1, "um"), "'um' não é um valor inteiro válido"},
        {"bad date", com(kExportaJunho, 6, "31/02/2010"), "'31/02/2010' não é uma data válida"},
        {"date of another form", com(kExportaJunho, 6, "2010-06-01"), "'2010-06-01' não é uma data válida"},
        {"no payment day", kExportaJunho.mid(0, 9), "Falta a opção --pagamento."},
        {"unknown choice", kExportaJunho + QStringList{"--exportar", "tudo"}, "'tudo': use produtividade"},
        {"unknown option", kExportaJunho + QStringList{"--turmas", "3"}, "Opção --turmas desconhecida"},
        {"option without value", kExportaJunho + QStringList{"--exportar"}, "Falta o valor de --exportar."},
        {"unknown command", {"exporta"}, "Comando exporta desconhecido"},
        {"no command", {"--empresa", "1"}, "Uso: dravtolvera-lote"},
        {"negative quantity",
         [this] {
             // No dadosDoMes here: this single production row with reference -3.00 in June is
             // enough to make the export refuse.
             producao(1, 1, 1234, 1, QStringLiteral("-3.00"), junho(3));
             return kExportaJunho;
         }(),
         "O colaborador 1234, evento 20, tem referência negativa (-3,00).\nNenhum arquivo foi gravado."},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.descricao);
        const Execucao e = lote(caso.argumentos);
        EXPECT_EQ(e.saida, lote::Recusado) << texto(e);
        // The expected messages carry accented characters such as "não", hence fromUtf8 on the C
        // strings.
        EXPECT_TRUE(e.mensagens.contains(QString::fromUtf8(caso.mensagem))) << texto(e);
        // A refusal must print nothing to the summary stream; everything goes to the messages.
        EXPECT_EQ(e.resumo, QString());
        EXPECT_EQ(arquivosGerados(pasta.path()), QStringList());
    }
}

TEST_F(LoteFolha, AnExportIntoAFolderThatCannotBeWrittenIsRefused) {
    dadosDoMes();
    // A folder that does not exist counts as a refusal (exit 1), not as a database failure.
    const Execucao e = lote(kExportaJunho + QStringList{"--pasta", pasta.path() + "/nao/existe"});
    EXPECT_EQ(e.saida, lote::Recusado) << texto(e);
    EXPECT_TRUE(e.mensagens.contains(QStringLiteral("Não foi possível gravar o arquivo"))) << texto(e);
}

TEST_F(LoteFolha, ConnectionFailuresExitWithTwoAndAMissingSettingsFileWithOne) {
    // This overwrites the settings file that SetUp wrote, so the run connects with a wrong
    // password and must fail with exit 2.
    gravaIni(pasta.path(), database->name(), QStringLiteral("senha-errada"));
    const Execucao errada = lote(kExportaJunho);
    EXPECT_EQ(errada.saida, lote::FalhaBanco) << texto(errada);
    EXPECT_TRUE(errada.mensagens.startsWith(QStringLiteral("Falha no banco de dados: "))) << texto(errada);

    // The named file does not exist; exit 1 rather than 2 shows that the run did not fall back to
    // BdMysql.ini in the program folder, whose wrong password would have given a database failure.
    const Execucao semArquivo = lote(QStringList{"--ini", pasta.path() + "/outro.ini"} + kExportaJunho);
    EXPECT_EQ(semArquivo.saida, lote::Recusado) << texto(semArquivo);
    EXPECT_TRUE(semArquivo.mensagens.contains(QStringLiteral("Arquivo de configuração não encontrado")));
    EXPECT_EQ(arquivosGerados(pasta.path()), QStringList());
}

TEST_F(LoteFolha, TheSettingsFileMayComeFromElsewhere) {
    dadosDoMes();
    QTemporaryDir outra;
    const QString ini = gravaIni(outra.path(), database->name());
    // Removing the default settings file makes a success possible only through the file named by
    // --ini; the export still lands in the program folder, not beside that file.
    QFile::remove(QDir(pasta.path()).filePath(QStringLiteral("BdMysql.ini")));
    const Execucao e = lote(QStringList{"--ini", ini} + kExportaJunho);
    EXPECT_EQ(e.saida, lote::Feito) << texto(e);
    EXPECT_TRUE(QFileInfo::exists(exportado()));
}

// ---- reports

class LoteRelatorios : public LoteFolha {};

TEST_F(LoteRelatorios, TheListNamesEveryReportOfTheCatalogue) {
    const Execucao e = lote({"relatorios"});
    ASSERT_EQ(e.saida, lote::Feito) << texto(e);
    // Blank lines are dropped, so the count compares one line per catalogue entry in the
    // catalogue's order.
    const QStringList linhas = e.resumo.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), qsizetype(relatorios::catalogoRelatorios().size()));
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const relatorios::EntradaRelatorio &r = relatorios::catalogoRelatorios()[size_t(i)];
        // Each line must begin with the report's class name, a tab, then its menu text.
        EXPECT_TRUE(linhas[i].startsWith(r.classe + u'\t' + r.menu)) << linhas[i].toStdString();
    }
}

// Values for the filters a report needs, by name: June's period, the
// company's own workers and team 3. Optional choices stay at "all", choices
// among fixed values at their default.
QStringList filtrosDeTeste(const relatorios::EntradaRelatorio &r) {
    QStringList args;
    for (const relatorios::Filtro &f : r.filtros) {
        // Only required filters get a value; optional ones are left out so the program applies its
        // own default.
        if (!f.obrigatorio())
            continue;
        args << QStringLiteral("--") + f.nome;
        if (f.nome == u"inicio")
            args << QStringLiteral("01/06/2010");
        else if (f.nome == u"fim")
            args << QStringLiteral("30/06/2010");
        else if (f.nome == u"extraEmpresa")
            args << QStringLiteral("empresa");
        else
            args << QStringLiteral("3");
    }
    // For a report needing inicio, fim and turma this returns --inicio 01/06/2010 --fim 30/06/2010
    // --turma 3; any required filter other than the dates and extraEmpresa gets "3".
    return args;
}

TEST_F(LoteRelatorios, EveryReportOfTheCataloguePrintsToPdfByName) {
    dadosDoMes();
    // Company 1 gets a variety so TFrVariedade has something to print; RefusedReportsWriteNoPdf
    // shows that an empty report is refused.
    conn().execute(QStringLiteral("INSERT INTO tbvariedade (idvariedade, descricao, idempresa) "
                                  "VALUES (1, 'CATUAI', 1)"));
    for (const relatorios::EntradaRelatorio &r : relatorios::catalogoRelatorios()) {
        SCOPED_TRACE(r.classe.toStdString());
        // The PDF goes into the program folder, named after the report class, and the summary must
        // name that same path.
        const QString pdf = QDir(pasta.path()).filePath(r.classe + QStringLiteral(".pdf"));
        const Execucao e =
            lote(QStringList{"--empresa", "1", "relatorio", r.classe, "--pdf", pdf} + filtrosDeTeste(r));
        ASSERT_EQ(e.saida, lote::Feito) << texto(e);
        // A PDF file always begins with the bytes "%PDF", so this checks that a real PDF was
        // written.
        EXPECT_TRUE(conteudo(pdf).startsWith("%PDF")) << pdf.toStdString();
        EXPECT_TRUE(e.resumo.contains(pdf)) << texto(e);
        // Every variant of every choice among fixed values prints too.
        for (const relatorios::Filtro &f : r.filtros)
            for (const relatorios::OpcaoFiltro &o : f.opcoes) {
                SCOPED_TRACE((f.nome + u' ' + o.nome).toStdString());
                // Removing the earlier PDF first means the existence check below reflects only
                // this variant's run.
                QFile::remove(pdf);
                const Execucao v = lote(QStringList{"--empresa", "1", "relatorio", r.classe, "--pdf", pdf,
                                                    "--" + f.nome, o.nome} +
                                        filtrosDeTeste(r));
                // A variant may be refused, but only if it left no PDF behind; any other exit, a
                // database failure included, fails the test.
                EXPECT_TRUE(v.saida == lote::Feito || (v.saida == lote::Recusado && !QFileInfo::exists(pdf)))
                    << texto(v);
            }
    }
}

TEST_F(LoteRelatorios, TheListGivesEachFiltersKindAndChoices) {
    const Execucao e = lote({"relatorios"});
    ASSERT_EQ(e.saida, lote::Feito) << texto(e);
    const QString analitico =
        e.resumo.split(u'\n').filter(QStringLiteral("TFrResumoPgtoAnaliticoq")).value(0);
    // Required filters appear bare with their value's form, optional ones in brackets, and fixed
    // choices are listed with "|" and their default.
    EXPECT_TRUE(analitico.endsWith(QStringLiteral(
        "\t--inicio dd/mm/aaaa --fim dd/mm/aaaa [--extraEmpresa empresa|extra-empresa (padrão: empresa)] "
        "[--colaborador N]")))
        << analitico.toStdString();
}

// Text where a date or a number belongs never reaches the server as text:
// refused with the filter's name, exit 1, no PDF, before the database is
// reached (this settings file names a server nobody listens on).
TEST_F(LoteRelatorios, AValueOfTheWrongKindIsRefusedBeforeAnythingRuns) {
    const QString pdf = QDir(pasta.path()).filePath(QStringLiteral("r.pdf"));
    const QString semServidor = QDir(pasta.path()).filePath(QStringLiteral("fora.ini"));
    {
        // The inner block ends the IniFile's lifetime before any run reads the file; port 1 on the
        // local host is given both as text and as a number.
        IniFile ini(semServidor);
        gravaBdados(ini,
                    {QStringLiteral("127.0.0.1"), QStringLiteral("nada"), QStringLiteral("root"),
                     QStringLiteral("x"), QStringLiteral("1")},
                    1);
    }
    const QStringList analitico{
        "--ini", semServidor, "--empresa", "1", "relatorio", "TFrResumoPgtoAnaliticoq", "--pdf", pdf};
    struct Caso {
        QStringList filtros;
        QString mensagem;
    };
    // The cases cover quoted text in a date, text in a number, the nonexistent 30 February 2024, a
    // value outside the fixed choices, a repeated filter and a missing required one.
    const Caso casos[] = {
        {{"--inicio", "01/03/2025' or '1'='1", "--fim", "31/03/2025"},
         QStringLiteral("'01/03/2025' or '1'='1' não é uma data válida para --inicio (dd/mm/aaaa).")},
        {{"--inicio", "01/03/2025", "--fim", "31/03/2025", "--colaborador", "10 or 1=1"},
         QStringLiteral("'10 or 1=1' não é um número inteiro para --colaborador.")},
        {{"--inicio", "01/02/2024", "--fim", "30/02/2024"},
         QStringLiteral("'30/02/2024' não é uma data válida para --fim (dd/mm/aaaa).")},
        {{"--inicio", "01/03/2025", "--fim", "31/03/2025", "--extraEmpresa", "1"},
         QStringLiteral("'1' não é uma opção de --extraEmpresa: use empresa, extra-empresa.")},
        {{"--inicio", "01/03/2025", "--fim", "31/03/2025", "--colaborador", "1", "--colaborador", "2"},
         QStringLiteral("Informe --colaborador uma vez só.")},
        {{"--fim", "31/03/2025"},
         QStringLiteral("O relatório TFrResumoPgtoAnaliticoq pede --inicio dd/mm/aaaa.")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.mensagem.toStdString());
        const Execucao e = lote(analitico + caso.filtros);
        EXPECT_EQ(e.saida, lote::Recusado) << texto(e);
        // The message is compared in full after trimming, not by substring, so the filter's name
        // and expected form are part of the check.
        EXPECT_EQ(e.mensagens.trimmed(), caso.mensagem) << texto(e);
        // Because every case is refused before the PDF is opened, no file may exist at the path.
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
    // The same values, well formed, do reach the database (and fail there).
    const Execucao bem = lote(analitico + QStringList{"--inicio", "01/03/2025", "--fim", "31/03/2025"});
    // Exit 2 here, against exit 1 for every case above, shows that well-formed values pass
    // validation and only then meet the unreachable server.
    EXPECT_EQ(bem.saida, lote::FalhaBanco) << texto(bem);
}

TEST_F(LoteRelatorios, RefusedReportsWriteNoPdf) {
    const QString pdf = QDir(pasta.path()).filePath(QStringLiteral("r.pdf"));
    struct Caso {
        const char *descricao;
        QStringList argumentos;
        QString mensagem;
    };
    // The empty case takes its expected text from the catalogue entry itself, and uses company 2,
    // which has no varieties.
    const Caso casos[] = {
        {"unknown report",
         {"--empresa", "1", "relatorio", "TFrNada", "--pdf", pdf},
         QStringLiteral("Relatório TFrNada não existe")},
        {"no pdf", {"--empresa", "1", "relatorio", "TFrTurma"}, QStringLiteral("Falta a opção --pdf.")},
        {"filter it does not take",
         {"--empresa", "1", "relatorio", "TFrTurma", "--pdf", pdf, "--turma", "3"},
         QStringLiteral("O relatório TFrTurma não tem o filtro --turma.")},
        {"empty",
         {"--empresa", "2", "relatorio", "TFrVariedade", "--pdf", pdf},
         relatorios::entradaRelatorio(QStringLiteral("TFrVariedade"))->vazio()},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.descricao);
        const Execucao e = lote(caso.argumentos);
        EXPECT_EQ(e.saida, lote::Recusado) << texto(e);
        EXPECT_TRUE(e.mensagens.contains(caso.mensagem)) << texto(e);
        // None of the refusals may leave a file at the PDF path.
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

// ---- a collected file

class LoteColeta : public ColetaTest {
protected:
    void SetUp() override {
        ColetaTest::SetUp();
        // As in LoteFolha, a skip in the base SetUp does not stop this one, so it returns by hand.
        if (IsSkipped())
            return;
        gravaIni(pasta.path(), database->name());
        // Harvest 2024 for company 1 is what runs without --safra pick up, as
        // AStoredFileBecomesProductionAndPunches checks.
        conn().execute(
            QStringLiteral("INSERT INTO tbsafra (idsafra, descricao, idempresa) VALUES (2024, 'B', 1)"));
        // The environment is kept as a member so a test can change a field, such as the
        // time-attendance or driver path, before calling lote.
        ambiente = {.pastaPrograma = pasta.path() + u'/', .bancoPonto = ponto->name()};
    }
    QString arquivo(const QStringList &linhas, const QString &nome = QStringLiteral("COLETA.TXT")) {
        const QString caminho = QDir(pasta.path()).filePath(nome);
        QFile f(caminho);
        // A failed open fails the test but still returns the path, so the run then meets a missing
        // or stale file.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Lines are joined with CRLF, the last one included, and written as Latin-1; Truncate
        // means a second call with the same name replaces the earlier content.
        f.write((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        return caminho;
    }
    Execucao lote(const QStringList &argumentos) { return executaLote(argumentos, ambiente); }

    // The temporary folder is removed when the fixture is destroyed, taking the settings file and
    // any collected files with it.
    QTemporaryDir pasta;
    lote::Ambiente ambiente;
};

// All five lines fall on 6 May 2024, which is why a period from 07/05/2024 keeps none of them; the
// last two carry the same code a minute apart.
const QStringList kDia{
    linhaColetada("20240506060000", '3', "00012"), linhaColetada("20240506060510", 'F', "A1B2C"),
    linhaColetada("20240506060512", '4', "00005"), linhaColetada("20240506170000", 'F', "C0FFE"),
    linhaColetada("20240506170100", 'F', "C0FFE"),
};

TEST_F(LoteColeta, AStoredFileBecomesProductionAndPunches) {
    // Harvest 2023 is older than 2024, and 2030 belongs to company 7, so without --safra company
    // 1's latest harvest is 2024.
    conn().execute(QStringLiteral("INSERT INTO tbsafra (idsafra, descricao, idempresa) VALUES "
                                  "(2023, 'A', 1), (2030, 'OUTRA', 7)"));
    const Execucao e = lote({"--empresa", "1", "processa-coleta", arquivo(kDia)});

    ASSERT_EQ(e.saida, lote::Feito) << texto(e);
    EXPECT_EQ(e.resumo.count(u'\n'), 1) << texto(e);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbproducao where idsafra = 2024 and idempresa = 1")),
              1)
        << "the company's latest harvest";
    // The file yields one production row and two punches.
    EXPECT_EQ(contaPonto(QStringLiteral("select count(*) from capt")), 2);

    // The same file again, as when a backup copy is processed a second time.
    const Execucao outra = lote({"--empresa", "1", "processa-coleta", arquivo(kDia)});
    ASSERT_EQ(outra.saida, lote::Feito) << texto(outra);
    // The counts after the second run equal those after the first: processing the same file twice
    // adds no rows.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbproducao")), 1);
    EXPECT_EQ(contaPonto(QStringLiteral("select count(*) from capt")), 2) << "no punch twice";
}

// A database made before an index the program now needs: the command adds
// it, and says so; run again, it finds nothing to do.
TEST_F(LoteColeta, UpgradingTheDatabaseAddsWhatItLacksOnce) {
    // Dropping the index puts the database in the state the upgrade has to repair.
    conn().execute(QStringLiteral("ALTER TABLE tbproducao DROP INDEX idempresa_data"));
    const Execucao primeira = lote({"atualiza-banco"});
    ASSERT_EQ(primeira.saida, lote::Feito) << texto(primeira);
    EXPECT_EQ(primeira.resumo,
              QStringLiteral("Criado: índice idempresa_data de tbproducao (idempresa, data).\n"));
    // information_schema.statistics has one row per column of an index, so the two-column index
    // (idempresa, data) gives 2.
    EXPECT_EQ(
        conta(QStringLiteral("select count(*) from information_schema.statistics where table_schema = "
                             "database() and table_name = 'tbproducao' and index_name = 'idempresa_data'")),
        2);

    // The second run must find nothing to add and only report that the database is current.
    const Execucao segunda = lote({"atualiza-banco"});
    ASSERT_EQ(segunda.saida, lote::Feito) << texto(segunda);
    EXPECT_EQ(segunda.resumo,
              QStringLiteral("O banco de dados %1 já está atualizado.\n").arg(database->name()));
}

TEST_F(LoteColeta, TypeAndPeriodChooseWhatIsStored) {
    struct Caso {
        QStringList opcoes;
        qint64 producoes, pontos;
    };
    // Type 1 stores only production, type 2 only punches, and a period after the file's day stores
    // nothing of either.
    const Caso casos[] = {
        {{"--tipo", "1"}, 1, 0},
        {{"--tipo", "2"}, 0, 2},
        {{"--inicio", "07/05/2024", "--fim", "31/05/2024"}, 0, 0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.opcoes.join(u' ').toStdString());
        // Both tables are emptied before each case so the counts belong to that case alone.
        conn().execute(QStringLiteral("delete from tbproducao"));
        ponto->connection().execute(QStringLiteral("delete from capt"));
        const Execucao e = lote(
            QStringList{"--empresa", "1", "--safra", "2024", "processa-coleta", arquivo(kDia)} + caso.opcoes);
        ASSERT_EQ(e.saida, lote::Feito) << texto(e);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from tbproducao")), caso.producoes);
        EXPECT_EQ(contaPonto(QStringLiteral("select count(*) from capt")), caso.pontos);
    }
}

TEST_F(LoteColeta, ABadFileStoresNothing) {
    struct Caso {
        const char *descricao;
        QStringList argumentos;
    };
    // The extra line has month 13, so its date is invalid; the five good lines before it must not
    // be stored either.
    const QString ruim = arquivo(kDia + QStringList{linhaColetada("20241306070000", '4', "00003")});
    // The harvest case writes BOM.TXT instead of COLETA.TXT: the array is built before the loop,
    // and reusing the default name would overwrite the bad file before its case runs.
    const Caso casos[] = {
        {"a line whose date is no date", {"--empresa", "1", "processa-coleta", ruim}},
        {"a harvest the company has not",
         {"--empresa", "1", "--safra", "2019", "processa-coleta", arquivo(kDia, "BOM.TXT")}},
        {"no such file", {"--empresa", "1", "processa-coleta", pasta.path() + "/nada.txt"}},
        {"no file", {"--empresa", "1", "processa-coleta"}},
        {"type out of range", {"--empresa", "1", "processa-coleta", ruim, "--tipo", "3"}},
        {"period without its end", {"--empresa", "1", "processa-coleta", ruim, "--inicio", "01/05/2024"}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.descricao);
        const Execucao e = lote(caso.argumentos);
        EXPECT_EQ(e.saida, lote::Recusado) << texto(e);
        EXPECT_FALSE(e.mensagens.isEmpty());
        EXPECT_EQ(conta(QStringLiteral("select count(*) from tbproducao")), 0);
        // Every refusal leaves both the production table and the time-attendance punches empty.
        EXPECT_EQ(contaPonto(QStringLiteral("select count(*) from capt")), 0);
    }
}

TEST_F(LoteColeta, AMissingTimeAttendanceDatabaseIsAFailureAfterTheProductionWasKept) {
    // Only the time-attendance name is spoiled; the main database still works, so production is
    // stored first.
    ambiente.bancoPonto = ponto->name() + QStringLiteral("_nao_existe");
    const Execucao e = lote({"--empresa", "1", "--safra", "2024", "processa-coleta", arquivo(kDia)});

    // The run ends as a database failure (exit 2) even though part of the work was kept, and the
    // message says what was kept.
    EXPECT_EQ(e.saida, lote::FalhaBanco) << texto(e);
    EXPECT_TRUE(e.mensagens.contains(QStringLiteral("A produtividade e os atestados foram gravados.")))
        << texto(e);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbproducao")), 1);
    // No transaction may be left open on the main connection after the failure.
    EXPECT_FALSE(serverInTransaction(conn()));
}

// ---- collecting from the terminal

class LoteTerminal : public LoteColeta {
protected:
    void SetUp() override {
        LoteColeta::SetUp();
        if (IsSkipped())
            return;
        // The driver is looked up in the program folder under the platform's library file name.
        ambiente.bibliotecaDriver =
            QDir(pasta.path()).filePath(collector::CollectorDriver::libraryFileName());
        // Copying the test driver there makes the run load it; an ASSERT in SetUp stops the setup
        // and the test.
        ASSERT_TRUE(QFile::copy(QStringLiteral(MINIDRAV_LIBRARY), ambiente.bibliotecaDriver));
        // The simulator answers with four records of 6 May 2024, the last with a code not in kDia.
        simulador = std::make_unique<terminalsim::TerminalSimulator>(
            std::vector<collector::Record>{{"20240506060000", '3', "00012"},
                                           {"20240506060510", 'F', "A1B2C"},
                                           {"20240506060512", '4', "00005"},
                                           {"20240506061000", 'F', "7A7A7"}});
        // The pseudo-terminal must exist before the config below can point COM10 at its device
        // name.
        const std::string dispositivo = simulador->openPseudoTerminal();
        QFile cfg(QDir(pasta.path()).filePath(QStringLiteral("minidrav.cfg")));
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        // The driver reads COM10 from this file, so "--porta 10" reaches the simulator; the short
        // timeout and single retry keep the silent-terminal case quick.
        cfg.write(("COM10=" + dispositivo + "\nTimeout=200\nRetries=1\n").c_str());
        cfg.close();
        // The simulator starts only after its device and the config are in place.
        simulador->start();
    }
    void TearDown() override {
        // The simulator may not exist if SetUp returned early or an ASSERT stopped it, hence the
        // check; it is stopped before the base TearDown runs.
        if (simulador)
            simulador->stop();
        simulador.reset();
        LoteColeta::TearDown();
    }
    QStringList copias() const {
        // Backup copies are files starting with "COLETA " in the program folder's Backup
        // subfolder.
        return QDir(pasta.filePath(QStringLiteral("Backup")))
            .entryList({QStringLiteral("COLETA *")}, QDir::Files);
    }

    std::unique_ptr<terminalsim::TerminalSimulator> simulador;
};

TEST_F(LoteTerminal, CollectsStoresAndKeepsACopy) {
    const Execucao e = lote({"--empresa", "1", "--safra", "2024", "coleta", "--porta", "10"});

    ASSERT_EQ(e.saida, lote::Feito) << texto(e);
    // One production row for order 12 and worker 10 must come from the collected records.
    EXPECT_EQ(
        conta(QStringLiteral("select count(*) from tbproducao where idordem = 12 and idcolaborador = 10")),
        1);
    // One punch with company '007' must reach the time-attendance database.
    EXPECT_EQ(contaPonto(QStringLiteral("select count(*) from capt where empresa = '007'")), 1);
    // A successful collection keeps exactly one backup copy.
    EXPECT_EQ(copias().size(), 1);
}

TEST_F(LoteTerminal, ATerminalThatDoesNotAnswerOrABadPortStoresNothing) {
    struct Caso {
        const char *descricao;
        QStringList argumentos;
        int saida;
        QString mensagem;
    };
    // The terminal is silent for all three cases; the port cases are refused before it is asked
    // anything.
    simulador->setSilent(true);
    // A silent terminal is a failure (exit 2) whose message comes from the collection's status
    // text, while a bad or missing port is a refusal (exit 1).
    const Caso casos[] = {
        {"silent terminal",
         {"--empresa", "1", "coleta", "--porta", "10"},
         lote::FalhaBanco,
         coleta::mensagemStatus(collector::status::NoAnswer)},
        {"port zero",
         {"--empresa", "1", "coleta", "--porta", "0"},
         lote::Recusado,
         QStringLiteral("Porta COM0 inválida.")},
        {"no port", {"--empresa", "1", "coleta"}, lote::Recusado, QStringLiteral("Falta a opção --porta.")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.descricao);
        const Execucao e = lote(caso.argumentos);
        EXPECT_EQ(e.saida, caso.saida) << texto(e);
        EXPECT_TRUE(e.mensagens.contains(caso.mensagem)) << texto(e);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from tbproducao")), 0);
        // No case may leave a backup copy.
        EXPECT_TRUE(copias().isEmpty());
    }
}

TEST_F(LoteTerminal, AMissingDriverIsAFailureThatStoresNothing) {
    // A missing driver library is a failure (exit 2), not a refusal, and must store nothing.
    ambiente.bibliotecaDriver = pasta.filePath(QStringLiteral("nao-existe.so"));
    const Execucao e = lote({"--empresa", "1", "coleta", "--porta", "10"});
    EXPECT_EQ(e.saida, lote::FalhaBanco) << texto(e);
    EXPECT_FALSE(e.mensagens.isEmpty());
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbproducao")), 0);
}

// ---- the collection product's files

// A productivity line at 06:05:12.
QString linhaProdutividade(const char *data, const char *memoria, int ordem, int qtd) {
    // Qualified so the call names the fixture helper that also takes the time, rather than this
    // overload.
    return drav::test::linhaProdutividade(data, "06:05:12", memoria, ordem, qtd);
}

class LoteImporta : public LoteColeta {
protected:
    void SetUp() override {
        LoteColeta::SetUp();
        if (IsSkipped())
            return;
        // The import database is a time-attendance database of the Import kind, named to the
        // program through bancoImportacao.
        dravolta = std::make_unique<TimeAttendanceTestDatabase>(data::TimeAttendanceDatabase::Import);
        ambiente.bancoImportacao = dravolta->name();
    }
    void TearDown() override {
        // The import database is released before the base TearDown.
        dravolta.reset();
        LoteColeta::TearDown();
    }
    std::unique_ptr<TimeAttendanceTestDatabase> dravolta;
};

TEST_F(LoteImporta, ProductivityAndCertificateFilesAreStored) {
    const Execucao p = lote({"--empresa", "1", "--safra", "2024", "importa-produtividade",
                             arquivo({linhaProdutividade("20240506", "A1B2C", 12, 5),
                                      linhaProdutividade("20240506", "C0FFE", 44, 3)})});
    ASSERT_EQ(p.saida, lote::Feito) << texto(p);
    EXPECT_EQ(p.resumo.count(u'\n'), 1) << texto(p);
    // Two productivity lines for orders 12 and 44 become two rows in harvest 2024.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbproducao where idsafra = 2024")), 2);

    const Execucao a = lote({"--empresa", "1", "--safra", "2024", "importa-atestados",
                             arquivo({linhaAtestado("202405060730", "03052024", "A1B2C"),
                                      linhaAtestado("202405060730", "31022024", "C0FFE")})});
    ASSERT_EQ(a.saida, lote::Feito) << texto(a);
    // The second certificate's date, 31 February 2024, is invalid; unlike a bad productivity line,
    // it is skipped while the valid one is stored.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbatestado")), 1) << "the invalid line is skipped";
}

TEST_F(LoteImporta, ABadProductivityFileStoresNothing) {
    struct Caso {
        const char *descricao;
        QStringList linhas;
    };
    const Caso casos[] = {
        {"a date that is no date",
         {linhaProdutividade("20240506", "A1B2C", 12, 5), linhaProdutividade("20240230", "C0FFE", 44, 3)}},
        {"an order the company has not",
         {linhaProdutividade("20240506", "A1B2C", 12, 5), linhaProdutividade("20240506", "C0FFE", 99, 3)}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.descricao);
        const Execucao e = lote({"--empresa", "1", "importa-produtividade", arquivo(caso.linhas)});
        EXPECT_EQ(e.saida, lote::Recusado) << texto(e);
        EXPECT_TRUE(e.mensagens.contains(QStringLiteral("Linha 2"))) << texto(e);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from tbproducao")), 0);
        // After the refusal no transaction may remain open on the main connection.
        EXPECT_FALSE(serverInTransaction(conn()));
    }
}

// ---- the worker import

TEST_F(LoteColeta, WorkersComeFromTheTimeAttendanceCompany) {
    TimeAttendanceTestDatabase empresa(data::TimeAttendanceDatabase::Company);
    // des_docto '0099' becomes worker 99 and nom_user 'lia' is stored as 'LIA'; of the two rows,
    // one is added and one updated.
    empresa.connection().execute(
        QStringLiteral("INSERT INTO arquivo (des_docto, nom_user, memoria, provisorio) "
                       "VALUES ('0010', 'jose novo', 'A1B2C', 0), ('0099', 'lia', 'FF', 0)"));
    ambiente.bancoFuncionarios = empresa.name();
    const Execucao e = lote({"--empresa", "1", "integra-colaboradores", "--codigo", "001"});

    ASSERT_EQ(e.saida, lote::Feito) << texto(e);
    // The summary gives the counts of added and updated workers on one line.
    EXPECT_EQ(e.resumo, QStringLiteral("Colaboradores integrados: 1 incluídos, 1 atualizados.\n"));
    EXPECT_EQ(conn()
                  .query(QStringLiteral("select nome from tbcolaborador where idempresa = 1 and "
                                        "idcolaborador = 99"))
                  .text(0, 0),
              QStringLiteral("LIA"));
}

TEST_F(LoteColeta, ABadWorkerNumberImportsNobody) {
    TimeAttendanceTestDatabase empresa(data::TimeAttendanceDatabase::Company);
    empresa.connection().execute(
        QStringLiteral("INSERT INTO arquivo (des_docto, nom_user, memoria, provisorio) "
                       "VALUES ('0099', 'lia', 'FF', 0), ('12A', 'rui', 'EE', 0)"));
    ambiente.bancoFuncionarios = empresa.name();
    // The count before the runs is the baseline each refused run must leave unchanged.
    const qint64 antes = conta(QStringLiteral("select count(*) from tbcolaborador"));
    for (const QStringList &args :
         {QStringList{"--empresa", "1", "integra-colaboradores", "--codigo", "001"},
          QStringList{"--empresa", "1", "integra-colaboradores", "--codigo", "0;1"}}) {
        // The rows include des_docto '12A', which is no number; each run must be refused.
        const Execucao e = lote(args);
        EXPECT_EQ(e.saida, lote::Recusado) << texto(e);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from tbcolaborador")), antes);
    }
}

// ---- creating the database

class LoteCriaBanco : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a test server the whole fixture is skipped before any connection is tried.
        if (!haveServer())
            GTEST_SKIP() << "no test server";
        admin.connect(serverParams());
        // The database name carries the process id, so test processes running at the same time do
        // not share it.
        banco = QStringLiteral("drav_lote_%1").arg(QCoreApplication::applicationPid());
    }
    void TearDown() override {
        // The database is dropped whenever the admin connection exists, whether or not the test
        // created it.
        if (admin.isConnected())
            admin.execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(banco));
    }
    bool existe() {
        // The name is bound as a parameter, and exactly one matching schema means the database
        // exists.
        return admin
                   .query(QStringLiteral(
                              "select count(*) from information_schema.schemata where schema_name = :b"),
                          {{QStringLiteral("b"), banco}})
                   .integer(0, 0) == 1;
    }
    Execucao lote(const QStringList &argumentos) {
        return executaLote(argumentos, {.pastaPrograma = pasta.path() + u'/'});
    }

    db::Connection admin;
    QString banco;
    QTemporaryDir pasta;
};

TEST_F(LoteCriaBanco, CreatesTheDatabaseOnceWithItsTablesAndCities) {
    gravaIni(pasta.path(), banco);
    const Execucao e = lote({"cria-banco"});

    ASSERT_EQ(e.saida, lote::Feito) << texto(e);
    EXPECT_EQ(e.resumo, QStringLiteral("Banco de dados %1 criado.\n").arg(banco));
    // A new database must hold 41 tables.
    EXPECT_EQ(
        admin
            .query(QStringLiteral("select count(*) from information_schema.tables where table_schema = :b"),
                   {{QStringLiteral("b"), banco}})
            .integer(0, 0),
        41);
    // The city table must be filled, with more than 5000 rows.
    EXPECT_GT(admin.query(QStringLiteral("select count(*) from `%1`.tbcidade").arg(banco)).integer(0, 0),
              5000);

    // A second run is still a success, and only reports that the database already exists.
    const Execucao outra = lote({"cria-banco"});
    EXPECT_EQ(outra.saida, lote::Feito) << texto(outra);
    EXPECT_EQ(outra.resumo, QStringLiteral("O banco de dados %1 já existe.\n").arg(banco));
}

TEST_F(LoteCriaBanco, AServerThatRefusesTheAccountCreatesNothing) {
    gravaIni(pasta.path(), banco, QStringLiteral("senha-errada"));
    const Execucao e = lote({"cria-banco"});
    // A refused login is a database failure (exit 2) with a message.
    EXPECT_EQ(e.saida, lote::FalhaBanco) << texto(e);
    EXPECT_FALSE(e.mensagens.isEmpty());
    // The admin connection, which uses the right password, confirms that no database was left
    // behind.
    EXPECT_FALSE(existe());
}

} // namespace
