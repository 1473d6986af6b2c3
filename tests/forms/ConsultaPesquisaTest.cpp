// The statements of the two search dialogs, from the callers' descriptions.

#include "forms/ConsultaPesquisa.h"
#include "platform/dataset/DatasetError.h"

#include <gtest/gtest.h>

namespace {

// Each TCampos lists caption, column, table and kind in that order, as the positions test checks,
// and both of these fields are on tbgleba.
const TCampos nomeGleba{"Nome da Gleba", "nomegleba", "tbgleba", "N"};
const TCampos idGleba{"Gleba", "idgleba", "tbgleba", "N"};

// Sets only the searched fields, so every other ConfigPesquisa2 setting keeps its default; the
// callers' helpers below change the settings after this.
ConfigPesquisa2 com(TConsulta campos) {
    ConfigPesquisa2 c;
    c.Consultas = std::move(campos);
    return c;
}

// One SqlPesquisa2 call: `chave` is the position in Consultas of the field that gets the LIKE
// test, and `texto` is the typed prefix.
struct Caso2 {
    const char *nome;
    ConfigPesquisa2 config;
    int chave;
    QString texto;
    QString esperado;
};

// Three shown fields, then two "J" rows that become INNER JOINs from tbordem on the column of the
// same name. The expected statements still list the "J" columns in the SELECT. `porEmpresa` makes
// each join also match idempresa with tbordem's.
ConfigPesquisa2 ordens(bool porEmpresa) {
    ConfigPesquisa2 c = com({{"Ordem", "idordem", "tbordem", "N"},
                             {"Operação", "nomeoperacao", "tboperacao", "N"},
                             {"Gleba", "nomegleba", "tbgleba", "N"},
                             {"", "idoperacao", "tboperacao", "J", porEmpresa},
                             {"", "idgleba", "tbgleba", "J", porEmpresa}});
    // Produces SELECT DISTINCT, since the joined rows can repeat an order.
    c.Distinto = true;
    return c;
}

// With `mostraDemitidos` false, the statement adds a demitido <> 'S' test. `extra` is pasted as
// written between the company test and the key test, so it has to end with its own "and ".
ConfigPesquisa2 colaboradores(bool mostraDemitidos, QString extra = {}) {
    ConfigPesquisa2 c = com({{"Nome", "nome", "tbcolaborador", "N"}, {"Código", "idcolaborador", "tbcolaborador", "N"}});
    c.MostraDemitidos = mostraDemitidos;
    c.CondicaoExtra = std::move(extra);
    return c;
}

// Company 3 throughout. The company test is left out for tbcidade and tbusuario but kept for
// TbCidade, so the shared-table check compares names by case. Key 2 on the orders picks
// tbgleba.nomegleba, the third field.
TEST(SqlPesquisa2, StatementsOfTheCallers) {
    const Caso2 casos[] = {
        {"the plot search of the example", com({nomeGleba, idGleba}), 0, "CA",
         "SELECT tbgleba.nomegleba,tbgleba.idgleba FROM tbgleba WHERE tbgleba.idempresa = 3 AND "
         "tbgleba.nomegleba LIKE 'CA%'"},
        {"second key field, empty text", com({nomeGleba, idGleba}), 1, "",
         "SELECT tbgleba.nomegleba,tbgleba.idgleba FROM tbgleba WHERE tbgleba.idempresa = 3 AND "
         "tbgleba.idgleba LIKE '%'"},
        {"a table of every company", com({{"Cidade", "nomecidade", "tbcidade", "N"}}), 0, "BE",
         "SELECT tbcidade.nomecidade FROM tbcidade WHERE tbcidade.nomecidade LIKE 'BE%'"},
        {"users belong to no company", com({{"Usuário", "idusuario", "tbusuario", "N"}}), 0, "",
         "SELECT tbusuario.idusuario FROM tbusuario WHERE tbusuario.idusuario LIKE '%'"},
        {"dismissed workers listed by default", colaboradores(true), 0, "JO",
         "SELECT tbcolaborador.nome,tbcolaborador.idcolaborador FROM tbcolaborador WHERE "
         "tbcolaborador.idempresa = 3 AND tbcolaborador.nome LIKE 'JO%'"},
        {"dismissed workers left out", colaboradores(false), 0, "JO",
         "SELECT tbcolaborador.nome,tbcolaborador.idcolaborador FROM tbcolaborador WHERE "
         "tbcolaborador.idempresa = 3 AND tbcolaborador.demitido <> 'S' AND tbcolaborador.nome LIKE 'JO%'"},
        {"extra condition before the key test", colaboradores(true, "tbcolaborador.idturma = 2 and "), 1, "1",
         "SELECT tbcolaborador.nome,tbcolaborador.idcolaborador FROM tbcolaborador WHERE "
         "tbcolaborador.idempresa = 3 AND tbcolaborador.idturma = 2 and tbcolaborador.idcolaborador LIKE '1%'"},
        {"orders: distinct, two joins on the column", ordens(false), 2, "CA",
         "SELECT DISTINCT tbordem.idordem,tboperacao.nomeoperacao,tbgleba.nomegleba,tboperacao.idoperacao,"
         "tbgleba.idgleba FROM tbordem INNER JOIN tboperacao ON tboperacao.idoperacao = tbordem.idoperacao "
         "INNER JOIN tbgleba ON tbgleba.idgleba = tbordem.idgleba WHERE tbordem.idempresa = 3 AND "
         "tbgleba.nomegleba LIKE 'CA%'"},
        {"orders: joins on the company too", ordens(true), 0, "",
         "SELECT DISTINCT tbordem.idordem,tboperacao.nomeoperacao,tbgleba.nomegleba,tboperacao.idoperacao,"
         "tbgleba.idgleba FROM tbordem INNER JOIN tboperacao ON tboperacao.idoperacao = tbordem.idoperacao "
         "and tboperacao.idempresa = tbordem.idempresa INNER JOIN tbgleba ON tbgleba.idgleba = tbordem.idgleba "
         "and tbgleba.idempresa = tbordem.idempresa WHERE tbordem.idempresa = 3 AND tbordem.idordem LIKE '%'"},
        {"table names compare by case", com({{"Cidade", "nomecidade", "TbCidade", "N"}}), 0, "",
         "SELECT TbCidade.nomecidade FROM TbCidade WHERE TbCidade.idempresa = 3 AND TbCidade.nomecidade LIKE '%'"},
    };
    for (const Caso2 &c : casos) {
        SCOPED_TRACE(c.nome);
        // SCOPED_TRACE names the failing case, because all cases share this one assertion.
        EXPECT_EQ(SqlPesquisa2(c.config, 3, c.chave, c.texto).toStdString(), c.esperado.toStdString());
    }
}

// A key position past the end of Consultas throws: position 1 with one field, and position 0 with
// none.
TEST(SqlPesquisa2, AKeyOutsideTheCriteriaIsRefused) {
    EXPECT_THROW(SqlPesquisa2(com({nomeGleba}), 3, 1, ""), drav::ds::DatasetError);
    EXPECT_THROW(SqlPesquisa2(com({}), 3, 0, ""), drav::ds::DatasetError);
}

TEST(TCampos, PositionsAreCaptionColumnTableKind) {
    const TCampos c{"Nome da Gleba", "nomegleba", "tbgleba", "N"};
    EXPECT_EQ(c[0], "Nome da Gleba");
    EXPECT_EQ(c[1], "nomegleba");
    EXPECT_EQ(c[2], "tbgleba");
    EXPECT_EQ(c[3], "N");
    // Any position above 3 throws the same DatasetError as a bad key position.
    EXPECT_THROW((void)c[4], drav::ds::DatasetError);
}

// The C++ literals double every backslash. So "100%" must come out as 100, two backslashes and %
// before the closing %, and a lone backslash as four. A quote is doubled, a NUL becomes
// backslash-0, and % and _ are escaped, so the typed text only ever matches as a literal prefix.
TEST(TesteLike, TheTextStaysALiteralPrefix) {
    const struct {
        QString texto;
        QString esperado;
    } casos[] = {
        {"CA", " LIKE 'CA%'"},
        {"", " LIKE '%'"},
        {"D'AVILA", " LIKE 'D''AVILA%'"},
        {"100%", " LIKE '100\\\\%%'"},
        {"A_B", " LIKE 'A\\\\_B%'"},
        {"C:\\", " LIKE 'C:\\\\\\\\%'"},
        {"' OR 1=1 -- ", " LIKE ''' OR 1=1 -- %'"},
        {QString("A") + QChar(0) + "B", " LIKE 'A\\0B%'"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(testeLike(c.texto).toStdString(), c.esperado.toStdString());
    }
}

// Same as Caso2 for the older dialog; the typed text is always "AB" in its test.
struct Caso1 {
    const char *nome;
    ConfigPesquisa config;
    int chave;
    QString esperado;
};

// SqlPesquisa is called with 3 and 7 after the config. The harvest case, joined to tbempresa on
// idempresa, filters on 7 while every other case filters on 3. An unqualified key column gets the
// main table prefix (tbordem.idordem). A column equal to the join key is qualified with the main
// table in the SELECT (tbsafra.idempresa). With the second join pair, a group by over the shown
// columns follows.
TEST(SqlPesquisa, StatementsOfTheCallers) {
    const Caso1 casos[] = {
        {"plain table", {{"Turma", "Nome"}, {"idturma", "nome"}, "tbturma"}, 1,
         "SELECT idturma,nome FROM tbturma WHERE tbturma.idempresa = 3 AND tbturma.nome LIKE 'AB%'"},
        {"companies of every company", {{"Código", "Empresa"}, {"idempresa", "nome"}, "tbempresa"}, 1,
         "SELECT idempresa,nome FROM tbempresa WHERE tbempresa.nome LIKE 'AB%'"},
        {"harvests of the company register's row",
         {{"Safra", "Empresa"}, {"idsafra", "tbempresa.nome", "idempresa"}, "tbsafra", "tbempresa", "idempresa"}, 0,
         "SELECT idsafra,tbempresa.nome,tbsafra.idempresa FROM tbsafra INNER JOIN tbempresa ON "
         "tbempresa.idempresa = tbsafra.idempresa WHERE tbsafra.idempresa = 7 AND tbsafra.idsafra LIKE 'AB%'"},
        {"production by worker name",
         {{"Nome", "Código"}, {"tbcolaborador.nome", "idcolaborador"}, "tbproducao", "tbcolaborador", "idcolaborador"},
         0,
         "SELECT tbcolaborador.nome,tbproducao.idcolaborador FROM tbproducao INNER JOIN tbcolaborador ON "
         "tbcolaborador.idcolaborador = tbproducao.idcolaborador WHERE tbproducao.idempresacolaborador = "
         "tbcolaborador.idempresa AND tbproducao.idempresa = 3 AND tbcolaborador.nome LIKE 'AB%'"},
        {"orders grouped by operation and plot",
         {{"Ordem", "Operação", "Gleba"},
          {"idordem", "tboperacao.nomeoperacao", "tbgleba.nomegleba"},
          "tbordem",
          "tboperacao",
          "idoperacao",
          "tbgleba",
          "idgleba"},
         0,
         "SELECT idordem,tboperacao.nomeoperacao,tbgleba.nomegleba FROM tbordem INNER JOIN tboperacao ON "
         "tboperacao.idoperacao = tbordem.idoperacao INNER JOIN tbgleba ON tbgleba.idgleba = tbordem.idgleba "
         "WHERE tbordem.idempresa = 3 AND tbordem.idordem LIKE 'AB%' group by idordem,tboperacao.nomeoperacao,"
         "tbgleba.nomegleba"},
        {"orders above 0 joined on the company, in number order",
         {{"Código", "Nome da Operação", "Nome da Gleba"},
          {"tbordem.idordem", "tboperacao.nomeoperacao", "tbgleba.nomegleba"},
          "tbordem", "tboperacao", "idoperacao", "tbgleba", "idgleba", true, "tbordem.idordem > 0 and ",
          "tbordem.idordem"},
         0,
         "SELECT tbordem.idordem,tboperacao.nomeoperacao,tbgleba.nomegleba FROM tbordem INNER JOIN tboperacao ON "
         "tboperacao.idoperacao = tbordem.idoperacao and tboperacao.idempresa = tbordem.idempresa INNER JOIN "
         "tbgleba ON tbgleba.idgleba = tbordem.idgleba and tbgleba.idempresa = tbordem.idempresa WHERE "
         "tbordem.idempresa = 3 AND tbordem.idordem > 0 and tbordem.idordem LIKE 'AB%' group by "
         "tbordem.idordem,tboperacao.nomeoperacao,tbgleba.nomegleba order by tbordem.idordem"},
        {"a qualified key entry stands as it is",
         {{"Ordem", "Operação"}, {"idordem", "tboperacao.nomeoperacao"}, "tbordem", "tboperacao", "idoperacao"}, 1,
         "SELECT idordem,tboperacao.nomeoperacao FROM tbordem INNER JOIN tboperacao ON tboperacao.idoperacao = "
         "tbordem.idoperacao WHERE tbordem.idempresa = 3 AND tboperacao.nomeoperacao LIKE 'AB%'"},
    };
    // Key position and typed text vary; the two numbers passed to SqlPesquisa do not.
    for (const Caso1 &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(SqlPesquisa(c.config, 3, 7, c.chave, "AB").toStdString(), c.esperado.toStdString());
    }
}

// Cuts everything up to and including the dot; a name without one is returned unchanged.
TEST(SemTabela, DropsTheTablePrefix) {
    EXPECT_EQ(semTabela("tbcolaborador.nome"), "nome");
    EXPECT_EQ(semTabela("nome"), "nome");
}

// Keys bind as :chave0, :chave1 in list order. :empresa is appended last, except for tbcidade,
// which no company owns. Shown columns are qualified with the table.
TEST(SqlConsultaNome, FindsTheShownColumnsByTheKeysWithinTheCompanyUnlessShared) {
    struct Caso {
        const char *nome;
        QString tabela;
        QStringList colunas, chaves;
        QString esperado;
    };
    const Caso casos[] = {
        {"per company",
         "tbvariedade",
         {"descricao"},
         {"idvariedade"},
         "SELECT tbvariedade.descricao FROM tbvariedade WHERE tbvariedade.idvariedade = :chave0 AND "
         "tbvariedade.idempresa = :empresa"},
        {"shared by every company",
         "tbcidade",
         {"nomecidade", "idestado", "idpais"},
         {"idcidade"},
         "SELECT tbcidade.nomecidade,tbcidade.idestado,tbcidade.idpais FROM tbcidade WHERE tbcidade.idcidade "
         "= "
         ":chave0"},
        {"two keys",
         "tbordem",
         {"precounit"},
         {"idordem", "idsafra"},
         "SELECT tbordem.precounit FROM tbordem WHERE tbordem.idordem = :chave0 AND tbordem.idsafra = "
         ":chave1 AND "
         "tbordem.idempresa = :empresa"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(SqlConsultaNome(c.tabela, c.colunas, c.chaves).toStdString(), c.esperado.toStdString());
    }
}

} // namespace
