/*
 * Adapts the shared search dialog to a list of criteria. SqlPesquisa2 builds the statement from
 * the config, the company (Empresa, or the session's when unset) and the key offered at the chosen
 * index. Prepara builds the grid and choices from the shown criteria, then takes the first list,
 * which may already have been sent ahead.
 */
#include "forms/TFPesquisa2.h"

#include "data/TdmDados.h"

TFPesquisa2::TFPesquisa2(QWidget *parent) : TFPesquisaBase(parent) {}

ConfigPesquisa2 TFPesquisa2::config() const { return {Consultas, Distinto, MostraDemitidos, CondicaoExtra}; }

QString TFPesquisa2::montaSql(const QString &texto) const {
    return SqlPesquisa2(config(), Empresa.value_or(dmDados->EmpresaAtual),
                        chaveOferecida(Consultas, ComboBox1->currentIndex()), texto);
}

QString TFPesquisa2::sqlDaPrimeiraLista(const ConfigPesquisa2 &config, int empresa) {
    // Uses choice 0 because montaEscolhas selects the first choice, so this string matches what
    // Prepara rebuilds when PrimeiraLista compares the two.
    return comLimite(SqlPesquisa2(config, empresa, chaveOferecida(config.Consultas, 0), QString()));
}

void TFPesquisa2::Prepara(const QString &enviada) {
    QStringList escolhas;
    std::vector<drav::ui::GridColumn> colunas;
    for (int i = 0; i < int(Consultas.size()); ++i) {
        const TCampos &c = Consultas[std::size_t(i)];
        if (!c.mostrado())
            continue;  // joined only: neither shown nor offered
        escolhas << c.Titulo;
        colunas.push_back({.fieldName = c.Campo, .title = c.Titulo, .titleAlignment = Qt::AlignCenter, .fieldIndex = i});
    }
    montaEscolhas(escolhas, std::move(colunas));
    PrimeiraLista(enviada);
}
