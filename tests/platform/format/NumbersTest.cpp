// Numbers between server, program and user never go through the process
// locale: the tests run under pt_BR, where the C library's decimal point is ",".

#include "platform/format/Numbers.h"

#include <clocale>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

using drav::parseSqlInteger;
using drav::parseSqlReal;
using drav::parseTypedNumber;
using drav::sqlNumber;

// The other tests only show that numbers bypass the locale when the C library's decimal point is
// ","; this one fails with the setting needed otherwise.
TEST(Numbers, TheTestsRunUnderTheUsersLocale) {
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "run the tests with LANG=pt_BR.UTF-8";
}

// Server text takes only "." as decimal point: "12,5" and the empty string give no value, and
// parseSqlInteger refuses a fraction but reads the full qint64 range.
TEST(Numbers, ServerTextIsReadInCNotationWhateverTheLocale) {
    EXPECT_EQ(parseSqlReal("12.5"), 12.5);
    EXPECT_EQ(parseSqlReal("-0.75"), -0.75);
    EXPECT_EQ(parseSqlReal("1e-05"), 1e-05);
    EXPECT_EQ(parseSqlReal("150"), 150.0);
    EXPECT_EQ(parseSqlReal("12,5"), std::nullopt);
    EXPECT_EQ(parseSqlReal(""), std::nullopt);
    EXPECT_EQ(parseSqlInteger("-42"), -42);
    EXPECT_EQ(parseSqlInteger("9223372036854775807"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(parseSqlInteger("12.5"), std::nullopt);
}

// sqlNumber must write text that parseSqlReal reads back to the very same double, yet as short as
// 0.1 gives "0.1"; NaN and infinity are not SQL numbers.
TEST(Numbers, LiteralsAreCNotationAndReadBackTheSameValue) {
    for (const double v : {12.5, 0.1, -3.0, 1234567.89, 1e-7, 2.675}) {
        const QString text = sqlNumber(v);
        EXPECT_FALSE(text.contains(u',')) << text.toStdString();
        EXPECT_EQ(parseSqlReal(text.toStdString()), v) << text.toStdString();
    }
    EXPECT_EQ(sqlNumber(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(sqlNumber(0.1), QStringLiteral("0.1"));
    EXPECT_FALSE(drav::isSqlNumber(std::nan("")));
    EXPECT_FALSE(drav::isSqlNumber(std::numeric_limits<double>::infinity()));
}

// A "." is read as a thousands mark only before a full group of three digits, so "1.500" is 1500
// but "1.50", "1500." and ".500" are refused; one "," is the decimal point, outer spaces are
// trimmed, and exponents, nan, inf and inner spaces give no value.
TEST(Numbers, TypedNumbersFollowTheProgramsFormats) {
    struct Case {
        const char *typed;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"12,5", 12.5},         {"1.500", 1500.0},       {"1.500,25", 1500.25},  {"1.234.567", 1234567.0},
        {"-3,75", -3.75},       {" 7 ", 7.0},            {"+2", 2.0},            {",5", 0.5},
        {"12,", 12.0},          {"0", 0.0},              {"12.5", std::nullopt}, {"1.50", std::nullopt},
        {"1500.", std::nullopt}, {".500", std::nullopt}, {"1,2,3", std::nullopt}, {"12,5.0", std::nullopt},
        {"abc", std::nullopt},  {"", std::nullopt},      {"-", std::nullopt},    {"1e5", std::nullopt},
        {"nan", std::nullopt},  {"inf", std::nullopt},   {"1 500", std::nullopt}, {"12,a", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseTypedNumber(QString::fromUtf8(c.typed)), c.value) << '"' << c.typed << '"';
}

} // namespace
