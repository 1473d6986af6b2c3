/*
 * Turns a DescricaoPesquisa into one of the two search dialogs and runs it. A non-empty criteria
 * list selects TFPesquisa2; otherwise every setting of antiga is copied into a TFPesquisa. escolhe
 * builds the dialog through cria, shows it modally, and reads the chosen row from the dialog's
 * QyPesquisa dataset.
 */
#include "forms/DescricaoPesquisa.h"

#include "data/TdmDados.h"
#include "forms/TFPesquisa2.h"
#include "platform/dialogs/Dialogs.h"

QString DescricaoPesquisa::tabela() const {
    // Matches the main table SqlPesquisa2 uses, which is the first criterion's table.
    return criterios.Consultas.empty() ? antiga.Tabela : criterios.Consultas.front().Tabela;
}

std::unique_ptr<TFPesquisaBase> DescricaoPesquisa::cria(QWidget *dono) const {
    if (!criterios.Consultas.empty()) {
        // The server runs the first list while the dialog is being built.
        const int empresaListada = empresa.value_or(dmDados->EmpresaAtual);
        const QString primeiraLista = TFPesquisa2::sqlDaPrimeiraLista(criterios, empresaListada);
        // The same text is sent on the connection and then given to Prepara.
        dmDados->ConexaoBD.send(primeiraLista);
        auto dialogo = std::make_unique<TFPesquisa2>(dono);
        dialogo->Consultas = criterios.Consultas;
        dialogo->Distinto = criterios.Distinto;
        dialogo->MostraDemitidos = criterios.MostraDemitidos;
        dialogo->CondicaoExtra = criterios.CondicaoExtra;
        dialogo->Empresa = empresa;
        dialogo->Label1->setText(titulo);
        dialogo->Prepara(primeiraLista);
        return dialogo;
    }
    auto dialogo = std::make_unique<TFPesquisa>(dono);
    dialogo->Titulos = antiga.Titulos;
    dialogo->Campos = antiga.Campos;
    dialogo->Tabela = antiga.Tabela;
    dialogo->TabelaJuncao1 = antiga.TabelaJuncao1;
    dialogo->CampoJuncao1 = antiga.CampoJuncao1;
    dialogo->TabelaJuncao2 = antiga.TabelaJuncao2;
    dialogo->CampoJuncao2 = antiga.CampoJuncao2;
    dialogo->JuntaPorEmpresa = antiga.JuntaPorEmpresa;
    dialogo->CondicaoExtra = antiga.CondicaoExtra;
    dialogo->OrdenarPor = antiga.OrdenarPor;
    dialogo->Label1->setText(titulo);
    dialogo->Prepara();
    return dialogo;
}

std::optional<QVariantMap> DescricaoPesquisa::escolhe(QWidget *dono) const {
    const std::unique_ptr<TFPesquisaBase> dialogo = cria(dono);
    if (drav::dlg::service().execModal(dialogo.get()) != QDialog::Accepted)
        return std::nullopt;
    QVariantMap linha;
    const drav::ds::Dataset &escolhida = dialogo->QyPesquisa;
    // With no active dataset or no current row, each field name is still returned, with a null
    // value. An accepted dialog therefore always yields a map.
    const bool temLinha = escolhida.isActive() && escolhida.currentIndex() >= 0;
    for (int i = 0; i < escolhida.fieldCount(); ++i)
        linha.insert(escolhida.field(i).fieldName(), temLinha ? escolhida.field(i).value() : QVariant());
    return linha;
}

// Only the title and the criteria are set; antiga stays default and the company unset, so the
// current one is listed.
DescricaoPesquisa pesquisa2(const QString &titulo, TConsulta consultas) {
    DescricaoPesquisa d;
    d.titulo = titulo;
    d.criterios.Consultas = std::move(consultas);
    return d;
}
