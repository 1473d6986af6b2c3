/*
 * Builds the pieces the two payroll dialogs share: a period box with two date edits preset to
 * today, a right-aligned button row whose close button shuts the dialog, a grid tab per data
 * source, and the outer layout that puts a header panel above the dialog's body. Each dialog calls
 * these while building its screen and keeps the returned widgets as its own members. executaAcao
 * wraps a button's work so each kind of failure reaches the user through its own dialog instead of
 * leaving the slot.
 */
#include "payroll/ControlesFolha.h"

#include "forms/PainelCabecalho.h"
#include "payroll/ArquivoFolha.h"
#include "platform/SilentAbort.h"
#include "platform/db/DbError.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/shell/Application.h"
#include "platform/widgets/DateEdit.h"

#include <QDate>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace drav::folha {

GrupoPeriodo criaGrupoPeriodo(QWidget *dono) {
    // The group box is created first so the date edits, labels and grid layout are all parented to
    // it and go with it.
    GrupoPeriodo periodo{new QGroupBox(QStringLiteral("Selecione o Período"), dono), nullptr, nullptr};
    periodo.inicial = new ui::DateEdit(periodo.grupo);
    periodo.final = new ui::DateEdit(periodo.grupo);
    periodo.inicial->setObjectName(QStringLiteral("JvDtPInicial"));
    periodo.final->setObjectName(QStringLiteral("JvDtPFinal"));
    for (ui::DateEdit *data : {periodo.inicial, periodo.final})
        data->setDate(QDate::currentDate());
    auto *grade = new QGridLayout(periodo.grupo);
    grade->addWidget(new QLabel(QStringLiteral("Inicial"), periodo.grupo), 0, 0);
    grade->addWidget(new QLabel(QStringLiteral("Final"), periodo.grupo), 0, 1);
    grade->addWidget(periodo.inicial, 1, 0);
    grade->addWidget(periodo.final, 1, 1);
    return periodo;
}

Botoes criaBotoes(QDialog *janela, const QString &acao) {
    // The row layout has no parent here; the caller must add it to a layout, which then owns it.
    Botoes botoes{new QHBoxLayout, new QPushButton(acao, janela),
                  new QPushButton(QStringLiteral("&Fechar"), janela)};
    // As the default button, the action responds to Enter anywhere in the dialog.
    botoes.acao->setDefault(true);
    // The stretch pushes both buttons to the right end of the row.
    botoes.linha->addStretch(1);
    botoes.linha->addWidget(botoes.acao);
    botoes.linha->addWidget(botoes.fechar);
    QObject::connect(botoes.fechar, &QPushButton::clicked, janela, &QDialog::close);
    return botoes;
}

ui::DbGrid *adicionaAba(QTabWidget *abas, const QString &titulo, ui::DataSource *fonte) {
    auto *grade = new ui::DbGrid(abas);
    grade->setDataSource(fonte);
    abas->addTab(grade, titulo);
    return grade;
}

void montaJanela(QWidget *janela, const QString &titulo, QVBoxLayout *corpo) {
    janela->setWindowTitle(QStringLiteral("DravTolvera"));
    // The body keeps a 12-pixel margin while the outer layout has none, so the header panel
    // reaches the window edges; stretch factor 1 gives the body all extra height.
    corpo->setContentsMargins(12, 12, 12, 12);
    auto *tudo = new QVBoxLayout(janela);
    tudo->setContentsMargins(0, 0, 0, 0);
    tudo->addWidget(new PainelCabecalho(titulo, janela));
    tudo->addLayout(corpo, 1);
}

// Exceptions that are none of these types and do not derive from std::exception still propagate to
// the caller.
void executaAcao(const std::function<void()> &acao) {
    try {
        acao();
    } catch (const SilentAbort &) {
        // Whoever raised it has told the user already.
    } catch (const ErroExportacao &e) {
        dlg::aviso(e.mensagem(), dlg::Icon::Warning);
    } catch (const db::DbError &e) {
        Application::showError(e.message());
    } catch (const std::exception &e) {
        Application::showError(QString::fromUtf8(e.what()));
    }
}

} // namespace drav::folha
