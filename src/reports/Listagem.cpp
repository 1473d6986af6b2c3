/*
 * Opens a catalogue listing: its pages are generated under a busy cursor, the entry's empty
 * message is shown when none come back, and otherwise the pages are previewed under `dono`.
 */
#include "reports/Listagem.h"

#include "data/TdmDados.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/report/Preview.h"
#include "reports/CursorOcupado.h"

void abreListagem(const drav::relatorios::EntradaRelatorio &entrada, QWidget *dono) {
    std::optional<drav::report::Document> paginas;
    {
        const CursorOcupado ocupado;
        paginas = drav::relatorios::geraRelatorio(*dmDados, entrada);
    }
    if (!paginas) {
        drav::dlg::aviso(entrada.vazio(), drav::dlg::Icon::Warning);
        return;
    }
    drav::report::preview(std::make_shared<const drav::report::Document>(std::move(*paginas)), dono);
}

std::function<void(QWidget *, const QString &)>
listagemDe(const drav::relatorios::EntradaRelatorio &entrada) {
    // The entry is captured by reference, so it must outlive the returned function.
    return [&entrada](QWidget *dono, const QString &) { abreListagem(entrada, dono); };
}
