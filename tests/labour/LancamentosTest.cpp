// The reference month and year of typed payroll entries, and the statements
// that list them.

#include "labour/Lancamentos.h"

#include <gtest/gtest.h>

namespace {

// Months 1 to 12 are taken after trimming spaces, and years from 2007. " 7 " is taken as 7, while
// "00" has digits but is refused as 0. Signs, commas, dots, letters and the Arabic-Indic digit are
// refused. An empty month or year is refused.
TEST(LeMesAno, TakesAMonthOfTheYearFrom2007On) {
    struct Caso {
        const char *mes;
        const char *ano;
        bool aceito;
    };
    for (const Caso c : {Caso{"05", "2024", true}, Caso{"1", "2007", true}, Caso{"12", "2030", true},
                         Caso{" 7 ", "2010", true}, Caso{"13", "2024", false}, Caso{"0", "2024", false},
                         Caso{"00", "2024", false}, Caso{"5", "2006", false}, Caso{"", "2024", false},
                         Caso{"5", "", false}, Caso{"ab", "2024", false}, Caso{"5", "20x4", false},
                         Caso{"-1", "2024", false}, Caso{"+5", "2024", false}, Caso{"5,", "2024", false},
                         Caso{"5", "2.024", false}, Caso{"٥", "2024", false}}) {
        SCOPED_TRACE(std::string(c.mes) + "/" + c.ano);
        const auto lido = leMesAno(QString::fromUtf8(c.mes), QString::fromUtf8(c.ano));
        ASSERT_EQ(lido.has_value(), c.aceito);
        if (lido) {
            // The expected month is the trimmed text's integer. The year is converted untrimmed,
            // since no accepted case pads it.
            EXPECT_EQ(lido->mes, QString::fromUtf8(c.mes).trimmed().toInt());
            EXPECT_EQ(lido->ano, QString::fromUtf8(c.ano).toInt());
        }
    }
}

TEST(SqlLancamentos, ListEntriesWhoseWorkerAndEventAreOfTheirOwnCompany) {
    // Both statements share the select, the joins and the filter on company, year and month as
    // named parameters. Each join also matches the company, so a worker or event id repeated in
    // another company joins nothing extra.
    for (const QString &sql : {sqlLancamentosDoColaborador(), sqlLancamentoEscolhido()}) {
        EXPECT_TRUE(sql.startsWith("Select l.*, t.nome, e.descricao from tblancamento l"));
        EXPECT_TRUE(
            sql.contains(" inner join tbcolaborador t on t.idcolaborador = l.idcolaborador and t.idempresa = "
                         "l.idempresa"));
        EXPECT_TRUE(
            sql.contains(" inner join tbeventos e on e.idevento = l.idevento and e.idempresa = l.idempresa"));
        EXPECT_TRUE(sql.contains(" where l.idempresa = :Pidempresa and l.ano = :Pano and l.mes = :Pmes"));
    }
    // The two statements differ only in their last condition: by worker, or by the chosen entry.
    EXPECT_TRUE(sqlLancamentosDoColaborador().endsWith(" and l.idcolaborador = :Pidcolaborador"));
    EXPECT_TRUE(sqlLancamentoEscolhido().endsWith(" and idlancamento = :pidlancamento"));
}

} // namespace
