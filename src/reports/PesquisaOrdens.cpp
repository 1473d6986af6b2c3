/*
 * Describes the service-order search: a titled grid over `tbordem` joined to the operation and
 * plot tables, with the join done per company, showing order number, operation name and plot name
 * in order-number order.
 */
#include "reports/PesquisaOrdens.h"

DescricaoPesquisa pesquisaOrdensServico() {
    DescricaoPesquisa d;
    d.titulo = QStringLiteral("Pesquisa Ordens de Serviço");
    ConfigPesquisa &c = d.antiga;
    c.Titulos = {QStringLiteral("Código"), QStringLiteral("Nome da Operação"),
                 QStringLiteral("Nome da Gleba")};
    // Five fields against three captions: the last two, the order's operation and plot numbers,
    // come with the chosen row.
    c.Campos = {QStringLiteral("tbordem.idordem"), QStringLiteral("tboperacao.nomeoperacao"),
                QStringLiteral("tbgleba.nomegleba"), QStringLiteral("tbordem.idoperacao"),
                QStringLiteral("tbordem.idgleba")};
    c.Tabela = QStringLiteral("tbordem");
    c.TabelaJuncao1 = QStringLiteral("tboperacao");
    c.CampoJuncao1 = QStringLiteral("idoperacao");
    c.TabelaJuncao2 = QStringLiteral("tbgleba");
    c.CampoJuncao2 = QStringLiteral("idgleba");
    // Operation and plot numbers repeat from one company to the next.
    c.JuntaPorEmpresa = true;
    // Ends in "and " so that it can stand in front of the search's further conditions.
    c.CondicaoExtra = QStringLiteral("tbordem.idordem > 0 and ");
    c.OrdenarPor = QStringLiteral("tbordem.idordem");
    return d;
}
