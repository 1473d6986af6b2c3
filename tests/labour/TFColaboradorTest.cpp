// The workers screen and the worker import from the time-attendance
// database: workers created or updated (team and dismissed flag kept),
// nothing kept of a run that failed, and the team look-up that writes the
// team, never the worker's own name.

#include "labour/TFColaborador.h"

#include "data/TdmDados.h"
#include "data/sql/SqlScripts.h"
#include "forms/Reabre.h"
#include "labour/IntegraColaboradores.h"
#include "platform/widgets/DbChoices.h"

#include "CadastroFixture.h"
#include "TimeAttendanceTestDatabase.h"

#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace dlg = drav::dlg;
namespace labour = drav::labour;
using drav::ds::State;
using drav::test::dialogs;

namespace {

const QString kErro = QStringLiteral("Erro na Integração dos Colaboradores, Verifique !!!");

class TFColaboradorTest : public CadastroTest {
protected:
    void SetUp() override {
        CadastroTest::SetUp();
        if (IsSkipped())
            return;
        insereTurmas();
        // Worker 99 exists only in this system and sits in team 5 with the dismissed flag S.
        // Worker 42 belongs to company 2 and shares its id with a registration number that the
        // import brings into company 1, so every import must leave both of these rows as they are.
        conn().executeScript(QStringLiteral(
            "INSERT INTO tbcolaborador (idcolaborador, nome, idempresa, idturma, memoria, demitido) VALUES"
            " (99, 'SO DESTE SISTEMA', 1, 5, 'FF', 'S'), (42, 'DA OUTRA EMPRESA', 2, 0, 'EE', 'N');"));
        // The time-attendance database is built at company level. pontoConn is a direct connection
        // to it, used only to seed and change its `arquivo` table.
        ponto = std::make_unique<drav::test::TimeAttendanceTestDatabase>(
            drav::data::TimeAttendanceDatabase::Company);
        pontoConn = ponto->openConnection();
        form = std::make_unique<TFColaborador>(nullptr);
        // The hook replaces how the form gets its server parameters. Each database name it is
        // asked for goes into bancosPedidos, and it returns the test database's parameters. The
        // tests can then check which name a typed code produced ("001" gives "emp001") and that a
        // refused code never reaches the hook.
        form->ParametrosDravolta = [this](const QString &banco) {
            bancosPedidos << banco;
            return ponto->params();
        };
    }
    // Objects are released in reverse order of dependence: the form first, since it may still hold
    // a connection to the time-attendance database, then the direct connection, then the test
    // database, then the base fixture.
    void TearDown() override {
        form.reset();
        pontoConn.reset();
        ponto.reset();
        CadastroTest::TearDown();
    }
    // The caller's text becomes the VALUES list of (des_docto, nom_user, memoria, provisorio) as
    // it is, so any quote inside a value must already be doubled.
    void arquivo(const QString &valores) {
        pontoConn->execute("INSERT INTO arquivo (des_docto, nom_user, memoria, provisorio) VALUES " +
                           valores);
    }
    // "&Integrar", answered Yes and with `codigo` (nullopt: cancelled).
    // `falha`: the error box is expected too.
    void integra(std::optional<QString> codigo = QStringLiteral("001"), bool falha = false) {
        // Answers are queued in the order the form asks for them: Yes to the confirmation, then
        // the code for the input box (nullopt cancels the box), then, when a failure is expected,
        // OK to the critical box.
        dialogs().answer(dlg::Yes);
        dialogs().answerInput(std::move(codigo));
        if (falha)
            dialogs().answer(dlg::Ok);
        // On this screen the Incluir action is relabelled "&Integrar", so running it starts the
        // import rather than inserting a row.
        form->ActIncluirExecute();
    }
    // Joins the chosen columns of company 1's worker `id` with '|' through CONCAT_WS, so worker 99
    // gives "SO DESTE SISTEMA|FF|5|S". It returns an empty string when no such row exists.
    // CONCAT_WS skips NULL columns, so a NULL shortens the string instead of leaving an empty
    // slot.
    QString colaborador(int id, const QString &colunas = "nome, memoria, idturma, demitido") {
        const auto r = database->openConnection()->query(
            QStringLiteral(
                "SELECT CONCAT_WS('|', %1) FROM tbcolaborador WHERE idempresa = 1 AND idcolaborador = %2")
                .arg(colunas)
                .arg(id));
        return r.rowCount() ? r.text(0, 0) : QString();
    }
    qint64 colaboradores() { return contaFora("SELECT COUNT(*) FROM tbcolaborador WHERE idempresa = 1"); }
    // Shared check after any failed run. The last box must be the critical "Aviso" carrying kErro,
    // company 1 must still hold only worker 99, the progress bar must be hidden again, the
    // time-attendance connection must be closed, and no transaction may be left open.
    void falhouSemGuardarNada() {
        ASSERT_FALSE(dialogs().shown().empty());
        const dlg::Message &m = dialogs().last().message;
        EXPECT_EQ(m.text, kErro);
        EXPECT_EQ(m.title, "Aviso");
        EXPECT_EQ(m.icon, dlg::Icon::Critical);
        // A count of 1 shows that every row written before the failure was rolled back as well,
        // not only the rows after it.
        EXPECT_EQ(colaboradores(), 1) << "only the worker stored before";
        EXPECT_FALSE(form->ProgressBar1->isVisible());
        EXPECT_FALSE(form->ConexaoDravolta.isConnected());
        semTransacao();
    }

    std::unique_ptr<drav::test::TimeAttendanceTestDatabase> ponto;
    std::unique_ptr<drav::db::Connection> pontoConn;
    std::unique_ptr<TFColaborador> form;
    // The names the parameter hook received, in call order. The failure test clears it for each
    // case.
    QStringList bancosPedidos;
};

// The screen opens on worker 99. Its team id 5 is looked up and shown as its name, the memory
// button shows "FF", the dismissed combo has exactly two entries with "S" selected, and the
// progress bar stays hidden while no import runs.
TEST_F(TFColaboradorTest, TheScreenShowsTheWorkerWithItsTeamAndIntegrarInPlaceOfIncluir) {
    mostra(form.get());
    reabreNaEmpresa(dm->TbColaborador, {{"Pidcolaborador", 99}});
    EXPECT_EQ(form->Label2->text(), "Colaboradores");
    EXPECT_EQ(form->ActIncluir->text(), "&Integrar");
    EXPECT_EQ(form->EdtMatricula->text(), "99");
    EXPECT_EQ(form->EdtNome->text(), "SO DESTE SISTEMA");
    EXPECT_EQ(form->Turma->nome()->text(), "TURMA CINCO");
    EXPECT_EQ(form->EdtButton->text(), "FF");
    EXPECT_EQ(form->CbxDemitido->currentText(), "S");
    EXPECT_EQ(form->CbxDemitido->count(), 2);
    EXPECT_FALSE(form->ProgressBar1->isVisible());
}

TEST_F(TFColaboradorTest, ImportingTwiceUpdatesNamesAndButtonsAndKeepsTeamAndDismissedFlag) {
    // '0042' becomes registration 42 once its leading zeros are dropped, the same id as company
    // 2's worker. Both an empty string and NULL in provisorio are imported.
    arquivo("('0042', 'joão da silva', 'AB12', ''), ('7', 'maria', 'CD34', NULL)");
    // Values are recorded only while the bar is visible, so a reset to 0 after it is hidden is not
    // counted. Two source rows therefore give exactly "1/2" and "2/2".
    QStringList progresso; // value/maximum, while shown
    QObject::connect(form->ProgressBar1, &QProgressBar::valueChanged, form.get(), [&](int valor) {
        if (form->ProgressBar1->isVisible())
            progresso << QStringLiteral("%1/%2").arg(valor).arg(form->ProgressBar1->maximum());
    });
    mostra(form.get());
    integra();
    EXPECT_EQ(progresso, (QStringList{"1/2", "2/2"}));
    // The code "001" is turned into the database name "emp001", which is asked for once per run.
    EXPECT_EQ(bancosPedidos, QStringList{"emp001"});
    EXPECT_EQ(colaborador(42), QStringLiteral("JOÃO DA SILVA|AB12|0|N"))
        << "leading zeros dropped, upper case, team 0";
    EXPECT_EQ(colaborador(7), "MARIA|CD34|0|N");
    EXPECT_FALSE(form->ProgressBar1->isVisible());
    EXPECT_FALSE(form->ConexaoDravolta.isConnected());
    semTransacao();

    // These local changes to team and dismissed flag must survive the second import, which only
    // refreshes the name and the memory from the source.
    database->openConnection()->execute(
        "UPDATE tbcolaborador SET idturma = 5, demitido = 'S' WHERE idcolaborador = 42 AND idempresa = 1");
    pontoConn->execute(
        "UPDATE arquivo SET nom_user = 'joao silva', memoria = 'ZZ99' WHERE des_docto = '0042'");
    // Second run over the changed source: worker 42 becomes "JOAO SILVA" with memory ZZ99 and
    // keeps team 5 and flag S.
    integra();
    EXPECT_EQ(colaborador(42), "JOAO SILVA|ZZ99|5|S");
    EXPECT_EQ(colaborador(7), "MARIA|CD34|0|N");
    EXPECT_EQ(colaborador(99), "SO DESTE SISTEMA|FF|5|S") << "a worker only of this system stays";
    // Three workers: 99, which is not in the source and stays, plus the imported 42 and 7. Company
    // 2's worker 42 keeps its name, so the update touches company 1 only.
    EXPECT_EQ(colaboradores(), 3);
    EXPECT_EQ(database->openConnection()
                  ->query("SELECT nome FROM tbcolaborador WHERE idempresa = 2 AND idcolaborador = 42")
                  .text(0, 0),
              "DA OUTRA EMPRESA");
    semTransacao();
}

// No at the confirmation stops before any code is asked for or any database requested. A later run
// whose code box is cancelled still imports, using the default code, as bancosPedidos shows with
// "emp001".
TEST_F(TFColaboradorTest, NoAsksNothingMoreAndACancelledCodeKeepsTheDefault) {
    arquivo("('1', 'ana', 'A1', '')");
    mostra(form.get());
    dialogs().answer(dlg::No);
    form->ActIncluirExecute();
    EXPECT_EQ(dialogs().last().message.text, "Deseja Integrar Colaboradores do Dravolta ?");
    // The confirmation's default button is No, so Enter alone never starts an import.
    EXPECT_EQ(dialogs().last().message.defaultButton, dlg::No);
    EXPECT_TRUE(bancosPedidos.isEmpty());
    EXPECT_EQ(colaboradores(), 1);

    integra(std::nullopt);
    EXPECT_EQ(bancosPedidos, QStringList{"emp001"});
    EXPECT_EQ(colaborador(1), "ANA|A1|0|N");
}

// A bad registration number in the middle, a code that is no company code, no
// server: the message, and nothing of the run stays stored.
TEST_F(TFColaboradorTest, AFailedImportKeepsNothingAndSaysSo) {
    struct Caso {
        const char *nome;
        QString codigo;
        // semServidor switches the hook to an unreachable port for that case.
        bool semServidor;
    };
    // '12A' is not a whole number, so the run fails in the middle, after 'ana' may already have
    // been handled.
    arquivo("('1', 'ana', 'A1', ''), ('12A', 'bia', 'B2', ''), ('3', 'caio', 'C3', '')");
    mostra(form.get());
    // Four failures: a bad registration number with a valid code, a code carrying SQL punctuation,
    // a code of letters, and a valid code with no server. Only the cases with a code other than
    // "001" must fail before any database name is requested.
    for (const Caso &c : {Caso{"12A", "001", false}, Caso{"hostile code", "1`; DROP DATABASE x; --", false},
                          Caso{"letters", "abc", false}, Caso{"no server", "001", true}}) {
        SCOPED_TRACE(c.nome);
        bancosPedidos.clear();
        // The bad row is deleted first, so the refused connection is the only failure left in this
        // case. The replaced hook stays in place afterwards, which matters only because this is
        // the last case.
        if (c.semServidor) {
            pontoConn->execute("DELETE FROM arquivo WHERE des_docto = '12A'");
            form->ParametrosDravolta = [this](const QString &banco) {
                bancosPedidos << banco;
                auto p = ponto->params();
                // The port is changed on the returned copy only, so ponto's own parameters keep
                // working for pontoConn.
                p.port = 1; // nothing listens there
                return p;
            };
        }
        integra(c.codigo, true);
        falhouSemGuardarNada();
        if (c.codigo != "001") {
            EXPECT_TRUE(bancosPedidos.isEmpty()) << "the code never reaches a database name";
        }
        // Clears the recorded dialogs, so the next case's falhouSemGuardarNada sees only its own
        // box.
        dialogs().reset();
    }
}

// 2500 rows keep the run going long enough for a second connection to kill the program's main
// connection by its CONNECTION_ID when the progress value reaches 1500. The run must then report
// the error and keep nothing.
TEST_F(TFColaboradorTest, TheMainConnectionKilledMidImportKeepsNothing) {
    QStringList linhas;
    for (int i = 1; i <= 2500; ++i)
        linhas << QStringLiteral("('%1', 'nome %1', 'M%1', '')").arg(i);
    arquivo(linhas.join(','));
    // The id is read on dm->ConexaoBD, the connection the import writes through, so the KILL hits
    // the connection doing the writing.
    const qint64 id = dm->ConexaoBD.query("SELECT CONNECTION_ID()").integer(0, 0);
    auto assassino = database->openConnection();
    QObject::connect(form->ProgressBar1, &QProgressBar::valueChanged, form.get(), [&](int valor) {
        if (valor == 1500)
            assassino->execute(QStringLiteral("KILL %1").arg(id));
    });
    mostra(form.get());
    integra(QStringLiteral("001"), true);
    falhouSemGuardarNada();
}

// The server refuses a row after a first chunk of workers was written: that
// chunk goes with the rolled-back transaction, none is left open.
TEST_F(TFColaboradorTest, AWriteRefusedAfterTheFirstChunkKeepsNothing) {
    // The trigger raises SQLSTATE 45000 for a row named RECUSADO, so the server refuses row 2200
    // after earlier rows have already been sent.
    conn().execute(QStringLiteral(
        "CREATE TRIGGER recusa BEFORE INSERT ON tbcolaborador FOR EACH ROW "
        "IF NEW.nome = 'RECUSADO' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusado'; END IF"));
    QStringList linhas;
    for (int i = 1; i <= 2500; ++i)
        linhas << QStringLiteral("('%1', '%2', 'M%1', '')").arg(i).arg(i == 2200 ? "recusado" : "nome");
    arquivo(linhas.join(','));
    mostra(form.get());
    integra(QStringLiteral("001"), true);
    falhouSemGuardarNada();
    // A total of 2 across all companies means worker 99 and company 2's worker 42. The count is
    // taken on the program's own connection, which would also see its own uncommitted rows, so 2
    // proves the rows were rolled back rather than merely hidden from other sessions.
    EXPECT_EQ(dm->ConexaoBD.query("SELECT COUNT(*) FROM tbcolaborador").integer(0, 0), 2)
        << "not even on the program's own connection";
}

// While browsing, the team button opens nothing. In edit mode it opens the team search, writes
// team 0 into idturma without touching the name, and moves focus to the dismissed combo.
TEST_F(TFColaboradorTest, TheTeamButtonActsOnlyWhileEditingAndWritesTheTeamNotTheName) {
    mostra(form.get());
    reabreNaEmpresa(dm->TbColaborador, {{"Pidcolaborador", 99}});
    // The count before the click, so that only a dialog opened by the click would change it.
    const std::size_t vistos = dialogs().shown().size();
    form->Turma->botao()->click();
    EXPECT_EQ(dialogs().shown().size(), vistos) << "no search while browsing";

    form->ActAlterarExecute();
    // The answer for "Pesquisa de Turmas" (idturma 0) is queued before the click that opens the
    // search.
    escolhe("Pesquisa de Turmas", "idturma", 0);
    form->Turma->botao()->click();
    EXPECT_EQ(form->Turma->nome()->text(), "MENSALISTA");
    EXPECT_EQ(form->EdtNome->text(), "SO DESTE SISTEMA");
    EXPECT_EQ(foco(), form->CbxDemitido);
    // Down moves from "S" to "N", the second of the two items.
    QTest::keyClick(form->CbxDemitido, Qt::Key_Down);
    EXPECT_EQ(form->CbxDemitido->currentText(), "N");
    form->ActGravarExecute();
    EXPECT_EQ(dm->TbColaborador.state(), State::Browse);
    EXPECT_EQ(colaborador(99), "SO DESTE SISTEMA|FF|0|N");
    semTransacao();
}

// Worker 99 carries demitido 'S' and is still found, so the worker search does not filter out
// dismissed workers.
TEST_F(TFColaboradorTest, TheWorkerSearchListsDismissedWorkers) {
    mostra(form.get());
    escolhe("Pesquisa de Colaboradores", "idcolaborador", 99);
    form->ActLocalizarExecute();
    EXPECT_EQ(form->EdtNome->text(), "SO DESTE SISTEMA");
    EXPECT_EQ(form->Turma->nome()->text(), "TURMA CINCO");
}

// Quotes, backslashes and LIKE wildcards typed in the worker search are
// taken literally.
TEST_F(TFColaboradorTest, HostileTextInTheWorkerSearchIsTakenLiterally) {
    struct Caso {
        const char *digitado;
        QStringList achados;
    };
    // The rows are chosen so that wildcard matching would bring extra hits: 'AXB' beside 'A_B' for
    // '_', and '1000 CAFE' beside '100% CAFE' for '%'. A quote and a backslash are stored as well.
    // The C++ text '\\\\' reaches the SQL as '\\', which MySQL stores as one backslash.
    conn().executeScript(QStringLiteral(
        "INSERT INTO tbcolaborador (idcolaborador, nome, idempresa, idturma, memoria, demitido) VALUES"
        " (1, 'D''AVILA', 1, 0, '1', 'N'), (2, 'A_B', 1, 0, '2', 'N'), (3, 'AXB', 1, 0, '3', 'N'),"
        " (4, '100% CAFE', 1, 0, '4', 'N'), (5, '1000 CAFE', 1, 0, '5', 'N'), (6, 'B\\\\C', 1, 0, '6', "
        "'N');"));
    mostra(form.get());
    for (const Caso &c : {Caso{"D'A", {"D'AVILA"}}, Caso{"A_", {"A_B"}}, Caso{"100%", {"100% CAFE"}},
                          Caso{"B\\", {"B\\C"}}, Caso{"') OR 1=1 --", {}}}) {
        SCOPED_TRACE(c.digitado);
        // Types into EdtIncremental, then waits up to 3000 ms until Timer1 is no longer active, so
        // that the rows read from QyPesquisa reflect the typed text. It then collects every name
        // in order.
        dialogs().answerModal([&](QDialog *d) {
            auto *p = qobject_cast<TFPesquisa2 *>(d);
            EXPECT_NE(p, nullptr);
            if (!p)
                return int(QDialog::Rejected);
            QTest::keyClicks(p->EdtIncremental, c.digitado);
            EXPECT_TRUE(QTest::qWaitFor([p] { return !p->Timer1.isActive(); }, 3000));
            QStringList nomes;
            for (p->QyPesquisa.first(); !p->QyPesquisa.eof(); p->QyPesquisa.next())
                nomes << p->QyPesquisa.fieldByName("nome").asString();
            EXPECT_EQ(nomes, c.achados);
            // The dialog is accepted only when a row was expected, so ActLocalizarExecute loads
            // that row. A rejected dialog leaves the form as it was.
            return int(c.achados.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
        });
        form->ActLocalizarExecute();
        if (!c.achados.isEmpty()) {
            EXPECT_EQ(form->EdtNome->text(), c.achados.front());
        }
    }
}

// bancoDoPonto gives "emp" plus the code for a code of ASCII digits. It refuses an empty code, a
// leading space, letters, ';', backticks, a minus sign and a fullwidth digit. matriculaDe trims
// spaces and drops leading zeros ("000123" gives 123). It throws ErroIntegracao for an empty text,
// letters, a decimal, and an eleven-digit number, which lies beyond a 32-bit int.
TEST(IntegraColaboradores, CompanyCodesAndRegistrationNumbers) {
    EXPECT_EQ(labour::bancoDoPonto("001"), "emp001");
    for (const char *ruim : {"", " 1", "1a", "1;", "`x`", "-1", "１"})
        EXPECT_FALSE(labour::bancoDoPonto(QString::fromUtf8(ruim))) << ruim;
    EXPECT_EQ(labour::matriculaDe("000123"), 123);
    EXPECT_EQ(labour::matriculaDe(" 7 "), 7);
    for (const char *ruim : {"", "12A", "1.5", "99999999999"})
        EXPECT_THROW(labour::matriculaDe(ruim), labour::ErroIntegracao) << ruim;
}

// "01" and "1" are both registration 1. The later listing ("c", "m3") supplies the data, but the
// entry keeps the place of the first listing, so the plan is [1, 2], with names upper-cased ("c"
// becomes "C").
TEST(IntegraColaboradores, TheLastListingOfANumberWinsInItsFirstPlace) {
    const auto plano = labour::planoIntegracao({{"01", "a", "m1"}, {"2", "b", "m2"}, {"1", "c", "m3"}});
    ASSERT_EQ(plano.size(), 2u);
    EXPECT_EQ(plano[0].matricula, 1);
    EXPECT_EQ(plano[0].nome, "C");
    EXPECT_EQ(plano[0].memoria, "m3");
    EXPECT_EQ(plano[1].matricula, 2);
}

} // namespace
