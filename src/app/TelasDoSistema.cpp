// The screens of every subsystem, registered with the main window's catalogue.
// Each screen adds one line here, for example:
//     catalogo.registraForm(QStringLiteral("TFGleba"),
//                           [](QWidget *dono) { return std::make_unique<TFGleba>(dono); });
#include "app/CatalogoTelas.h"

#include "app/TFLoginEmpresa.h"
#include "app/TfmLogin.h"
#include "app/TfmSobre.h"
#include "data/TdmDados.h"
#include "labour/TFEmpresa.h"
#include "labour/TFEvento.h"
#include "labour/TFExporta.h"
#include "labour/TFGrupoOpera.h"
#include "labour/TFOperacoes.h"
#include "labour/TFParametro.h"
#include "payroll/TFExportaFolha.h"
#include "payroll/TFFichaFinanceira.h"
#include "reports/ListagensCadastro.h"
#include "reports/Listagem.h"

#include <QDialog>

void registraTelasDoSistema() {
    CatalogoTelas &catalogo = CatalogoTelas::instancia();
    catalogo.registraForm(QStringLiteral("TfmSobre"),
                          [](QWidget *dono) { return std::make_unique<TfmSobre>(dono); });
    catalogo.registraForm(QStringLiteral("TfmLogin"),
                          [](QWidget *dono) { return std::make_unique<TfmLogin>(*dmDados, dono); });
    catalogo.registraForm(QStringLiteral("TFLoginEmpresa"),
                          [](QWidget *dono) { return std::make_unique<TFLoginEmpresa>(*dmDados, dono); });
    catalogo.registraListagem(QStringLiteral("TFrVariedade"), listagemDe<TFrVariedade>());
    catalogo.registraListagem(QStringLiteral("TFrTurma"), listagemDe<TFrTurma>());
    catalogo.registraListagem(QStringLiteral("TFrGleba"), listagemDe<TFrGleba>());
    catalogo.registraListagem(QStringLiteral("TFrOperacao"), listagemDe<TFrOperacao>());
    catalogo.registraForm(QStringLiteral("TFEmpresa"),
                          [](QWidget *dono) { return std::make_unique<TFEmpresa>(dono); });
    catalogo.registraForm(QStringLiteral("TFParametro"),
                          [](QWidget *dono) { return std::make_unique<TFParametro>(dono); });
    catalogo.registraForm(QStringLiteral("TFExportaFolha"),
                          [](QWidget *dono) { return std::make_unique<TFExportaFolha>(*dmDados, dono); });
    catalogo.registraForm(QStringLiteral("TFFichaFinanceira"),
                          [](QWidget *dono) { return std::make_unique<TFFichaFinanceira>(*dmDados, dono); });
    catalogo.registraForm(QStringLiteral("TFGrupoOpera"),
                          [](QWidget *dono) { return std::make_unique<TFGrupoOpera>(dono); });
    catalogo.registraForm(QStringLiteral("TFOperacoes"),
                          [](QWidget *dono) { return std::make_unique<TFOperacoes>(dono); });
    catalogo.registraForm(QStringLiteral("TFEvento"),
                          [](QWidget *dono) { return std::make_unique<TFEvento>(dono); });
    catalogo.registraForm(QStringLiteral("TFExporta"),
                          [](QWidget *dono) { return std::make_unique<TFExporta>(dono); });
}
