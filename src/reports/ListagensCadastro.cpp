/*
 * Defines four register listings of the current company. Each has a statement restricted by the
 * `pidempresa` parameter, a closing ordering by its key, an empty message and column widths;
 * TFormRelatorio builds the form from these descriptions.
 */
#include "reports/ListagensCadastro.h"

namespace drav::relatorios {

// `select *` brings every field of the table, but only the two columns named here print; their
// widths add up to 180.
const Relatorio Variedades{.titulo = QStringLiteral("RELAÇÃO DE VARIEDADES"),
                           .sql = QStringLiteral("select * from tbvariedade where idempresa = :pidempresa"),
                           .fim = QStringLiteral(" order by idvariedade"),
                           .vazio = QStringLiteral("Não há variedade de café cadastrada!"),
                           .colunas = {{QStringLiteral("Variedade"), "idvariedade", 30},
                                       {QStringLiteral("Descrição"), "descricao", 150}}};

// Three columns with widths adding up to 185; the team number takes the mask 000000.
const Relatorio Turmas{
    .titulo = QStringLiteral("RELAÇÃO DE TURMAS"),
    .sql = QStringLiteral("select * from tbturma where idempresa = :pidempresa"),
    .fim = QStringLiteral(" order by idturma"),
    .vazio = QStringLiteral("Não há turma cadastrada!"),
    .colunas = {{QStringLiteral("Turma"), "idturma", 25, Align::Left, QStringLiteral("000000")},
                {QStringLiteral("Nome"), "nome", 70},
                {QStringLiteral("Responsável"), "responsavel", 90}}};

// Variety numbers repeat between companies: the plot's own company's variety
// is the one that names it.
const Relatorio Glebas{.titulo = QStringLiteral("RELAÇÃO DE GLEBAS"),
                       .sql = QStringLiteral("select g.*, v.descricao from tbgleba g inner join tbvariedade v"
                                             " on v.idvariedade = g.idvariedade and v.idempresa = g.idempresa"
                                             " where g.idempresa = :pidempresa"),
                       .fim = QStringLiteral(" order by g.idgleba"),
                       .vazio = QStringLiteral("Não há gleba cadastrada!"),
                       .colunas = {{QStringLiteral("Gleba"), "idgleba", 15},
                                   {QStringLiteral("Nome"), "nomegleba", 55},
                                   {QStringLiteral("Data Plantio"), "dataplantio", 22},
                                   {QStringLiteral("Qtd Plantas"), "qtdplantas", 22, Align::Right},
                                   {QStringLiteral("Qtd Hectare"), "qtdhectare", 22, Align::Right},
                                   {QString(), QString(), 3}, // keeps the numbers off the name
                                   {QStringLiteral("Variedade"), "descricao", 49}}};

// The group is joined on its number and on the operation's company, and the listing keeps
// operations whose own company is the current one; widths add up to 188.
const Relatorio Operacoes{
    .titulo = QStringLiteral("RELAÇÃO DE OPERAÇÕES"),
    .sql = QStringLiteral(
        "select o.*, g.nomegrupo from tboperacao as o inner join tbgrupoopera g"
        " on g.idgrupo = o.idgrupo and o.idempresa = g.idempresa where o.idempresa = :pidempresa"),
    .fim = QStringLiteral(" order by o.idoperacao"),
    .vazio = QStringLiteral("Não há operação cadastrada!"),
    .colunas = {{QStringLiteral("Operação"), "idoperacao", 25},
                {QStringLiteral("Descrição"), "nomeoperacao", 90},
                {QStringLiteral("Grupo"), "nomegrupo", 73}}};

} // namespace drav::relatorios
