// The screens of every subsystem, registered with the main window's catalogue.
// Each screen adds one line here, for example:
//     catalogo.registraForm(QStringLiteral("TFGleba"),
//                           [](QWidget *dono) { return std::make_unique<TFGleba>(dono); });
#include "app/CatalogoTelas.h"

#include "app/TFLoginEmpresa.h"
#include "app/TfmLogin.h"
#include "app/TfmSobre.h"
#include "collection/TFImporta.h"
#include "collection/TFTransfereButton.h"
#include "collection/TfmMinidravTolvera.h"
#include "data/TdmDados.h"
#include "labour/TFColaborador.h"
#include "labour/TFEmpresa.h"
#include "labour/TFEvento.h"
#include "labour/TFExporta.h"
#include "labour/TFGleba.h"
#include "labour/TFGrupoOpera.h"
#include "labour/TFManutProducao.h"
#include "labour/TFOperacoes.h"
#include "labour/TFOrdem.h"
#include "labour/TFParametro.h"
#include "labour/TFProducao.h"
#include "labour/TFTurmas.h"
#include "labour/TFVariedade.h"
#include "payroll/TFExportaFolha.h"
#include "payroll/TFFichaFinanceira.h"
#include "reports/Listagem.h"
#include "reports/TFrProducao.h"
#include "reports/TFrResumoPagto.h"
#include "utilities/TFUsuarios.h"
#include "utilities/TfmBackup.h"

#include <QDialog>

// Each lambda dereferences dmDados only when its screen is created, so the data module must exist
// by the time a screen opens, not when this function runs. Screens built without it take only the
// parent widget.
void registraTelasDoSistema() {
    CatalogoTelas &catalogo = CatalogoTelas::instancia();
    catalogo.registraForm(QStringLiteral("TfmSobre"),
                          [](QWidget *dono) { return std::make_unique<TfmSobre>(dono); });
    // TfmLogin and TFLoginEmpresa must stay registered, because TfmMain::inicia refuses to start
    // the program without either of them.
    catalogo.registraForm(QStringLiteral("TfmLogin"),
                          [](QWidget *dono) { return std::make_unique<TfmLogin>(*dmDados, dono); });
    catalogo.registraForm(QStringLiteral("TFLoginEmpresa"),
                          [](QWidget *dono) { return std::make_unique<TFLoginEmpresa>(*dmDados, dono); });
    // Listing reports marked abreDoMenu get one-call entries built by listagemDe. A menu entry
    // naming a report without the flag stays disabled unless a form is registered below under the
    // same class name.
    for (const drav::relatorios::EntradaRelatorio &relatorio : drav::relatorios::catalogoRelatorios())
        if (relatorio.abreDoMenu)
            catalogo.registraListagem(relatorio.classe, listagemDe(relatorio));
    // This is the only screen here with a preparation step. It receives the menu entry's option (0
    // to 5 from the Relatórios menu, or -1) after OpcaoRelatorio was written, and passes it to
    // arranja.
    catalogo.registraForm(
        QStringLiteral("TFrResumoPagto"),
        [](QWidget *dono) { return std::make_unique<TFrResumoPagto>(*dmDados, dono); },
        [](QDialog &form, int opcao) { static_cast<TFrResumoPagto &>(form).arranja(opcao); });
    // TFrProducao has no preparation. Its menu options 1, 2 and 3 reach it only through
    // OpcaoRelatorio, which is written after construction, so the form must read it later than its
    // constructor.
    catalogo.registraForm(QStringLiteral("TFrProducao"),
                          [](QWidget *dono) { return std::make_unique<TFrProducao>(*dmDados, dono); });
    // Also opened by the company dialog's "Nova empresa" button, which looks the screen up by this
    // exact name.
    catalogo.registraForm(QStringLiteral("TFEmpresa"),
                          [](QWidget *dono) { return std::make_unique<TFEmpresa>(dono); });
    catalogo.registraForm(QStringLiteral("TFParametro"),
                          [](QWidget *dono) { return std::make_unique<TFParametro>(dono); });
    catalogo.registraForm(QStringLiteral("TFTurmas"), [](QWidget *dono) { return std::make_unique<TFTurmas>(dono); });
    catalogo.registraForm(QStringLiteral("TFColaborador"),
                          [](QWidget *dono) { return std::make_unique<TFColaborador>(dono); });
    catalogo.registraForm(QStringLiteral("TFVariedade"),
                          [](QWidget *dono) { return std::make_unique<TFVariedade>(dono); });
    catalogo.registraForm(QStringLiteral("TFGleba"), [](QWidget *dono) { return std::make_unique<TFGleba>(dono); });
    catalogo.registraForm(QStringLiteral("TFOrdem"), [](QWidget *dono) { return std::make_unique<TFOrdem>(dono); });
    catalogo.registraForm(QStringLiteral("TFProducao"),
                          [](QWidget *dono) { return std::make_unique<TFProducao>(dono); });
    catalogo.registraForm(QStringLiteral("TFManutProducao"),
                          [](QWidget *dono) { return std::make_unique<TFManutProducao>(dono); });
    catalogo.registraForm(QStringLiteral("TFExportaFolha"),
                          [](QWidget *dono) { return std::make_unique<TFExportaFolha>(*dmDados, dono); });
    catalogo.registraForm(QStringLiteral("TFFichaFinanceira"),
                          [](QWidget *dono) { return std::make_unique<TFFichaFinanceira>(*dmDados, dono); });
    // The main window's sixth launcher opens this screen and is enabled only while this name is
    // registered.
    catalogo.registraForm(QStringLiteral("TfmMinidravTolvera"),
                          [](QWidget *dono) { return std::make_unique<TfmMinidravTolvera>(*dmDados, dono); });
    catalogo.registraForm(QStringLiteral("TFImporta"),
                          [](QWidget *dono) { return std::make_unique<TFImporta>(*dmDados, dono); });
    catalogo.registraForm(QStringLiteral("TFTransfereButton"),
                          [](QWidget *dono) { return std::make_unique<TFTransfereButton>(*dmDados, dono); });
    catalogo.registraForm(QStringLiteral("TFGrupoOpera"),
                          [](QWidget *dono) { return std::make_unique<TFGrupoOpera>(dono); });
    catalogo.registraForm(QStringLiteral("TFOperacoes"),
                          [](QWidget *dono) { return std::make_unique<TFOperacoes>(dono); });
    catalogo.registraForm(QStringLiteral("TFEvento"),
                          [](QWidget *dono) { return std::make_unique<TFEvento>(dono); });
    catalogo.registraForm(QStringLiteral("TFExporta"),
                          [](QWidget *dono) { return std::make_unique<TFExporta>(dono); });
    catalogo.registraForm(QStringLiteral("TfmBackup"),
                          [](QWidget *dono) { return std::make_unique<TfmBackup>(*dmDados, dono); });
    catalogo.registraForm(QStringLiteral("TFUsuarios"),
                          [](QWidget *dono) { return std::make_unique<TFUsuarios>(dono); });
}
