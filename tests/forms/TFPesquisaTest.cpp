// The search dialogs on a real database: the first list, the rerun 200 ms
// after the last keystroke, the keys of the search box, the filters and texts
// that must stay literals.

#include "forms/DescricaoPesquisa.h"
#include "forms/TFPesquisa2.h"
#include "platform/shell/Application.h"

#include "TFPaiFixture.h"

#include <QApplication>
#include <QHeaderView>

#include <gtest/gtest.h>

using drav::test::dialogs;

namespace {

// Fixture that seeds plots and workers over two companies and counts every SELECT the program's
// connection runs, so tests can check both the rows shown and the statements sent.
class TFPesquisaTest : public FormsDbTest {
protected:
    void SetUp() override {
        FormsDbTest::SetUp();
        if (IsSkipped())
            return;
        // Plot 4 and worker PEDRO belong to company 2, so any list showing them missed the company
        // filter. Worker names carry a quote, %, _ and a backslash, and AXB is a near-miss of A_B,
        // so a text read as a pattern shows up as an extra row. JOSE is the only worker with
        // demitido 'S'.
        conn().executeScript(QStringLiteral(
            "INSERT INTO tbgleba (idgleba, nomegleba, idempresa, qtdplantas, dataplantio, idvariedade, qtdhectare)"
            " VALUES (1, 'CAFEZAL', 1, 10, '2001-01-01', 1, 1), (2, 'CANAVIAL', 1, 10, '2001-01-01', 1, 1),"
            " (3, 'MORRO', 1, 10, '2001-01-01', 1, 1), (4, 'CAPOEIRA', 2, 10, '2001-01-01', 1, 1);"
            "INSERT INTO tbcolaborador (idcolaborador, nome, idempresa, idturma, demitido) VALUES"
            " (1, 'JOAO', 1, 0, 'N'), (2, 'JOSE', 1, 0, 'S'), (3, 'D''AVILA', 1, 1, 'N'),"
            " (4, '100% CAFE', 1, 1, 'N'), (5, 'A_B', 1, 1, 'N'), (6, 'AXB', 1, 1, 'N'), (7, 'C:\\\\X', 1, 1, 'N'),"
            " (1, 'PEDRO', 2, 0, 'N');"));
        // Only statements starting with SELECT are counted, and the last one is kept whole so
        // tests can compare its exact text.
        dm->ConexaoBD.setStatementObserver([this](const QString &sql) {
            if (sql.startsWith(QLatin1String("SELECT"))) {
                ++consultas;
                ultima = sql;
            }
        });
    }
    void TearDown() override {
        // The observer lambda captures this, so it is detached before the fixture goes away.
        if (dm)
            dm->ConexaoBD.setStatementObserver(nullptr);
        FormsDbTest::TearDown();
    }
    // The first criterion is the one the choice box starts on, so the search filters nomegleba
    // until the choice changes.
    static void glebas(TFPesquisa2 &p) {
        p.Label1->setText(QStringLiteral("Pesquisa de Glebas"));
        p.Consultas = {{"Nome da Gleba", "nomegleba", "tbgleba", "N"}, {"Gleba", "idgleba", "tbgleba", "N"}};
    }
    static void colaboradores(TFPesquisa2 &p) {
        p.Consultas = {{"Nome", "nome", "tbcolaborador", "N"}, {"Código", "idcolaborador", "tbcolaborador", "N"}};
    }
    // Walks QyPesquisa from first to eof and leaves the cursor past the last row. Call it only
    // where the current row no longer matters.
    static QStringList nomes(TFPesquisaBase &p, const QString &campo = QStringLiteral("nome")) {
        QStringList lista;
        for (p.QyPesquisa.first(); !p.QyPesquisa.eof(); p.QyPesquisa.next())
            lista << p.QyPesquisa.fieldByName(campo).asString();
        return lista;
    }
    // Waits, within bounds, for the debounced search to run.
    bool esperaConsulta(int quantas) {
        // qWaitFor processes events while it polls, so the dialog's timer can fire. It returns
        // false if the count is not reached within 3000 ms.
        return QTest::qWaitFor([&] { return consultas >= quantas; }, 3000);
    }

    int consultas = 0;
    QString ultima;
};

// Prepara sends exactly one SELECT. It asks for all criteria columns, filters on the current
// company 1, and uses LIKE '%' on the first criterion so an empty text lists every row. CAPOEIRA
// of company 2 is therefore absent, and the grid header takes the caption, centred.
TEST_F(TFPesquisaTest, PreparaListsEveryRowTheFilterAllows) {
    TFPesquisa2 p;
    EXPECT_EQ(p.windowTitle(), drav::Application::title());
    EXPECT_EQ(p.DBGrid1->toolTip(), "Duplo clique para confirmar o valor da pesquisa");
    glebas(p);
    p.Prepara();
    EXPECT_EQ(consultas, 1);
    EXPECT_EQ(ultima, "SELECT tbgleba.nomegleba,tbgleba.idgleba FROM tbgleba WHERE tbgleba.idempresa = 1 AND "
                      "tbgleba.nomegleba LIKE '%' LIMIT 1000");
    EXPECT_EQ(nomes(p, "nomegleba"), QStringList({"CAFEZAL", "CANAVIAL", "MORRO"}));
    ASSERT_EQ(p.ComboBox1->count(), 2);
    EXPECT_EQ(p.ComboBox1->itemText(0), "Nome da Gleba");
    EXPECT_EQ(p.ComboBox1->currentIndex(), 0);
    EXPECT_EQ(p.DBGrid1->rowCount(), 3);
    auto *modelo = p.DBGrid1->gridModel();
    EXPECT_EQ(modelo->headerData(0, Qt::Horizontal).toString(), "Nome da Gleba");
    EXPECT_EQ(modelo->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
}

TEST_F(TFPesquisaTest, ThreeQuickKeystrokesRunTheSearchOnce) {
    TFPesquisa2 p;
    glebas(p);
    p.Prepara();
    p.show();
    // Reset after Prepara's own SELECT so that only searches caused by typing are counted.
    consultas = 0;
    QTest::keyClicks(p.EdtIncremental, "caf");
    EXPECT_EQ(p.EdtIncremental->text(), "CAF") << "the search box forces upper case";
    // Right after the keystrokes only the timer is running. Each key restarts it, so no search has
    // run yet.
    EXPECT_TRUE(p.Timer1.isActive());
    EXPECT_EQ(consultas, 0);
    ASSERT_TRUE(esperaConsulta(1));
    // A further wait well past the delay shows that the three keys did not queue more searches.
    QTest::qWait(400);
    EXPECT_EQ(consultas, 1);
    EXPECT_TRUE(ultima.endsWith("tbgleba.nomegleba LIKE 'CAF%' LIMIT 1000")) << ultima.toStdString();
    EXPECT_EQ(nomes(p, "nomegleba"), QStringList{"CAFEZAL"});
}

TEST_F(TFPesquisaTest, EnterReturnsOkEvenWithNoRows) {
    TFPesquisa2 p;
    glebas(p);
    p.Prepara();
    p.show();
    QTest::keyClicks(p.EdtIncremental, "ZZZ");
    // The count is 2 because Prepara's SELECT was not reset away.
    ASSERT_TRUE(esperaConsulta(2));
    EXPECT_TRUE(p.QyPesquisa.isEmpty());
    QTest::keyClick(p.EdtIncremental, Qt::Key_Return);
    EXPECT_EQ(p.result(), QDialog::Accepted);
    EXPECT_FALSE(p.isVisible());
    // With no rows, the field still reads as 0, which is what the caller gets after an empty
    // confirm.
    EXPECT_EQ(p.QyPesquisa.fieldByName("idgleba").asInteger(), 0) << "the caller reads empty values";
}

TEST_F(TFPesquisaTest, ArrowKeysMoveTheRowThatOkReturns) {
    TFPesquisa2 p;
    glebas(p);
    p.Prepara();
    p.show();
    // Down and Right each move one row from the first. recNo counts from 1 (3) while the grid row
    // counts from 0 (2), and both must agree.
    QTest::keyClick(p.EdtIncremental, Qt::Key_Down);
    QTest::keyClick(p.EdtIncremental, Qt::Key_Right);
    EXPECT_EQ(p.QyPesquisa.recNo(), 3);
    EXPECT_EQ(p.DBGrid1->currentIndex().row(), 2);
    QTest::keyClick(p.EdtIncremental, Qt::Key_Up);
    // Key_Enter (keypad) confirms like Return, on the row Up went back to: plot 2.
    QTest::keyClick(p.EdtIncremental, Qt::Key_Enter);
    EXPECT_EQ(p.result(), QDialog::Accepted);
    EXPECT_EQ(p.QyPesquisa.fieldByName("idgleba").asInteger(), 2);
    EXPECT_EQ(p.QyPesquisa.fieldByName("nomegleba").asString(), "CANAVIAL");
}

TEST_F(TFPesquisaTest, EscapeTheCloseButtonAndDoubleClicksOnAnEmptyGridCancel) {
    struct Caso {
        const char *nome;
        const char *texto;
        std::function<void(TFPesquisa2 &)> acao;
        int resultado;
    };
    // A double click at (5, 5) lands on the first row when there is one. With "ZZZ" there are no
    // rows, and the same click rejects instead.
    const Caso casos[] = {
        {"Escape", "", [](TFPesquisa2 &p) { QTest::keyClick(p.EdtIncremental, Qt::Key_Escape); }, QDialog::Rejected},
        {"Fechar", "", [](TFPesquisa2 &p) { p.BtnFechar->click(); }, QDialog::Rejected},
        {"double click on rows", "",
         [](TFPesquisa2 &p) { QTest::mouseDClick(p.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(5, 5)); },
         QDialog::Accepted},
        {"double click on no rows", "ZZZ",
         [](TFPesquisa2 &p) { QTest::mouseDClick(p.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(5, 5)); },
         QDialog::Rejected},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TFPesquisa2 p;
        glebas(p);
        p.Prepara();
        p.Pesquisa(c.texto);
        p.show();
        // -1 is neither Accepted nor Rejected, so a case that leaves the result untouched fails.
        p.setResult(-1);
        c.acao(p);
        EXPECT_EQ(p.result(), c.resultado);
        EXPECT_FALSE(p.isVisible());
    }
}

TEST_F(TFPesquisaTest, DismissedWorkersAreListedUnlessLeftOut) {
    for (bool mostra : {true, false}) {
        SCOPED_TRACE(mostra);
        TFPesquisa2 p;
        colaboradores(p);
        p.MostraDemitidos = mostra;
        p.Prepara();
        // JOSE is the dismissed worker and JOAO is not.
        EXPECT_EQ(nomes(p).contains("JOSE"), mostra);
        EXPECT_TRUE(nomes(p).contains("JOAO"));
        p.Pesquisa("JO");
        // After "JO" the list holds JOAO and JOSE (2), or only JOAO (1) when dismissed workers are
        // left out. The filter holds for typed searches too, not only for Prepara.
        EXPECT_EQ(nomes(p).size(), mostra ? 2 : 1) << "every list the dialog shows";
    }
}

// "%" and "\\" must find nothing. As a pattern or an escape they would match or break. "A_" finds
// A_B but not AXB. Texts shaped like statement or parameter syntax must neither throw nor widen
// the list.
TEST_F(TFPesquisaTest, TheSearchTextIsAlwaysALiteralPrefix) {
    TFPesquisa2 p;
    colaboradores(p);
    p.Prepara();
    const struct {
        QString texto;
        QStringList achados;
    } casos[] = {
        {"D'", {"D'AVILA"}},           {"100%", {"100% CAFE"}}, {"%", {}},
        {"A_", {"A_B"}},               {"C:\\", {"C:\\X"}},     {"' OR 1=1 -- ", {}},
        {"') OR ('1'='1", {}},         {":Pidempresa", {}},      {"\\", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_NO_THROW(p.Pesquisa(c.texto));
        EXPECT_EQ(nomes(p), c.achados);
    }
}

TEST_F(TFPesquisaTest, AJoinOnTheCompanyListsEachWorkerOnce) {
    // Team 0 exists in both companies: a join on the team id alone doubles
    // the workers of team 0.
    for (bool porEmpresa : {false, true}) {
        SCOPED_TRACE(porEmpresa);
        TFPesquisa2 p;
        colaboradores(p);
        // A criterion of type "J" joins tbturma by idturma. Its fifth member set to true also
        // matches the company, so JOAO of team 0 is listed once instead of once per company.
        p.Consultas.push_back({"", "idturma", "tbturma", "J", porEmpresa});
        p.Prepara();
        EXPECT_EQ(nomes(p).count("JOAO"), porEmpresa ? 1 : 2);
        // The joined criterion adds no choice to the box, and its column stays hidden in the grid.
        EXPECT_EQ(p.ComboBox1->count(), 2) << "a joined column is not offered";
        EXPECT_TRUE(p.DBGrid1->isColumnHidden(p.DBGrid1->gridModel()->columnOf(&p.QyPesquisa.fieldByName("idturma"))));
    }
}

TEST_F(TFPesquisaTest, AJoinedCriterionBetweenOfferedOnesLeavesTheChoicesTheirOwnColumns) {
    // The choice box lists only the offered criteria: its second entry is the
    // third criterion here, not the joined one before it.
    TFPesquisa2 p;
    p.Consultas = {{"Nome", "nome", "tbcolaborador", "N"},
                   {"", "idturma", "tbturma", "J", true},
                   {"Código", "idcolaborador", "tbcolaborador", "N"}};
    p.Prepara();
    // The first criterion still drives the opening filter even though a joined one follows it.
    EXPECT_TRUE(ultima.endsWith("tbcolaborador.nome LIKE '%' LIMIT 1000")) << ultima.toStdString();
    ASSERT_EQ(p.ComboBox1->count(), 2);
    p.ComboBox1->setCurrentIndex(1);
    p.Pesquisa(QStringLiteral("3"));
    // Choice 1 maps to the third criterion. Prefix '3%' matches only worker id 3 among ids 1 to 7
    // of company 1.
    EXPECT_TRUE(ultima.endsWith("tbcolaborador.idcolaborador LIKE '3%' LIMIT 1000")) << ultima.toStdString();
    EXPECT_EQ(nomes(p), QStringList{"D'AVILA"});
}

TEST_F(TFPesquisaTest, TheKeyChoiceBoxHandsTheFocusOn) {
    TFPesquisa2 p;
    glebas(p);
    p.Prepara();
    p.show();
    // Focus is tracked only in the active window, so the dialog is activated and awaited before
    // focus is read.
    QApplication::setActiveWindow(&p);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    EXPECT_EQ(QApplication::focusWidget(), p.EdtIncremental) << "focused when shown";
    p.ComboBox1->setFocus();
    QTest::keyClick(p.ComboBox1, Qt::Key_Return);
    // Return in the choice box moves focus to the grid, and closing its popup moves it back to the
    // search box.
    EXPECT_EQ(QApplication::focusWidget(), p.DBGrid1);
    p.ComboBox1->showPopup();
    p.ComboBox1->hidePopup();
    EXPECT_EQ(QApplication::focusWidget(), p.EdtIncremental);
}

TEST_F(TFPesquisaTest, TheOlderDialogListsCompaniesOfEveryCompany) {
    TFPesquisa p;
    EXPECT_EQ(p.Label1->text(), "Título");
    p.Titulos = QStringList{"Código", "Empresa"};
    p.Campos = QStringList{"tbempresa.idempresa", "nome"};
    p.Tabela = QStringLiteral("tbempresa");
    // PreparaSemPesquisar sets the dialog up without any SELECT and leaves the query closed.
    p.PreparaSemPesquisar();
    EXPECT_EQ(consultas, 0);
    EXPECT_FALSE(p.QyPesquisa.isActive());
    EXPECT_EQ(p.ComboBox1->currentIndex(), 0);
    p.Prepara();
    // Both companies are listed; this dialog adds no company filter.
    EXPECT_EQ(nomes(p), QStringList({"FAZENDA UM", "FAZENDA DOIS"}));
    EXPECT_EQ(p.DBGrid1->gridModel()->headerData(0, Qt::Horizontal).toString(), "Código");
    p.ComboBox1->setCurrentIndex(1);
    // Choice 1 selects the second field, nome, so the text is matched as a name prefix.
    p.Pesquisa("FAZENDA D");
    EXPECT_EQ(nomes(p), QStringList{"FAZENDA DOIS"});
}

// At first sight: no column is cut while the grid has room, the grid's
// width is filled, and no shown column lacks its caption.
TEST_F(TFPesquisaTest, ColumnsFillTheGridAndEveryShownColumnHasItsCaption) {
    // A very long company name checks that the name column grows to fit instead of cutting the
    // text.
    conn().execute(QStringLiteral("INSERT INTO tbempresa (idempresa, nome, endereco, idcidade) VALUES "
                                  "(3, 'FAZENDA BOA VISTA DO ALTO RIO DOCE LTDA', 'RUA', 1)"));
    TFPesquisa2 p;
    // The second criterion has an empty caption. Its column is hidden, but it still takes position
    // 1 in the choice box.
    p.Consultas = {{"Nome da Empresa", "nome", "tbempresa", "N"}, {"", "idempresa", "tbempresa", "N"}};
    p.Prepara();
    p.resize(640, 420);
    p.show();
    // Lets the layout and column sizing that follow show() run before widths are measured.
    QCoreApplication::processEvents();
    drav::ui::DbGrid *grade = p.DBGrid1;
    const int nome = grade->gridModel()->columnOf(&p.QyPesquisa.fieldByName("nome"));
    const int codigo = grade->gridModel()->columnOf(&p.QyPesquisa.fieldByName("idempresa"));
    EXPECT_TRUE(grade->isColumnHidden(codigo)) << "a column without a caption is not shown";
    EXPECT_EQ(p.ComboBox1->count(), 2) << "its key choice stays, by position";
    int largura = 0;
    for (int c = 0; c < grade->gridModel()->columnCount(); ++c) {
        if (grade->isColumnHidden(c))
            continue;
        EXPECT_FALSE(grade->gridModel()->headerData(c, Qt::Horizontal).toString().isEmpty()) << c;
        largura += grade->columnWidth(c);
    }
    // Strictly wider than the text's advance, to leave room for the cell's own margins.
    EXPECT_GT(grade->columnWidth(nome), grade->fontMetrics().horizontalAdvance(
                                            QStringLiteral("FAZENDA BOA VISTA DO ALTO RIO DOCE LTDA")))
        << "the long name is not cut";
    // A one-pixel allowance absorbs rounding when the width is spread over the columns.
    EXPECT_GE(largura, grade->viewport()->width() - 1) << "the columns fill the grid";
}

// Tens of thousands of rows: the list shows the first LimiteLinhas, and
// typing narrows it to every row that starts so.
TEST_F(TFPesquisaTest, ALongTableListsAtMostTheLimitAndTypingNarrowsIt) {
    // seq_1_to_20000 is a MariaDB sequence table, so this adds 20000 plots, ids 101 to 20100,
    // named LOTE 00001 to LOTE 20000. Padding to five digits means the prefix LOTE 1999 matches
    // only the ten ids 19990 to 19999.
    conn().execute(QStringLiteral("INSERT INTO tbgleba (idgleba, nomegleba, idempresa, qtdplantas, "
                                  "dataplantio, idvariedade, qtdhectare) "
                                  "SELECT 100 + seq, CONCAT('LOTE ', LPAD(seq, 5, '0')), 1, 1, '2001-01-01', "
                                  "1, 1 FROM seq_1_to_20000"));
    TFPesquisa2 p;
    glebas(p);
    p.Prepara();
    EXPECT_EQ(p.QyPesquisa.recordCount(), TFPesquisaBase::LimiteLinhas);
    EXPECT_EQ(p.DBGrid1->rowCount(), TFPesquisaBase::LimiteLinhas);
    p.Pesquisa("LOTE 1999");
    EXPECT_EQ(nomes(p, "nomegleba").size(), 10) << "LOTE 19990 to LOTE 19999";
}

// A search described once sends its first list to the server before the
// dialog is built and shows exactly those rows, once; the next typed search
// runs as usual. An ahead-sent statement the dialog would not run itself is
// left unread and the dialog asks for its own list.
TEST_F(TFPesquisaTest, ADescribedSearchShowsTheFirstListItSentAhead) {
    const DescricaoPesquisa descricao = pesquisa2(
        "Pesquisa de Glebas", {{"Nome da Gleba", "nomegleba", "tbgleba", "N"}, {"Gleba", "idgleba", "tbgleba", "N"}});
    auto dialogo = descricao.cria(nullptr);
    // The statement sent while the dialog was being built is the only SELECT counted. The dialog
    // reads its reply instead of running the search again.
    EXPECT_EQ(consultas, 1) << "the first list is asked for once";
    EXPECT_EQ(dialogo->Label1->text(), "Pesquisa de Glebas");
    EXPECT_EQ(nomes(*dialogo, "nomegleba"), QStringList({"CAFEZAL", "CANAVIAL", "MORRO"}));
    // No reply is left pending on the connection after the dialog takes its rows.
    EXPECT_FALSE(dm->ConexaoBD.awaitingReply());
    dialogo->Pesquisa("CA");
    EXPECT_EQ(nomes(*dialogo, "nomegleba"), QStringList({"CAFEZAL", "CANAVIAL"}));

    TFPesquisa2 outro;
    glebas(outro);
    dm->ConexaoBD.send(QStringLiteral("SELECT nome FROM tbcolaborador"));
    outro.Prepara(QStringLiteral("SELECT nome FROM tbcolaborador"));
    // The worker statement has no nomegleba column, so finding the plots proves the dialog ran its
    // own search.
    EXPECT_EQ(nomes(outro, "nomegleba"), QStringList({"CAFEZAL", "CANAVIAL", "MORRO"}));
}

// Columns are sized by the longest texts among the first rows, wherever in
// them they are, and never narrower than their captions.
TEST_F(TFPesquisaTest, AColumnFitsTheLongestOfTheFirstRowsAndItsCaption) {
    // 190 rows named L1 to L190, except row 150, which gets a long name. The longest text
    // therefore sits inside the sample, not in its first row.
    conn().execute(QStringLiteral("INSERT INTO tbgleba (idgleba, nomegleba, idempresa, qtdplantas, "
                                  "dataplantio, idvariedade, qtdhectare) "
                                  "SELECT 100 + seq, IF(seq = 150, 'LOTE DA BARRA DO RIBEIRAO DAS ANTAS', "
                                  "CONCAT('L', seq)), 1, 1, '2001-01-01', 1, 1 FROM seq_1_to_190"));
    TFPesquisa2 p;
    glebas(p);
    // This long caption on a short numeric column makes the header, not the data, the widest part
    // of the column.
    p.Consultas.push_back({"Quantidade de plantas da gleba", "qtdplantas", "tbgleba", "N"});
    p.Prepara();
    drav::ui::DbGrid *grade = p.DBGrid1;
    const auto *modelo = grade->gridModel();
    const int nome = modelo->columnOf(&p.QyPesquisa.fieldByName("nomegleba"));
    EXPECT_GT(grade->columnWidth(nome),
              grade->fontMetrics().horizontalAdvance(QStringLiteral("LOTE DA BARRA DO RIBEIRAO DAS ANTAS")));
    // Relies on the grid columns following the criteria order, so the last one is the column just
    // added.
    const int codigo = modelo->columnCount() - 1;
    EXPECT_GE(grade->columnWidth(codigo), grade->horizontalHeader()->sectionSizeHint(codigo));
}

} // namespace
