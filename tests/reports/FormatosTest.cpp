// The values and lines every report prints.

#include "reports/TFormRelatorio.h"

#include "platform/format/Formats.h"

#include "RelatoriosFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace rel = drav::relatorios;

// For masks made only of zeros, formataValor on an integer must give the same text as FormatFloat
// on its double value. Every value listed is exact as a double, so the comparison does not depend
// on rounding.
TEST(FormatosRelatorio, NumbersOfZerosAgreeWithFormatFloat) {
    for (const QString &mascara : {QStringLiteral("0"), QStringLiteral("000"), QStringLiteral("000000")})
        for (const qint64 valor :
             {qint64(0), qint64(1), qint64(-1), qint64(42), qint64(999999), qint64(1234567), qint64(-98765),
              qint64(-100000), qint64(123456789012345), qint64(-1000000000000)}) {
            SCOPED_TRACE(mascara.toStdString() + " " + std::to_string(valor));
            EXPECT_EQ(rel::formataValor(mascara, valor), drav::FormatFloat(mascara, double(valor)));
        }
}

// Both ends of qint64 have more than six digits, so no padding shows. Then -7 under "000000" shows
// that the sign stays in front of the padded digits.
TEST(FormatosRelatorio, NumbersOfZerosTakeEveryInteger) {
    // The lowest integer has no positive counterpart to pad.
    EXPECT_EQ(rel::formataValor(QStringLiteral("000000"), std::numeric_limits<qint64>::min()),
              QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(rel::formataValor(QStringLiteral("000000"), std::numeric_limits<qint64>::max()),
              QStringLiteral("9223372036854775807"));
    EXPECT_EQ(rel::formataValor(QStringLiteral("000000"), int(-7)), QStringLiteral("-000007"));
}

// With an empty mask, decimals use a comma, dates are dd/MM/yyyy, times HH:mm:ss, and a null
// QVariant prints as an empty string. A string such as "2.5" is read as a number when a numeric
// mask is given.
TEST(FormatosRelatorio, ProgramFormats) {
    EXPECT_EQ(rel::formataValor(rel::kMascaraDinheiro, 1234.5), QStringLiteral("R$1234,50"));
    EXPECT_EQ(rel::formataValor(QStringLiteral("0.000"), QStringLiteral("2.5")), QStringLiteral("2,500"));
    EXPECT_EQ(rel::formataValor({}, 12.5), QStringLiteral("12,5"));
    EXPECT_EQ(rel::formataValor({}, qint64(12000)), QStringLiteral("12000"));
    EXPECT_EQ(rel::formataValor({}, QDate(2001, 10, 5)), QStringLiteral("05/10/2001"));
    EXPECT_EQ(rel::formataValor({}, QTime(7, 5, 3)), QStringLiteral("07:05:03"));
    EXPECT_EQ(rel::formataValor({}, QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))),
              QStringLiteral("05/03/2024 14:30:15"));
    EXPECT_EQ(rel::formataValor({}, QVariant()), QString());
    EXPECT_EQ(rel::formataValor({}, QStringLiteral("TURMA")), QStringLiteral("TURMA"));
}

TEST(FormatosRelatorio, CompanyAndPeriodLines) {
    EXPECT_EQ(rel::linhaEmpresa(QStringLiteral("FAZENDA UM"), 2009),
              QStringLiteral("FAZENDA UM - SAFRA 2009"));
    EXPECT_EQ(rel::linhaPeriodo(QDate(2024, 3, 1), QDate(2024, 3, 31)),
              QStringLiteral("Período: 01/03/2024 a 31/03/2024"));
}
