/*
 * Seeds two companies on a fresh schema with cities, crops, teams, operations, plots, events,
 * workers and four orders, and makes company 1 and crop 2010 the data module's current ones. The
 * helpers insert one order, production row, certificate or entry each, through bound parameters.
 * dadosDoMes adds the rows the golden files are built from, with rows meant to be left out beside
 * rows meant to count. junho, pagamento and conteudo give the dates and file reads shared by the
 * export, screen and record tests.
 */
#pragma once
// Two farms on a fresh schema, June 2010, team 3 of company 1 paid on
// 05/07/2010:
//   company 1: certificate order 0 (event 10); order 1 (event 20, 0,35),
//              order 2 (event 30, 1,25);
//   company 2: no order 0; order 1 (event 50, 3,00).
//   workers of company 1, team 3: 1234 ANA, 123456789 BRUNO, 55 CARLOS (dismissed);
//   77 DORA of team 0; 900 EDU of company 2, team 3.
// Each test adds the rows it reads with the helpers below.

#include "DataModuleTest.h"

#include <QDate>
#include <QFile>

namespace drav::test {

class FolhaTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        // When the base SetUp skipped the test, nothing is seeded.
        if (IsSkipped())
            return;
        // Team ids 0 and 3 exist under both companies, and each company has its own events, so a
        // team or event id is unique only together with its company.
        conn().executeScript(QStringLiteral(
            "INSERT INTO tbcidade (idcidade, nomecidade, idpais, idestado) VALUES (1, 'BELO HORIZONTE', "
            "'BRA', "
            "'MG'), (2, 'VITORIA', 'BRA', 'ES');"
            "INSERT INTO tbempresa (idempresa, nome, endereco, idcidade) VALUES (1, 'FAZENDA UM', 'RUA A', "
            "1),"
            " (2, 'FAZENDA DOIS', 'RUA B', 2);"
            "INSERT INTO tbsafra (idsafra, descricao, idempresa) VALUES (2010, 'SAFRA 2010', 1), (2010, "
            "'SAFRA', 2);"
            "INSERT INTO tbturma (idturma, nome, idempresa, responsavel) VALUES (0, 'MENSALISTA', 1, ''),"
            " (3, 'TURMA TRES', 1, 'JOSE'), (0, 'MENSALISTA', 2, ''), (3, 'TURMA DA DOIS', 2, 'PEDRO');"
            "INSERT INTO tbgrupoopera (idgrupo, nomegrupo, idempresa) VALUES (1, 'COLHEITA', 1), (2, "
            "'COLHEITA', 2);"
            "INSERT INTO tboperacao (idoperacao, nomeoperacao, idempresa, idgrupo) VALUES (1, 'DERRICA', 1, "
            "1),"
            " (2, 'DERRICA', 2, 2);"
            "INSERT INTO tbgleba (idgleba, nomegleba, idempresa, qtdplantas, dataplantio, idvariedade, "
            "qtdhectare)"
            " VALUES (1, 'GLEBA A', 1, 1000, '2005-01-01', 1, 10), (2, 'GLEBA B', 2, 500, '2006-01-01', 1, "
            "5);"
            "INSERT INTO tbeventos (idevento, descricao, idempresa) VALUES (10, 'ATESTADO', 1), (20, "
            "'COLHEITA', 1),"
            " (30, 'ARRUACAO', 1), (40, 'PREMIO', 1), (11, 'ATESTADO', 2), (50, 'COLHEITA', 2);"
            "INSERT INTO tbcolaborador (idcolaborador, nome, idempresa, idturma, memoria, demitido) VALUES"
            " (1234, 'ANA', 1, 3, 'A1', 'N'), (123456789, 'BRUNO', 1, 3, 'B1', 'N'),"
            " (55, 'CARLOS', 1, 3, 'C1', 'S'), (77, 'DORA', 1, 0, 'D1', 'N'), (900, 'EDU', 2, 3, 'E1', "
            "'N');"));
        // Order 0 has price 0 and event 10. It is the order every certificate row is recorded
        // under.
        ordem(1, 0, 10, 0);
        ordem(1, 1, 20, 0.35);
        ordem(1, 2, 30, 1.25);
        ordem(2, 1, 50, 3);
        // The screen tests expect only company 1's teams, so these current values must match the
        // seeded company and crop.
        dm->EmpresaAtual = 1;
        dm->SafraAtual = 2010;
    }

    // Every order is for team 3, dated 1 May 2010, status 'A' and crop 2010. The company id is
    // also bound as operation and plot id, which holds only for companies 1 and 2, whose operation
    // and plot ids match their company ids.
    void ordem(int empresa, int numero, int evento, double preco) {
        conn().execute(
            QStringLiteral("INSERT INTO tbordem (idordem, idempresa, idturma, dataordem, idoperacao, "
                           "precounit, status, idgleba, idevento, idsafra) VALUES (:o, :e, 3, "
                           "'2010-05-01', :e, :p, 'A', :e, :ev, 2010)"),
            {{QStringLiteral("o"), numero},
             {QStringLiteral("e"), empresa},
             {QStringLiteral("p"), preco},
             {QStringLiteral("ev"), evento}});
    }
    // A production row of `colaborador` (of `empresaColaborador`) on order
    // `ordem` of `empresa`.
    void producao(int empresa, int ordem, int colaborador, int empresaColaborador, const QString &qtd,
                  const QDate &data, const QString &status = QStringLiteral("A")) {
        // The quantity is bound as text such as "12.30", so no binary double stands between it and
        // the database. The rows get hour 07:00 and crop 2010, and status defaults to 'A'.
        conn().execute(
            QStringLiteral("INSERT INTO tbproducao (idempresa, idordem, idcolaborador, qtdunit, data, "
                           "status, hora, idempresacolaborador, idsafra) VALUES (:e, :o, :c, :q, :d, "
                           ":s, '07:00', :ec, 2010)"),
            {{QStringLiteral("e"), empresa},
             {QStringLiteral("o"), ordem},
             {QStringLiteral("c"), colaborador},
             {QStringLiteral("q"), qtd},
             {QStringLiteral("d"), data},
             {QStringLiteral("s"), status},
             {QStringLiteral("ec"), empresaColaborador}});
    }
    // One certificate day recorded under order 0 of `empresa` on `data`.
    void atestado(int empresa, int colaborador, int empresaColaborador, const QDate &data) {
        // The same date is bound to both dataatestado and data. No day count is bound, and each
        // row stands for one day.
        conn().execute(
            QStringLiteral("INSERT INTO tbatestado (idempresa, idordem, idcolaborador, dataatestado, "
                           "data, hora, idempresacolaborador) VALUES (:e, 0, :c, :d, :d, '06:00', :ec)"),
            {{QStringLiteral("e"), empresa},
             {QStringLiteral("c"), colaborador},
             {QStringLiteral("d"), data},
             {QStringLiteral("ec"), empresaColaborador}});
    }
    void lancamento(int empresa, int colaborador, int evento, int referencia, const QString &valor,
                    const QDate &data) {
        // The year and month come from the date: 10 June 2010 gives ano 2010 and mes 6. The hours
        // are always 08:00, and the value is bound as text.
        conn().execute(
            QStringLiteral("INSERT INTO tblancamento (idevento, idcolaborador, idempresa, qtdhora, "
                           "referencia, valor, ano, mes, dataref) VALUES (:ev, :c, :e, '08:00', :r, "
                           ":v, :a, :m, :d)"),
            {{QStringLiteral("ev"), evento},
             {QStringLiteral("c"), colaborador},
             {QStringLiteral("e"), empresa},
             {QStringLiteral("r"), referencia},
             {QStringLiteral("v"), valor},
             {QStringLiteral("a"), data.year()},
             {QStringLiteral("m"), data.month()},
             {QStringLiteral("d"), data}});
    }

    // The rows of the golden files.
    void dadosDoMes() {
        atestado(1, 1234, 1, junho(2));
        atestado(1, 1234, 1, junho(3));
        atestado(1, 1234, 1, junho(4));
        atestado(2, 1234, 1, junho(9)); // company 2 has no order 0: not counted
        atestado(1, 123456789, 1, junho(5));
        atestado(1, 55, 1, junho(5));            // dismissed
        atestado(1, 1234, 1, QDate(2010, 7, 1)); // after the period
        // This row and the next add to 12,50 on order 1.
        producao(1, 1, 1234, 1, QStringLiteral("12.30"), junho(1));
        producao(1, 1, 1234, 1, QStringLiteral("0.20"), junho(2)); // 12,50 → 12; 4,375 → 4,38
        producao(1, 1, 1234, 1, QStringLiteral("100.00"), junho(3), QStringLiteral("F"));
        producao(1, 1, 1234, 1, QStringLiteral("7.00"), QDate(2010, 5, 31));
        producao(1, 2, 1234, 1, QStringLiteral("13.50"), junho(4));      // 13,50 → 14; 16,875 → 16,88
        producao(2, 1, 123456789, 1, QStringLiteral("10.00"), junho(8)); // on company 2's order
        producao(1, 1, 55, 1, QStringLiteral("5.00"), junho(8));         // dismissed
        // DORA is in team 0 of company 1. She is left out of team 3's export but shown by her own
        // financial record.
        producao(1, 1, 77, 1, QStringLiteral("6.00"), junho(8));         // team 0
        producao(1, 1, 900, 2, QStringLiteral("9.00"), junho(8));        // company 2's worker
        // This entry has referencia 8 and valor 150.5, which the export writes as 800 and 15050.
        lancamento(1, 1234, 40, 8, QStringLiteral("150.5"), junho(10));
        lancamento(1, 55, 40, 2, QStringLiteral("20"), junho(11));
        lancamento(1, 77, 40, 0, QStringLiteral("10.10"), junho(12));
        lancamento(1, 1234, 40, 1, QStringLiteral("1"), QDate(2010, 7, 2)); // after the period
        lancamento(2, 900, 50, 1, QStringLiteral("1"), junho(12));          // company 2
    }

    // Only days 1 to 30 give a valid date; junho(31) would be an invalid QDate.
    static QDate junho(int dia) { return QDate(2010, 6, dia); }
    static QDate pagamento() { return QDate(2010, 7, 5); }

    // A file that cannot be opened, such as a missing file or a directory, reads as the marker
    // "<sem arquivo>", so it never matches an empty file or a golden.
    static QByteArray conteudo(const QString &caminho) {
        QFile arquivo(caminho);
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("<sem arquivo>");
    }
};

} // namespace drav::test
