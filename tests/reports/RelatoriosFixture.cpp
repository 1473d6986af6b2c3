/*
 * Seeds the register data shared by the report tests and starts each test working in company 1,
 * harvest 2009, then checks report dumps against stored golden text. RelatoriosTest::SetUp runs
 * after DataModuleTest::SetUp and adds nothing once the base has skipped. trabalhaEm writes the
 * company and harvest fields of dm, and criaTurmas adds teams on demand. confereGolden compares
 * through golden, which resolves the name under the golden directory, and can also write the
 * document as a PDF.
 */
#include "RelatoriosFixture.h"

#include "Golden.h"

#include "platform/report/Render.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace drav::test {

void RelatoriosTest::SetUp() {
    DataModuleTest::SetUp();
    if (IsSkipped())
        return;
    // Some numbers repeat across companies (variety 1, operation 1 in companies 1 and 2), and plot
    // 3 names variety 9, which is never inserted, so reports can be checked for matching by
    // company and for a missing variety.
    conn().executeScript(QStringLiteral(
        "INSERT INTO tbcidade (idcidade, nomecidade, idpais, idestado) VALUES (1, 'BELO HORIZONTE', 'BRA', "
        "'MG');"
        "INSERT INTO tbempresa (idempresa, nome, endereco, idcidade) VALUES (1, 'FAZENDA UM', 'RUA A', 1),"
        " (2, 'FAZENDA DOIS', 'RUA B', 1), (3, 'FAZENDA TRÊS', 'RUA C', 1);"
        "INSERT INTO tbsafra VALUES (2009, 'SAFRA DO ANO DE 2009', 1), (2010, 'SAFRA DO ANO DE 2010', 1);"
        "INSERT INTO tbvariedade (idvariedade, descricao, idempresa) VALUES (1, 'CATUAÍ VERMELHO', 1),"
        " (2, 'MUNDO NOVO', 1), (1, 'BOURBON AMARELO', 2);"
        "INSERT INTO tbturma (idturma, nome, idempresa, responsavel) VALUES (0, 'MENSALISTA', 1, 'DRAVOLTA'),"
        " (1, 'TURMA DO JOÃO', 1, 'JOÃO DA SILVA'), (12, 'TURMA DA ANA', 1, 'ANA PAULA');"
        "INSERT INTO tbgleba (idgleba, nomegleba, idempresa, qtdplantas, dataplantio, idvariedade, "
        "qtdhectare)"
        " VALUES (1, 'GLEBA DO CÓRREGO', 1, 12000, '2001-10-15', 1, 12.50),"
        " (2, 'GLEBA ALTA', 1, 8500, '1998-03-01', 2, 7.25),"
        " (3, 'GLEBA SEM VARIEDADE', 1, 100, '2005-01-01', 9, 1.00),"
        " (4, 'GLEBA DA FAZENDA DOIS', 2, 50, '2003-05-05', 1, 2.00);"
        "INSERT INTO tbgrupoopera (idgrupo, nomegrupo, idempresa) VALUES (1, 'COLHEITA', 1),"
        " (2, 'TRATOS CULTURAIS', 1), (3, 'PLANTIO', 2);"
        "INSERT INTO tboperacao (idoperacao, nomeoperacao, idempresa, idgrupo) VALUES (1, 'DERRIÇA NO PANO', "
        "1, 1),"
        " (2, 'ADUBAÇÃO', 1, 2), (3, 'ARRUAÇÃO', 1, 3), (1, 'COVEAMENTO', 2, 3);"));
    // Every test starts in company 1, harvest 2009, the session the seeded rows are checked
    // against.
    trabalhaEm(1, QStringLiteral("FAZENDA UM"), 2009);
}

void RelatoriosTest::TearDown() {
    DataModuleTest::TearDown();
}

// Only writes the session fields of dm. Nothing is read back or checked here.
void RelatoriosTest::trabalhaEm(int empresa, const QString &nome, int safra) {
    dm->EmpresaAtual = empresa;
    dm->NomeEmpresaAtual = nome;
    dm->SafraAtual = safra;
}

// Sends one multi-row INSERT. With quantas 3 and empresa 2 it sends the rows (1, 'TURMA 1', 2,
// 'RESPONSÁVEL 1') through (3, 'TURMA 3', 2, 'RESPONSÁVEL 3').
void RelatoriosTest::criaTurmas(int empresa, int quantas) {
    QStringList linhas;
    for (int i = 1; i <= quantas; ++i)
        linhas << QStringLiteral("(%1, 'TURMA %1', %2, 'RESPONSÁVEL %1')").arg(i).arg(empresa);
    conn().execute(QStringLiteral("INSERT INTO tbturma (idturma, nome, idempresa, responsavel) VALUES ") +
                   linhas.join(u','));
}

// A constant moment, so anything printed from it is identical on every run.
QDateTime agoraFixo() {
    return QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15));
}

// DRAV_REPORTS_GOLDEN_DIR is a macro that comes from the build and names the directory of the
// stored dumps.
QString golden(const QString &nome, const QString &atual) {
    return goldenFile(QStringLiteral(DRAV_REPORTS_GOLDEN_DIR) + u'/' + nome, atual);
}

void confereGolden(const report::Document &doc, const QString &nome, const QString &pagina) {
    // The golden text is compared first. The PDF is written whenever DRAV_REPORT_SNAPSHOT is set,
    // whatever the comparison gave.
    EXPECT_EQ(pagina, golden(nome + QStringLiteral(".txt"), pagina)) << "golden " << nome.toStdString();
    if (qEnvironmentVariableIsSet("DRAV_REPORT_SNAPSHOT"))
        report::writePdf(doc,
                         qEnvironmentVariable("DRAV_REPORT_SNAPSHOT") + u'/' + nome + QStringLiteral(".pdf"));
}

} // namespace drav::test
