/*
 * Builds the SELECT text of the two search dialogs by concatenating strings. SqlPesquisa2 works
 * from a list of criteria, SqlPesquisa from the older flat settings, and SqlConsultaNome builds a
 * parameterised look-up of one row. Both search builders follow the same order: columns, FROM the
 * main table, INNER JOINs, then a WHERE prefix that is either a bare " WHERE " or ends in " AND ".
 * The caller's CondicaoExtra comes next, so it must itself end in "and ". The key column with
 * testeLike closes the condition. A key position out of range throws DatasetError through semChave
 * before any text is built.
 */
#include "forms/ConsultaPesquisa.h"

#include "platform/dataset/DatasetError.h"

namespace {

QString num(int valor) { return QString::number(valor); }

// MariaDB takes \ as the escape of LIKE and of string literals alike.
QString escapaPadrao(const QString &texto) {
    // Puts a backslash before \, % and _ so that each matches only itself inside LIKE. For
    // example, "50%_a" becomes "50\%\_a". testeLike runs this before escapaLiteral, so the added
    // backslashes are doubled again for the string literal and reach the pattern intact.
    QString saida;
    saida.reserve(texto.size() + 4);
    for (QChar c : texto) {
        if (c == u'\\' || c == u'%' || c == u'_')
            saida += u'\\';
        saida += c;
    }
    return saida;
}

// Doubles backslashes and single quotes and writes NUL as \0, so no typed character can close the
// literal. For example, "d'Ávila" becomes "d''Ávila". The reserve is only a size hint; the string
// grows past it as needed.
QString escapaLiteral(const QString &texto) {
    QString saida;
    saida.reserve(texto.size() + 4);
    for (QChar c : texto) {
        if (c == u'\\')
            saida += QStringLiteral("\\\\");
        else if (c == u'\'')
            saida += QStringLiteral("''");
        else if (c == QChar(0))
            saida += QStringLiteral("\\0");
        else
            saida += c;
    }
    return saida;
}

// Never returns; both builders call it before touching the list, so an empty list fails here for
// any key.
[[noreturn]] void semChave(int chave) {
    throw drav::ds::DatasetError(QStringLiteral("Campo chave %1 inexistente na pesquisa").arg(chave));
}

// Tables shared by every company: no idempresa condition is added for them, both in the search
// filter and in SqlConsultaNome. The list is built once, on first use.
bool semFiltroDeEmpresa2(const QString &tabela) {
    static const QStringList tabelas{QStringLiteral("tbpais"), QStringLiteral("tbcidade"),
                                     QStringLiteral("tbempresa"), QStringLiteral("tbestado"),
                                     QStringLiteral("tbusuario")};
    return tabelas.contains(tabela);
}

// For example, with main table tbgleba and company 3, this returns " WHERE tbgleba.idempresa = 3
// AND ". For tbcolaborador with MostraDemitidos false, it adds "tbcolaborador.demitido <> 'S' AND
// ".
QString filtro2(const ConfigPesquisa2 &config, const QString &principal, int empresaAtual) {
    if (semFiltroDeEmpresa2(principal))
        return QStringLiteral(" WHERE ");
    QString filtro = QStringLiteral(" WHERE ") + principal + QStringLiteral(".idempresa = ") + num(empresaAtual) +
                     QStringLiteral(" AND ");
    if (principal == QLatin1String("tbcolaborador") && !config.MostraDemitidos)
        filtro += principal + QStringLiteral(".demitido <> 'S' AND ");
    return filtro;
}

// Joins on a column of the same name in both tables. For example, tbcultura/idcultura under
// tbgleba gives " INNER JOIN tbcultura ON tbcultura.idcultura = tbgleba.idcultura".
QString juncao2(const TCampos &c, const QString &principal) {
    QString sql = QStringLiteral(" INNER JOIN ") + c.Tabela + QStringLiteral(" ON ") + c.Tabela + u'.' + c.Campo +
                  QStringLiteral(" = ") + principal + u'.' + c.Campo;
    if (c.JuntaPorEmpresa)
        sql += QStringLiteral(" and ") + c.Tabela + QStringLiteral(".idempresa = ") + principal +
               QStringLiteral(".idempresa");
    return sql;
}

} // namespace

// Positions 0 to 3 give Titulo, Campo, Tabela and Tipo; any other position throws.
const QString &TCampos::operator[](int posicao) const {
    switch (posicao) {
    case 0:
        return Titulo;
    case 1:
        return Campo;
    case 2:
        return Tabela;
    case 3:
        return Tipo;
    }
    throw drav::ds::DatasetError(QStringLiteral("Posição %1 inexistente num critério de pesquisa").arg(posicao));
}

QString testeLike(const QString &texto) {
    // The closing % makes the test a prefix match; an empty text matches every row.
    return QStringLiteral(" LIKE '") + escapaLiteral(escapaPadrao(texto)) + QStringLiteral("%'");
}

QString semTabela(const QString &campo) {
    // Splits at the first dot only, so "a.b.c" gives "b.c". A name with no dot is returned
    // unchanged.
    const qsizetype ponto = campo.indexOf(u'.');
    return ponto < 0 ? campo : campo.mid(ponto + 1);
}

// escolha is decremented only for shown criteria, because && short-circuits. For example, with
// kinds N, J, N and escolha 1: i=0 compares 1 and leaves 0, i=1 is skipped, and i=2 matches,
// returning 2.
int chaveOferecida(const TConsulta &consultas, int escolha) {
    for (int i = 0; i < int(consultas.size()); ++i)
        if (consultas[std::size_t(i)].mostrado() && escolha-- == 0)
            return i;
    return -1;
}

QString SqlPesquisa2(const ConfigPesquisa2 &config, int empresaAtual, int chave, const QString &texto) {
    const TConsulta &campos = config.Consultas;
    if (chave < 0 || chave >= int(campos.size()))
        semChave(chave);
    const QString &principal = campos.front().Tabela;

    QStringList colunas;
    // Every criterion, joined ones included, becomes a selected column qualified by its table.
    for (const TCampos &c : campos)
        colunas << c.Tabela + u'.' + c.Campo;
    QString sql = (config.Distinto ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ")) +
                  colunas.join(u',') + QStringLiteral(" FROM ") + principal;
    for (const TCampos &c : campos)
        if (c.juncao())
            sql += juncao2(c, principal);
    sql += filtro2(config, principal, empresaAtual);
    sql += config.CondicaoExtra;
    const TCampos &chaveEscolhida = campos[std::size_t(chave)];
    // The key may be any criterion by position, including a joined one; its qualified column is
    // placed after CondicaoExtra.
    return sql + chaveEscolhida.Tabela + u'.' + chaveEscolhida.Campo + testeLike(texto);
}

namespace {

QString colunas1(const ConfigPesquisa &config) {
    QStringList colunas;
    for (const QString &campo : config.Campos)
        colunas << (campo == config.CampoJuncao1 && !campo.contains(u'.') ? config.Tabela + u'.' + campo : campo);
    return colunas.join(u',');
}

QString juncao1(const QString &principal, const QString &tabela, const QString &campo, bool porEmpresa) {
    // An empty table or column gives no join, which lets SqlPesquisa call this unconditionally for
    // both joins.
    if (tabela.isEmpty() || campo.isEmpty())
        return {};
    QString sql = QStringLiteral(" INNER JOIN ") + tabela + QStringLiteral(" ON ") + tabela + u'.' + campo +
                  QStringLiteral(" = ") + principal + u'.' + campo;
    if (porEmpresa)
        sql += QStringLiteral(" and ") + tabela + QStringLiteral(".idempresa = ") + principal +
               QStringLiteral(".idempresa");
    return sql;
}

QString filtro1(const ConfigPesquisa &config, int empresaAtual, int empresaDoCadastro) {
    const QString &t = config.Tabela;
    const QString &j1 = config.TabelaJuncao1;
    // Cities, companies and states get no company condition here; other tables fall through to the
    // special cases or the current company.
    if (t == QLatin1String("tbcidade") || t == QLatin1String("tbempresa") || t == QLatin1String("tbestado"))
        return QStringLiteral(" WHERE ");
    // A production search joined to workers ties the worker's company to the production row's
    // company, then filters by the current company.
    if (j1 == QLatin1String("tbcolaborador") && t == QLatin1String("tbproducao"))
        return QStringLiteral(" WHERE ") + t + QStringLiteral(".idempresacolaborador = ") + j1 +
               QStringLiteral(".idempresa AND ") + t + QStringLiteral(".idempresa = ") + num(empresaAtual) +
               QStringLiteral(" AND ");
    // A harvest search joined to the companies filters by the register's current company, not the
    // session's.
    if (t == QLatin1String("tbsafra") && j1 == QLatin1String("tbempresa"))
        return QStringLiteral(" WHERE ") + t + QStringLiteral(".idempresa = ") + num(empresaDoCadastro) +
               QStringLiteral(" AND ");
    return QStringLiteral(" WHERE ") + t + QStringLiteral(".idempresa = ") + num(empresaAtual) +
           QStringLiteral(" AND ");
}

// The column the LIKE tests. A worker's name lives in the joined worker
// table; an entry already qualified by its table is taken as it stands.
QString colunaChave1(const ConfigPesquisa &config, const QString &campo) {
    // For example, both "nome" and "tbcolaborador.nome" give "tbcolaborador.nome" when the first
    // join is tbcolaborador.
    if (config.TabelaJuncao1 == QLatin1String("tbcolaborador") && semTabela(campo) == QLatin1String("nome"))
        return config.TabelaJuncao1 + u'.' + semTabela(campo);
    if (campo.contains(u'.'))
        return campo;
    return config.Tabela + u'.' + campo;
}

} // namespace

QString SqlPesquisa(const ConfigPesquisa &config, int empresaAtual, int empresaDoCadastro, int chave,
                    const QString &texto) {
    // The key is checked against every entry of Campos, including those past Titulos that are read
    // but not shown.
    if (chave < 0 || chave >= config.Campos.size())
        semChave(chave);
    const QString colunas = colunas1(config);
    QString sql = QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM ") + config.Tabela;
    sql += juncao1(config.Tabela, config.TabelaJuncao1, config.CampoJuncao1, config.JuntaPorEmpresa);
    sql += juncao1(config.Tabela, config.TabelaJuncao2, config.CampoJuncao2, config.JuntaPorEmpresa);
    sql += filtro1(config, empresaAtual, empresaDoCadastro);
    sql += config.CondicaoExtra;
    sql += colunaChave1(config, config.Campos.at(chave)) + testeLike(texto);
    // Only the tboperacao plus tbgleba pairing groups by the full column list. The group by
    // follows the LIKE and precedes any order by.
    if (config.TabelaJuncao1 == QLatin1String("tboperacao") && config.TabelaJuncao2 == QLatin1String("tbgleba"))
        sql += QStringLiteral(" group by ") + colunas;
    if (!config.OrdenarPor.isEmpty())
        sql += QStringLiteral(" order by ") + config.OrdenarPor;
    return sql;
}

QString SqlConsultaNome(const QString &tabela, const QStringList &colunas, const QStringList &chaves) {
    QStringList condicoes;
    for (int i = 0; i < chaves.size(); ++i)
        condicoes << tabela + u'.' + chaves.at(i) + QStringLiteral(" = :chave") + num(i);
    if (!semFiltroDeEmpresa2(tabela))
        condicoes << tabela + QStringLiteral(".idempresa = :empresa");
    QStringList selecionadas;
    for (const QString &c : colunas)
        selecionadas << tabela + u'.' + c;
    return QStringLiteral("SELECT ") + selecionadas.join(u',') + QStringLiteral(" FROM ") + tabela +
           QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
}
