#pragma once
// A data module on a fresh database with two companies in two cities and a
// few harvests, the program's formats installed, company 1 and harvest 2010
// current; helpers to show a register form and to answer its searches.

#include "forms/TFPesquisa2.h"
#include "platform/shell/Application.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/ProgramFormats.h"

#include "DataModuleTest.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QStringList>
#include <QtTest/QTest>

#include <functional>
#include <initializer_list>
#include <vector>

class CadastroTest : public drav::test::DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        drav::installProgramFormats();
        conn().executeScript(QStringLiteral(
            "INSERT INTO tbcidade (idcidade, nomecidade, idpais, idestado) VALUES (1, 'BELO HORIZONTE', "
            "'BRA', 'MG'),"
            " (2, 'VITORIA', 'BRA', 'ES');"
            "INSERT INTO tbempresa (idempresa, nome, endereco, idcidade) VALUES (1, 'FAZENDA UM', 'RUA A', "
            "1),"
            " (2, 'FAZENDA DOIS', 'RUA B', 2);"
            "INSERT INTO tbsafra (idsafra, descricao, idempresa) VALUES (2009, 'SAFRA 2009', 1),"
            " (2010, 'SAFRA 2010', 1), (2010, 'SAFRA DA DOIS', 2);"));
        dm->EmpresaAtual = 1;
        dm->SafraAtual = 2010;
        // Where the login leaves the shared company and harvest.
        dm->TbEmpresa.setParam(QStringLiteral("pidempresa"), 1);
        dm->TbSafra.setParam(QStringLiteral("pidempresa"), 1);
        dm->TbSafra.setParam(QStringLiteral("pidsafra"), 2010);
    }

    // Team 0 of each company, as the company choice creates it, and team 5
    // of company 1.
    void insereTurmas() {
        conn().executeScript(QStringLiteral(
            "INSERT INTO tbturma (idturma, nome, idempresa, responsavel) VALUES (0, 'MENSALISTA', 1, 'X'),"
            " (5, 'TURMA CINCO', 1, 'JOAO'), (0, 'MENSALISTA', 2, 'X');"));
    }

    void mostra(QDialog *form) {
        form->show();
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    // Types `texto` into `edit` as the user does (ASCII only).
    static void digita(QWidget *edit, const QString &texto) {
        edit->setFocus();
        QTest::keyClicks(edit, texto);
    }
    static void apaga(QLineEdit *edit) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
    }
    // The next search dialog must carry `titulo`; it is confirmed on the row
    // whose `coluna` holds `valor`.
    static void escolhe(const QString &titulo, const QString &coluna, const QVariant &valor) {
        respondePesquisa(titulo, [=](TFPesquisa2 &pesquisa) {
            EXPECT_TRUE(pesquisa.QyPesquisa.locate(coluna, valor)) << coluna.toStdString();
            return true;
        });
    }
    // A count seen from outside the program's connection (committed rows only).
    qint64 contaFora(const QString &sql) { return database->openConnection()->query(sql).integer(0, 0); }
    // No transaction left on the program's connection.
    void semTransacao() { EXPECT_FALSE(drav::test::serverInTransaction(dm->ConexaoBD)); }
    static QWidget *foco() { return QApplication::focusWidget(); }

    // A text that breaks a statement it is pasted into: typed, it is kept as
    // it is (upper-cased by an upper-case box) and searched as a literal.
    static inline const QString TextoHostil = QStringLiteral("o'b \\ 50%_ x\" ;--");
    // Types `texto` one key at a time, punctuation included (ASCII only).
    static void escreve(QWidget *edit, const QString &texto) {
        edit->setFocus();
        for (const QChar c : texto)
            QTest::keyClick(edit, c.toLatin1());
    }
    // The last box shown was the warning `texto`, titled "Aviso".
    static void esperaAviso(const QString &texto) {
        ASSERT_FALSE(drav::test::dialogs().shown().empty());
        const drav::dlg::Message &m = drav::test::dialogs().last().message;
        EXPECT_EQ(m.text, texto);
        EXPECT_EQ(m.title, "Aviso");
        EXPECT_EQ(m.icon, drav::dlg::Icon::Warning);
    }
    // The next search dialog must carry `titulo`; `confere` looks at it (and
    // may move to the row to choose); it is confirmed unless `confere` says
    // false.
    static void respondePesquisa(const QString &titulo, std::function<bool(TFPesquisa2 &)> confere) {
        drav::test::dialogs().answerModal([=](QDialog *d) {
            auto *pesquisa = qobject_cast<TFPesquisa2 *>(d);
            EXPECT_NE(pesquisa, nullptr);
            if (!pesquisa)
                return int(QDialog::Rejected);
            EXPECT_EQ(pesquisa->Label1->text(), titulo);
            return confere(*pesquisa) ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }
    // The next search dialog gets `texto` under each key choice in `chaves`
    // and must list nothing; it is then cancelled.
    static void buscaSemResultado(const QString &texto, std::initializer_list<int> chaves) {
        const std::vector<int> escolhas(chaves);
        drav::test::dialogs().answerModal([=](QDialog *d) {
            auto *pesquisa = qobject_cast<TFPesquisa2 *>(d);
            EXPECT_NE(pesquisa, nullptr);
            for (int chave : escolhas) {
                if (!pesquisa)
                    break;
                pesquisa->ComboBox1->setCurrentIndex(chave);
                pesquisa->Pesquisa(texto);
                EXPECT_EQ(pesquisa->QyPesquisa.recordCount(), 0) << chave;
            }
            return int(QDialog::Rejected);
        });
    }
    // Saves as a click on "Gravar" does: what the save throws reaches the
    // application's handler, which shows it, instead of the test.
    template <class Form> static void gravaComoClique(Form &form) {
        drav::Application::deliverGuarded([&] {
            form.ActGravarExecute();
            return true;
        });
    }
    // The values of `coluna` in the rows of `ds`, in order.
    static QStringList valores(drav::ds::Dataset &ds, const QString &coluna) {
        QStringList vistos;
        for (ds.first(); !ds.eof(); ds.next())
            vistos << ds.fieldByName(coluna).asString();
        return vistos;
    }
};
