/*
 * Start-up steps shared by main() and the tests. A single-instance check warns about a second copy
 * and refuses it. A database update runs behind the splash and turns any database error into one
 * warning, so the start goes on. A helper brings an already visible window to the front.
 */
#include "app/SequenciaInicio.h"

#include "app/TfmSplash.h"
#include "data/AtualizaBanco.h"
#include "data/TdmDados.h"

#include "platform/shell/SingleInstance.h"
#include "platform/dialogs/Dialogs.h"

#include <QWidget>

QString nomeInstanciaUnica() { return QStringLiteral("DravTolvera - Controle de Apontamentos"); }

bool primeiraInstancia(drav::SingleInstance &instancia) {
    if (instancia.inicia())
        return true;
    drav::dlg::aviso(QStringLiteral("Já existe uma Aplicação do DravTolvera em Execução"),
                     drav::dlg::Icon::Warning);
    return false;
}

void atualizaBancoNoInicio(TdmDados &dados, TfmSplash &splash) {
    splash.mostraLinha(QStringLiteral("Conferindo o banco de dados..."));
    QString aviso;
    try {
        aviso = drav::data::avisoAtualizacao(drav::data::atualizaBanco(
            dados.ConexaoBD, [&splash](const QString &linha) { splash.mostraLinha(linha); }));
    } catch (const drav::db::DbError &e) {
        aviso = QStringLiteral("Não foi possível conferir o banco de dados: %1").arg(e.message());
    }
    // The splash line is hidden before the warning, so the last table line does not stay on screen
    // behind the modal message.
    splash.escondeLinha();
    if (!aviso.isEmpty())
        drav::dlg::aviso(aviso, drav::dlg::Icon::Warning);
}

void trazParaFrente(QWidget *janela) {
    if (!janela->isVisible())
        return;  // still starting: it shows itself when ready
    // Only the minimised bit is cleared, so a window that was maximised comes back maximised.
    janela->setWindowState((janela->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    janela->raise();
    janela->activateWindow();
}
