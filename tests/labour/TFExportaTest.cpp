// Payroll events and typed payroll entries: the event register, the month
// and year dialog, the entries of one worker in one reference month typed in
// the grid under pt_BR, and searches that list each row once, in the current
// company.

#include "labour/TFExporta.h"
#include "app/CatalogoTelas.h"
#include "labour/TFEvento.h"
#include "labour/TFMesAno.h"
#include "payroll/ConsultasFolha.h"
#include "platform/widgets/DateEdit.h"

#include "CadastroFixture.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace dlg = drav::dlg;
using drav::ds::State;
using drav::test::dialogs;

namespace {

// Seeds team 0 in both companies. Company 1 gets workers 1 JOAO and 2 MARIA (dismissed) and events
// 1 and 2; company 2 gets its own worker 1 and events 1 and 3. Entry 10 is company 1, May 2024,
// dated 3 June; entry 11 is company 2, May; entry 12 is company 1, April. The repeated ids across
// companies catch any query that forgets to filter by company.
class LancamentosTelaTest : public CadastroTest {
protected:
    void SetUp() override {
        CadastroTest::SetUp();
        if (IsSkipped())
            return;
        conn().executeScript(QStringLiteral(
            "INSERT INTO tbturma (idturma, nome, idempresa, responsavel) VALUES (0, 'MENSALISTA', 1, ''),"
            " (0, 'MENSALISTA', 2, '');"
            "INSERT INTO tbcolaborador (idcolaborador, nome, idempresa, idturma, memoria, suporte, demitido) "
            "VALUES"
            " (1, 'JOAO', 1, 0, 'AAA1', '', 'N'), (2, 'MARIA', 1, 0, 'AAA2', '', 'S'),"
            " (1, 'JOSE DA DOIS', 2, 0, 'BBB1', '', 'N');"
            "INSERT INTO tbeventos (idevento, descricao, idempresa) VALUES (1, 'SALARIO', 1), (2, 'HORA "
            "EXTRA', 1),"
            " (1, 'EVENTO DA DOIS', 2), (3, 'SO DA DOIS', 2);"
            "INSERT INTO tblancamento (idlancamento, idevento, idcolaborador, idempresa, qtdhora, "
            "referencia, valor,"
            " ano, mes, dataref) VALUES (10, 1, 1, 1, '08:00', 2, 100, 2024, 5, '2024-06-03'),"
            " (11, 1, 1, 2, NULL, NULL, 50, 2024, 5, '2024-05-10'),"
            " (12, 2, 1, 1, NULL, NULL, 30, 2024, 4, '2024-04-10');"));
    }
    void TearDown() override {
        form.reset();
        CadastroTest::TearDown();
    }

    // The entries screen, opened on the reference month and year given and
    // with `data` as the date of its new entries.
    void abre(const char *mes, const char *ano, QDate data = QDate(2024, 6, 15)) {
        form = std::make_unique<TFExporta>(nullptr);
        // The handler is queued before mostra because showing the form runs TFMesAno modally. It
        // fills month, year and date, presses OK and returns the dialog's result. The dialogs are
        // reset afterwards so that each test counts only its own.
        dialogs().answerModal([=](QDialog *d) {
            auto *mesAno = qobject_cast<TFMesAno *>(d);
            EXPECT_NE(mesAno, nullptr);
            if (!mesAno)
                return int(QDialog::Rejected);
            mesAno->EdtMes->setText(mes);
            mesAno->EdtAno->setText(ano);
            mesAno->DtpData->setDate(data);
            mesAno->BitOk->click();
            return mesAno->result();
        });
        mostra(form.get());
        dialogs().reset();
    }
    // The next worker search lists `esperados` (names) and chooses `id`, or
    // is cancelled when `id` is 0.
    static void escolheColaborador(QStringList esperados, int id) {
        // The search is accepted only when `id` is not 0 and locate finds that worker in the list.
        respondePesquisa("Pesquisa de Colaboradores", [=](TFPesquisa2 &p) {
            EXPECT_EQ(valores(p.QyPesquisa, "nome"), esperados);
            return id != 0 && p.QyPesquisa.locate("idcolaborador", id);
        });
    }
    // The shared entries dataset on dm, the one the grid shows.
    drav::ds::Dataset &lancamentos() { return dm->TbLancamento; }

    // ---- the grid, as the user types in it ----
    QModelIndex celula(const char *campo) const {
        // Builds the view index at the grid model's current row, in the column that the model maps
        // to the named field of TbLancamento.
        auto *modelo = form->Grade->gridModel();
        return form->Grade->model()->index(modelo->currentRow(),
                                           modelo->columnOf(&dm->TbLancamento.fieldByName(campo)));
    }
    void digitaEm(const char *campo, const QString &texto) {
        form->Grade->setFocus();
        form->Grade->setCurrentIndex(celula(campo));
        for (const QChar c : texto) // the first key opens the editor, which takes the rest
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor hands its value over queued
    }
    // Picks `codigo` in the event column's drop-down; returns what it offered.
    QStringList escolheEvento(const QString &codigo) {
        form->Grade->setFocus();
        // F2 opens the cell's editor, which must be a QComboBox holding the focus. Its items are
        // collected before the choice. findData picks by item data, and gives -1 when `codigo` is
        // absent.
        form->Grade->setCurrentIndex(celula("idevento"));
        QTest::keyClick(form->Grade, Qt::Key_F2);
        auto *escolha = qobject_cast<QComboBox *>(QApplication::focusWidget());
        EXPECT_NE(escolha, nullptr);
        if (!escolha)
            return {};
        QStringList oferecidos;
        for (int i = 0; i < escolha->count(); ++i)
            oferecidos << escolha->itemText(i);
        escolha->setCurrentIndex(escolha->findData(codigo));
        QTest::keyClick(escolha, Qt::Key_Return);
        QCoreApplication::processEvents();
        return oferecidos;
    }
    void tecla(Qt::Key k) {
        // Events are processed after the key, so that leaving an inserted row with Up has already
        // posted it when the test checks.
        QTest::keyClick(form->Grade, k);
        QCoreApplication::processEvents();
    }
    // The text as the grid displays it, with pt_BR formatting, for example "100,00".
    QString mostrado(const char *campo) const { return celula(campo).data().toString(); }

    std::unique_ptr<TFExporta> form;
};

// Defaults: month as two digits, the current year and today's date, with at most 2 and 4
// characters. Month 13 or 0, year 2006, letters, a letter o in the year, and empty boxes all give
// the same warning, put focus on EdtMes and leave the dialog open. A cleared date gets its own
// message. 5/2007 with a date is accepted and readable through mesAno and dataLancamento.
TEST_F(LancamentosTelaTest, TheMonthDialogTakesAMonthAndAYearFrom2007On) {
    TFMesAno dialogo;
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(dialogo.EdtMes->text(), hoje.toString("MM"));
    EXPECT_EQ(dialogo.EdtAno->text(), QString::number(hoje.year()));
    EXPECT_EQ(dialogo.DtpData->date(), hoje);
    EXPECT_EQ(dialogo.EdtMes->maxLength(), 2);
    EXPECT_EQ(dialogo.EdtAno->maxLength(), 4);
    mostra(&dialogo);
    struct Caso {
        const char *mes;
        const char *ano;
    };
    for (const Caso c : {Caso{"13", "2024"}, Caso{"0", "2024"}, Caso{"5", "2006"}, Caso{"ab", "2024"},
                         Caso{"5", "2o24"}, Caso{"", ""}}) {
        SCOPED_TRACE(std::string(c.mes) + "/" + c.ano);
        dialogo.EdtMes->setText(c.mes);
        dialogo.EdtAno->setText(c.ano);
        dialogs().answer(dlg::Ok);
        dialogo.BitOk->click();
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().last().message.text, "Mes ou Ano Errados, Verifique !!!");
        EXPECT_EQ(dialogs().last().message.title, "Aviso");
        EXPECT_EQ(dialogs().last().message.icon, dlg::Icon::Warning);
        EXPECT_EQ(foco(), dialogo.EdtMes);
        EXPECT_TRUE(dialogo.isVisible());
        EXPECT_NE(dialogo.result(), QDialog::Accepted);
        dialogs().reset();
    }
    dialogo.reject(); // Escape, the title bar: no way out but "OK"
    EXPECT_TRUE(dialogo.isVisible());

    dialogo.EdtMes->setText("5");
    dialogo.EdtAno->setText("2007");
    dialogo.DtpData->clear();
    dialogs().answer(dlg::Ok);
    dialogo.BitOk->click();
    EXPECT_EQ(dialogs().messages(), QStringList{"Data de Lançamento inválida, Verifique !!!"})
        << "entries dated nowhere would never be exported";
    EXPECT_TRUE(dialogo.isVisible());

    dialogo.DtpData->setDate(QDate(2024, 6, 15));
    dialogo.BitOk->click();
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(dialogo.mesAno().mes, 5);
    EXPECT_EQ(dialogo.mesAno().ano, 2007);
    EXPECT_EQ(dialogo.dataLancamento(), QDate(2024, 6, 15));
}

// Entries are listed by ano and mes, not dataref: entry 10 belongs to May although it is dated in
// June. Entry 11 is company 2's and entry 12 is April's, so neither appears. Each listed widget
// must be what childAt finds at its own centre.
TEST_F(LancamentosTelaTest, AnEntryIsListedUnderItsReferenceMonthNotItsDate) {
    abre("05", "2024");
    EXPECT_EQ(form->Label2->text(), "Lançamentos para Exportação");
    EXPECT_EQ(form->EdtMes->text(), "05");
    EXPECT_EQ(form->EdtAno->text(), "2024");
    EXPECT_EQ(form->CbInativo->currentText(), "Sim");
    EXPECT_EQ(form->CbInativo->count(), 2);
    for (QWidget *w :
         std::initializer_list<QWidget *>{form->EdtColaborador, form->EdtNome, form->BitBtn1, form->EdtMes,
                                          form->EdtAno, form->CbInativo, form->Grade}) {
        // The centre is mapped into form coordinates. childAt returns the deepest child there, so
        // a child of the widget also counts as the widget itself.
        QWidget *visto = form->childAt(w->mapTo(form.get(), w->rect().center()));
        EXPECT_TRUE(visto == w || w->isAncestorOf(visto))
            << "laid out, uncovered: " << w->metaObject()->className();
    }
    EXPECT_TRUE(lancamentos().isActive());
    EXPECT_TRUE(lancamentos().isEmpty()) << "no worker chosen yet";

    escolheColaborador({"JOAO", "MARIA"}, 1);
    form->BitBtn1->click();
    EXPECT_EQ(form->EdtColaborador->text(), "1");
    EXPECT_EQ(form->EdtNome->text(), "JOAO");
    EXPECT_EQ(valores(lancamentos(), "idlancamento"), QStringList{"10"})
        << "May's entry of this company, dated in June";
    lancamentos().first();
    EXPECT_EQ(mostrado("descricao"), "SALARIO");
    EXPECT_EQ(mostrado("dataref"), "03/06/2024");
    EXPECT_EQ(mostrado("valor"), "100,00");

    // A fresh opening for June starts with no worker chosen, so the list is empty again.
    form.reset();
    abre("06", "2024");
    EXPECT_TRUE(lancamentos().isEmpty()) << "a new opening starts with no worker";
}

// CbInativo index 1 ("Não") hides the dismissed MARIA, and cancelling that search leaves the name
// empty. Index 0 ("Sim") lists both workers again.
TEST_F(LancamentosTelaTest, DismissedWorkersAreListedOnlyWhenInactiveIsYes) {
    abre("05", "2024");
    form->CbInativo->setCurrentIndex(1);
    EXPECT_EQ(form->CbInativo->currentText(), "Não");
    escolheColaborador({"JOAO"}, 0);
    form->BitBtn1->click();
    EXPECT_TRUE(form->EdtNome->text().isEmpty());
    form->CbInativo->setCurrentIndex(0);
    escolheColaborador({"JOAO", "MARIA"}, 2);
    form->BitBtn1->click();
    EXPECT_EQ(form->EdtNome->text(), "MARIA");
}

// Incluir with no worker first runs the worker search. Cancelling it leaves the dataset in Browse
// with that one dialog. After choosing worker 1, the new row takes year and month from the dialog,
// worker 1, company 1 and the dialog's date of 15 June, and focus goes to BitBtn1.
TEST_F(LancamentosTelaTest, IncluirWithNoWorkerRunsTheWorkerSearchFirst) {
    abre("05", "2024", QDate(2024, 6, 15));
    escolheColaborador({"JOAO", "MARIA"}, 0);
    form->ActIncluirExecute();
    EXPECT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(lancamentos().state(), State::Browse) << "no entry of nobody's";
    semTransacao();

    escolheColaborador({"JOAO", "MARIA"}, 1);
    form->ActIncluirExecute();
    ASSERT_EQ(lancamentos().state(), State::Insert);
    EXPECT_EQ(lancamentos().fieldByName("ano").asInteger(), 2024);
    EXPECT_EQ(lancamentos().fieldByName("mes").asInteger(), 5);
    EXPECT_EQ(lancamentos().fieldByName("idcolaborador").asInteger(), 1);
    EXPECT_EQ(lancamentos().fieldByName("idempresa").asInteger(), 1);
    EXPECT_EQ(lancamentos().fieldByName("dataref").asDate(), QDate(2024, 6, 15));
    EXPECT_EQ(foco(), form->BitBtn1);
    form->ActCancelarExecute();
    semTransacao();
}

// Under pt_BR, "1.150,50" reads as 1150.5, with the dot grouping thousands and the comma marking
// decimals. The event combo offers only company 1's codes, 1 and 2. Up posts the row, which then
// shows as "1150,50" without grouping, with event 2 described as "HORA EXTRA".
TEST_F(LancamentosTelaTest, ValuesTypedInTheGridAreReadUnderPtBr) {
    abre("05", "2024");
    escolheColaborador({"JOAO", "MARIA"}, 1);
    form->BitBtn1->click();
    form->ActIncluirExecute();
    EXPECT_EQ(escolheEvento("2"), QStringList({"1", "2"})) << "the codes of this company's events";
    digitaEm("qtdhora", "08:30");
    digitaEm("referencia", "3");
    digitaEm("valor", "1.150,50");
    EXPECT_DOUBLE_EQ(lancamentos().fieldByName("valor").asFloat(), 1150.5);
    tecla(Qt::Key_Up); // leaving the row saves it
    EXPECT_EQ(lancamentos().state(), State::Browse);
    semTransacao();
    EXPECT_EQ(
        contaFora(
            "SELECT COUNT(*) FROM tblancamento WHERE idevento = 2 AND idcolaborador = 1 AND idempresa = 1"
            " AND qtdhora = '08:30' AND referencia = 3 AND valor = 1150.5 AND ano = 2024 AND mes = 5"
            " AND dataref = '2024-06-15'"),
        1);
    lancamentos().last();
    EXPECT_EQ(mostrado("valor"), "1150,50");
    EXPECT_EQ(mostrado("descricao"), "HORA EXTRA") << "the event typed, described";
}

TEST_F(LancamentosTelaTest, AnEntryOfMayDatedInJuneIsExportedByThePeriodOfItsDate) {
    abre("05", "2024", QDate(2024, 6, 15));
    escolheColaborador({"JOAO", "MARIA"}, 1);
    form->BitBtn1->click();
    form->ActIncluirExecute();
    escolheEvento("2");
    // The hours text holds a quote, a backslash, '%' and '_' and must be stored as typed. The
    // check's literal doubles the quote and the backslash, since C++ '\\\\' reaches the SQL as
    // '\\'.
    digitaEm("qtdhora", "0'\\%_");
    digitaEm("valor", "7,25");
    tecla(Qt::Key_Up);
    semTransacao();
    EXPECT_EQ(contaFora("SELECT COUNT(*) FROM tblancamento WHERE qtdhora = '0''\\\\%_' AND mes = 5"), 1)
        << "the hours kept as typed";

    struct Caso {
        QDate inicio, fim;
        QStringList exportados;
    };
    drav::folha::ConsultasExportacao consultas(dm->ConexaoBD);
    // Export picks entries by dataref within the period, for company 1. May gets none: entry 10 is
    // dated in June and entry 12 in April. All of June gives 10 and the new entry 13. 15 June
    // alone gives only 13.
    for (const Caso &c : {Caso{QDate(2024, 5, 1), QDate(2024, 5, 31), {}},
                          Caso{QDate(2024, 6, 1), QDate(2024, 6, 30), {"10", "13"}},
                          Caso{QDate(2024, 6, 15), QDate(2024, 6, 15), {"13"}}}) {
        SCOPED_TRACE((c.inicio.toString("dd/MM") + "-" + c.fim.toString("dd/MM")).toStdString());
        // The export query runs for company 1 and team 0 over the case's period, with the end date
        // as payment date, exporting entries.
        consultas.abre({.empresa = 1,
                        .turma = 0,
                        .inicio = c.inicio,
                        .fim = c.fim,
                        .pagamento = c.fim,
                        .exportar = drav::folha::Exportar::Lancamentos});
        EXPECT_EQ(valores(consultas.ZROLancamento, "idlancamento"), c.exportados);
    }
}

// A row without an event is refused when the row is left. The warning is shown, the row stays in
// Insert with its value of 12.5 and its transaction open, and the table still holds 3 rows.
// Picking event 1 and leaving the row again saves it.
TEST_F(LancamentosTelaTest, ARowWithoutEventIsRefusedAndLosesNothing) {
    abre("05", "2024");
    escolheColaborador({"JOAO", "MARIA"}, 1);
    form->BitBtn1->click();
    form->ActIncluirExecute();
    digitaEm("valor", "12,5");
    dialogs().answer(dlg::Ok);
    tecla(Qt::Key_Up);
    EXPECT_EQ(dialogs().messages(), QStringList{"Favor informar o Evento!"});
    EXPECT_EQ(dialogs().last().message.title, "Aviso");
    EXPECT_EQ(lancamentos().state(), State::Insert) << "the row stays for correction";
    EXPECT_TRUE(form->transacaoPendente());
    EXPECT_DOUBLE_EQ(lancamentos().fieldByName("valor").asFloat(), 12.5);
    EXPECT_EQ(contaFora("SELECT COUNT(*) FROM tblancamento"), 3);

    escolheEvento("1");
    tecla(Qt::Key_Up);
    EXPECT_EQ(lancamentos().state(), State::Browse);
    semTransacao();
    EXPECT_EQ(contaFora("SELECT COUNT(*) FROM tblancamento WHERE valor = 12.5 AND idevento = 1 AND mes = 5"),
              1);
}

TEST_F(LancamentosTelaTest, ChoosingAnotherWorkerFirstSavesOrDropsTheEntryBeingTyped) {
    struct Caso {
        const char *nome;
        int resposta;
        const char *evento; // empty: the save is refused
        qint64 gravados;    // rows written by the click
        // pesquisa: whether the worker search opens after the click.
        bool pesquisa;
    };
    // "dropped" answers No to the save question and switches to MARIA with nothing written.
    // "saved" answers Yes and writes one row first. "refused" answers Yes, but with no event the
    // save fails, so the search never opens, JOAO stays shown and the row stays in Insert with its
    // transaction pending.
    for (const Caso c : {Caso{"dropped", dlg::No, "1", 0, true}, Caso{"saved", dlg::Yes, "1", 1, true},
                         Caso{"refused", dlg::Yes, "", 0, false}}) {
        SCOPED_TRACE(c.nome);
        abre("05", "2024");
        escolheColaborador({"JOAO", "MARIA"}, 1);
        form->BitBtn1->click();
        form->ActIncluirExecute();
        if (*c.evento)
            escolheEvento(c.evento);
        digitaEm("valor", "5,5");
        // Answers are queued in the order they are asked: the save question, then the refusal box
        // when no event was picked, then the worker search.
        dialogs().answer(c.resposta);
        if (!*c.evento)
            dialogs().answer(dlg::Ok);
        if (c.pesquisa)
            escolheColaborador({"JOAO", "MARIA"}, 2);
        const qint64 antes = contaFora("SELECT COUNT(*) FROM tblancamento");
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        // value(0) yields an empty string when no box was shown, so a missing question fails as a
        // plain mismatch.
        EXPECT_EQ(dialogs().messages().value(0), "Salvar as alterações ?");
        EXPECT_EQ(contaFora("SELECT COUNT(*) FROM tblancamento") - antes, c.gravados);
        EXPECT_EQ(form->EdtNome->text(), c.pesquisa ? "MARIA" : "JOAO");
        EXPECT_EQ(lancamentos().state(), c.pesquisa ? State::Browse : State::Insert);
        EXPECT_EQ(form->transacaoPendente(), !c.pesquisa);
        form->ActCancelarExecute();
        semTransacao();
        form.reset();
        dialogs().reset();
    }
}

// "1,5" is not a whole number, so the field refuses it with a message naming "Referencia", and
// entry 10 keeps its 2. The description column comes from a join: F2 on it opens no editor, and
// focus stays on the grid.
TEST_F(LancamentosTelaTest, AFractionForTheReferenceIsRefusedByName) {
    abre("05", "2024");
    escolheColaborador({"JOAO", "MARIA"}, 1);
    form->BitBtn1->click();
    // The OK is queued before typing, since the refusal is raised while the editor's value is
    // being handed over.
    dialogs().answer(dlg::Ok);
    digitaEm("referencia", "1,5");
    // A further round of events, so the refusal raised from the queued hand-over has run before
    // the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs().messages(), QStringList{"'1,5' não é um valor inteiro válido no campo Referencia"});
    EXPECT_EQ(lancamentos().fieldByName("referencia").asInteger(), 2) << "the field keeps what it had";

    // The joined description is shown, never typed into.
    form->Grade->setCurrentIndex(celula("descricao"));
    QTest::keyClick(form->Grade, Qt::Key_F2);
    EXPECT_EQ(foco(), form->Grade);
    form->ActCancelarExecute();
    semTransacao();
    EXPECT_EQ(contaFora("SELECT referencia FROM tblancamento WHERE idlancamento = 10"), 2);
}

// The entry search lists each of company 1's entries once, 10 and 12, with descriptions taken from
// company 1's events, although company 2 also has an event 1. Entry 12 belongs to April, so this
// list is not limited to the month opened. After switching the combo to its second item,
// TextoHostil finds nothing and "SAL" finds entry 10. Choosing 10 loads it together with its
// worker, JOAO.
TEST_F(LancamentosTelaTest, TheEntrySearchListsEachEntryOnceWithItsOwnCompanysEvent) {
    abre("05", "2024");
    respondePesquisa("Pesquisa de Lançamentos", [](TFPesquisa2 &p) {
        EXPECT_EQ(valores(p.QyPesquisa, "idlancamento"), QStringList({"10", "12"}));
        EXPECT_EQ(valores(p.QyPesquisa, "descricao"), QStringList({"SALARIO", "HORA EXTRA"}));
        p.ComboBox1->setCurrentIndex(1);
        p.Pesquisa(TextoHostil);
        EXPECT_TRUE(p.QyPesquisa.isEmpty());
        p.Pesquisa("SAL");
        return valores(p.QyPesquisa, "idlancamento") == QStringList{"10"};
    });
    form->ActLocalizarExecute();
    EXPECT_EQ(valores(lancamentos(), "idlancamento"), QStringList{"10"});
    EXPECT_EQ(form->EdtNome->text(), "JOAO") << "the worker of the entry shown";
}

// A blank code, a blank description or both give the same message, with focus on the description
// and the row still in Insert. TextoHostil is saved exactly as typed under company 1. The search
// lists only company 1's events 1, 2 and 9; TextoHostil finds only 9, and an empty search lists
// them all again.
TEST_F(LancamentosTelaTest, TheEventRegisterChecksAndSearchesItsCompanysEvents) {
    TFEvento eventos;
    mostra(&eventos);
    EXPECT_EQ(eventos.Label2->text(), "Cadastro de Eventos");
    EXPECT_EQ(foco(), eventos.EdtCodigo);
    struct Caso {
        const char *codigo;
        const char *descricao;
    };
    for (const Caso c : {Caso{"", "FERIAS"}, Caso{"9", ""}, Caso{"", ""}}) {
        SCOPED_TRACE(std::string(c.codigo) + "/" + c.descricao);
        eventos.ActIncluirExecute();
        digita(eventos.EdtCodigo, c.codigo);
        digita(eventos.EdtDescricao, c.descricao);
        dialogs().answer(dlg::Ok);
        eventos.ActGravarExecute();
        EXPECT_EQ(dialogs().messages(), QStringList{"Favor preencher todos os campos!"});
        EXPECT_EQ(foco(), eventos.EdtDescricao);
        EXPECT_EQ(dm->TbEventos.state(), State::Insert);
        dialogs().reset();
        eventos.ActCancelarExecute();
    }
    eventos.ActIncluirExecute();
    digita(eventos.EdtCodigo, "9");
    escreve(eventos.EdtDescricao, TextoHostil);
    eventos.ActGravarExecute();
    semTransacao();
    EXPECT_EQ(contaFora("SELECT COUNT(*) FROM tbeventos WHERE idevento = 9 AND idempresa = 1 AND descricao = "
                        "'O''B \\\\ 50%_ X\" ;--'"),
              1);

    respondePesquisa("Pesquisa de Eventos", [](TFPesquisa2 &p) {
        EXPECT_EQ(valores(p.QyPesquisa, "idevento"), QStringList({"1", "2", "9"}));
        p.Pesquisa(TextoHostil);
        EXPECT_EQ(valores(p.QyPesquisa, "idevento"), QStringList{"9"});
        p.Pesquisa({});
        return p.QyPesquisa.locate("idevento", 2);
    });
    eventos.ActLocalizarExecute();
    EXPECT_EQ(eventos.EdtDescricao->text(), "HORA EXTRA");
}

TEST_F(LancamentosTelaTest, AnEventThatEntriesOrOrdersNameIsNotDeleted) {
    // The seeds build the chain group, operation, variety and plot so that an order can exist, and
    // that order refers to event 4. Event 9 is left unreferenced.
    conn().executeScript(QStringLiteral(
        "INSERT INTO tbeventos (idevento, descricao, idempresa) VALUES (4, 'DAS ORDENS', 1), (9, 'LIVRE', 1);"
        "INSERT INTO tbgrupoopera (idgrupo, nomegrupo, idempresa) VALUES (1, 'COLHEITA', 1);"
        "INSERT INTO tboperacao (idoperacao, nomeoperacao, idempresa, idgrupo) VALUES (1, 'COLHEITA', 1, 1);"
        "INSERT INTO tbvariedade (idvariedade, descricao, idempresa) VALUES (1, 'CATUAI', 1);"
        "INSERT INTO tbgleba (idgleba, nomegleba, idempresa, qtdplantas, dataplantio, idvariedade, "
        "qtdhectare)"
        " VALUES (1, 'GLEBA', 1, 100, '2000-01-01', 1, 2);"
        "INSERT INTO tbordem (idordem, idempresa, idturma, dataordem, idoperacao, precounit, status, idgleba,"
        " idevento, idsafra) VALUES (1, 1, 0, '2024-05-01', 1, 1, 'A', 1, 4, 2010);"));
    struct Caso {
        int evento;
        bool emUso;
    };
    TFEvento eventos;
    mostra(&eventos);
    // Events 1 and 2 are used by entries 10 and 12, and event 4 by the order. These get the
    // linked-tables message before any question and stay. The free event 9 is confirmed with Yes
    // and deleted.
    for (const Caso c : {Caso{1, true}, Caso{2, true}, Caso{4, true}, Caso{9, false}}) {
        SCOPED_TRACE(c.evento);
        escolhe("Pesquisa de Eventos", "idevento", c.evento);
        eventos.ActLocalizarExecute();
        dialogs().answer(c.emUso ? dlg::Ok : dlg::Yes);
        eventos.ActExcluirExecute();
        const QStringList esperadas{
            c.emUso ? "Este registro esta ligado a outras Tabelas e não pode ser Excluído !!!"
                    : "Confirma a Exclusão do Registro !!"};
        EXPECT_EQ(dialogs().messages(), esperadas) << "told before any question";
        EXPECT_EQ(
            contaFora(QStringLiteral("SELECT COUNT(*) FROM tbeventos WHERE idempresa = 1 AND idevento = %1")
                          .arg(c.evento)),
            c.emUso ? 1 : 0);
        semTransacao();
        dialogs().reset();
    }
}

// TbEventos is shared on dm and is left open here on event 2 with its SQL recorded. After the
// entries screen has used events and been closed, the dataset keeps the same SQL and row, and the
// event register still finds event 1 as "SALARIO".
TEST_F(LancamentosTelaTest, TheEntriesScreenLeavesTheSharedEventsAsTheyWere) {
    dm->TbEventos.setParam("Pidevento", 2);
    dm->TbEventos.setParam("Pidempresa", 1);
    dm->TbEventos.open();
    const QStringList sql = dm->TbEventos.sql();

    abre("05", "2024");
    escolheColaborador({"JOAO", "MARIA"}, 1);
    form->BitBtn1->click();
    form->ActIncluirExecute();
    escolheEvento("1");
    tecla(Qt::Key_Up);
    form.reset();

    EXPECT_EQ(dm->TbEventos.sql(), sql);
    EXPECT_EQ(dm->TbEventos.fieldByName("descricao").asString(), "HORA EXTRA");
    TFEvento eventos;
    mostra(&eventos);
    escolhe("Pesquisa de Eventos", "idevento", 1);
    eventos.ActLocalizarExecute();
    EXPECT_EQ(eventos.EdtDescricao->text(), "SALARIO");
}

// Each of the four menu screens is registered under its class name and builds an object of that
// class. The catalogue is cleared again afterwards.
TEST_F(LancamentosTelaTest, TheMenuEntriesOpenTheScreens) {
    CatalogoTelas::instancia().limpa();
    registraTelasDoSistema();
    for (const char *classe : {"TFGrupoOpera", "TFOperacoes", "TFEvento", "TFExporta"}) {
        const CatalogoTelas::Tela *tela = CatalogoTelas::instancia().tela(QString::fromLatin1(classe));
        ASSERT_NE(tela, nullptr) << classe;
        EXPECT_TRUE(tela->cria(nullptr)->inherits(classe));
    }
    CatalogoTelas::instancia().limpa();
}

} // namespace
