/*
 * Checks the program's number and date formatting against expected strings. FormatFloat is tested
 * for the decimal comma, "." thousands groups, rounding of halfway and long values, zero padding,
 * literal text, optional digits and sections for negative and zero values. FormatDateTime,
 * FormatDate and FormatTime are tested with the program's masks and with empty values, then the
 * process-wide formats set by applyProgramFormats, then shortDateText. Most number tests feed a
 * table of mask, value and expected text through expectAll. Tests that change the default QLocale
 * put the previous one back before returning, so later tests see the same default.
 */
#include "platform/format/Formats.h"

#include <limits>

#include <gtest/gtest.h>

namespace {

using drav::FormatFloat;

// Mask and text are UTF-8 literals, turned into QString with fromUtf8 so accented and quoted text
// keeps its characters; value is the double as written in the source.
struct NumberCase {
    const char *mask;
    double value;
    const char *text;
};

// Uses EXPECT rather than ASSERT so every mismatching row of a table is reported in one run, each
// with its mask and value.
void expectAll(std::initializer_list<NumberCase> cases) {
    for (const NumberCase &c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.text))
            << "mask " << c.mask << " value " << c.value;
}

// The mask's "." marks the decimal places and prints as ","; "0" prints every integer digit and
// never cuts to the mask width, and 0.00005 with four places rounds up to 0,0001.
TEST(FormatFloat, PlainMasksUseTheDecimalComma) {
    expectAll({
        {"0", 0, "0"},
        {"0", 7, "7"},
        {"0", 1234567, "1234567"},
        {"0.0", 12.34, "12,3"},
        {"0.00", 0, "0,00"},
        {"0.00", 150.5, "150,50"},
        {"0.00", 0.07, "0,07"},
        {"0.000", 3.14159, "3,142"},
        {"0.0000", 1.5, "1,5000"},
        {"0.0000", 0.00005, "0,0001"},
    });
}

// A carry may run through every digit: 9.995 gives 10,00 and 99.999 gives 100,00, while negatives
// mirror positives, so -0.5 gives -1.
TEST(FormatFloat, HalfwayValuesRoundAwayFromZeroOnTheirDecimalDigits) {
    // Binary doubles hold these just below the half; the typed value decides.
    expectAll({
        {"0.00", 2.675, "2,68"},
        {"0.00", 0.125, "0,13"},
        {"0.00", 1.005, "1,01"},
        {"0.00", 1.015, "1,02"},
        {"0.0", 0.05, "0,1"},
        {"0.0", 0.25, "0,3"},
        {"0", 0.5, "1"},
        {"0", 2.5, "3"},
        {"0", 12.5, "13"},
        {"0", 0.49, "0"},
        {"0.00", 9.995, "10,00"},
        {"0.00", 99.999, "100,00"},
        {"0.00", -2.675, "-2,68"},
        {"0", -0.5, "-1"},
        // A sum that binary arithmetic leaves a hair under the half.
        {"0.00", 0.1 + 0.2 + 0.005, "0,31"},
        {"0.00", 1.1 * 3, "3,30"},
    });
}

// Fifteen significant digits are what a double is rounded to first: 123456789012345678 keeps
// 123456789012345, rounds the next digit 6 up to ...346 and pads with zeros, and
// 0.004999999999999999 becomes 0.005 at fifteen digits, which then rounds to 0,01, while
// 0.0049999999999 has too few nines and stays 0,00.
TEST(FormatFloat, ValuesOfEveryDigitLengthRoundOnFifteenSignificantDigits) {
    expectAll({
        // Sixteen and seventeen digits to tell the double apart.
        {"0.00", 0.1 + 0.2, "0,30"},
        {"0.000000000000000", 0.1 + 0.2, "0,300000000000000"},
        {"0.0000000000000", 1.0 / 3, "0,3333333333333"},
        {"0.00000000000000", 2.0 / 3, "0,66666666666667"},
        // Exactly half a unit of the fifteenth digit: away from zero.
        {"0", 1000000000000005.0, "1000000000000010"},
        {"0", -1000000000000005.0, "-1000000000000010"},
        {"0.0", 100000000000000.5, "100000000000001,0"},
        // Past fifteen digits the places are zeros.
        {"0", 123456789012345678.0, "123456789012346000"},
        {"#,##0", 1e20, "100.000.000.000.000.000.000"},
        // Far below the places asked for.
        {"0.00", 1e-300, "0,00"},
        {"0.00", 4.9e-324, "0,00"},
        {"0.00", -1e-300, "0,00"},
        {"0.00", 0.004999999999999999, "0,01"},
        {"0.00", 0.0049999999999, "0,00"},
    });
}

TEST(FormatFloat, CentsTypedAsDecimalsPrintAsTyped) {
    // k / 100 is the cents the user typed, whichever side of them the double
    // falls; a few ranges of amounts, with thousands and large ones.
    for (const qint64 start : {qint64(0), qint64(99900), qint64(123456700), qint64(900719925474000)})
        for (qint64 k = start; k < start + 1000; ++k) {
            // Cents come from k % 100 padded to two digits, e.g. k = 99905 gives "05" and the
            // typed text "999,05".
            const QString cents = QStringLiteral("%1").arg(k % 100, 2, 10, QLatin1Char('0'));
            const QString typed = QString::number(k / 100) + u',' + cents;
            // ASSERT stops at the first mismatch, since the four ranges make 8000 checks; the last
            // range has fifteen-digit cent counts, the most fifteen significant digits hold.
            ASSERT_EQ(FormatFloat(QStringLiteral("0.00"), double(k) / 100), typed) << k;
            // k = 0 gives -0.0, which must print without a sign, so its expected text is the plain
            // one.
            ASSERT_EQ(FormatFloat(QStringLiteral("0.00"), -double(k) / 100), k == 0 ? typed : u'-' + typed) << k;
        }
}

TEST(FormatFloat, MasksTakenInTurnKeepTheirOwnLayout) {
    // More masks than are kept parsed, each used again after the others.
    const char *masks[] = {"0.00", "R$0.00", "#,##0.00", "0.0000", "0", "000000", "0.0;(0.0)", "#,##0",
                           "0.00 %", "'US$ '0.00", "0;-0;'zero'"};
    const char *texts[] = {"1234,57", "R$1234,57", "1.234,57", "1234,5678", "1235", "001235", "1234,6",
                           "1.235", "1234,57 %", "US$ 1234,57", "1235"};
    // Three rounds bring each of the eleven masks back after the other ten, so a parse of one mask
    // carried into another shows up.
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < std::size(masks); ++i)
            EXPECT_EQ(FormatFloat(QString::fromUtf8(masks[i]), 1234.5678), QString::fromUtf8(texts[i]))
                << masks[i] << " round " << round;
    // A second section serves negatives, so -2.25 rounds half away to (2,3); an empty first
    // section prints nothing for a positive value.
    expectAll({{"0.0;(0.0)", -2.25, "(2,3)"}, {"0;-0;'zero'", 0, "zero"}, {";0.00", 3, ""}});
}

TEST(FormatFloat, ZeroFilledMasks) {
    expectAll({
        {"000000", 0, "000000"},
        {"000000", 42, "000042"},
        {"000000", 1234567, "1234567"},  // more digits than places: nothing is cut
        {"0000", 305, "0305"},
        {"0000000000", 17, "0000000017"},
        {"000", 1, "001"},
        {"000000000000.00", 3, "000000000003,00"},
        {"000000000000.00", 150.5, "000000000150,50"},
        {"000000000000.00", 0, "000000000000,00"},
        {"000000000000.00", 1234.565, "000000001234,57"},
    });
}

// The minus sign goes before the leading literal text, not next to the digits, so -35 gives
// "-R$35,00"; text in single or double quotes prints without its quotes, which lets a quoted "#"
// appear as a character.
TEST(FormatFloat, MoneyMasksKeepTheirLiteralText) {
    expectAll({
        {"R$0.00", 35, "R$35,00"},
        {"R$0.00", 0, "R$0,00"},
        {"R$0.00", 1234567.891, "R$1234567,89"},
        {"R$ 0.00", 0, "R$ 0,00"},
        {"R$ 0.00", 2.5, "R$ 2,50"},
        {"R$0.00", -35, "-R$35,00"},
        {"R$ 0.00", -0.125, "-R$ 0,13"},
        {"0.0000 %", 12.5, "12,5000 %"},
        {"'Total: '0.0", 3, "Total: 3,0"},
        {"\"#\"0", 5, "#5"},
    });
}

// A "," anywhere in the integer part turns on groups of three with ".", even with fewer places
// than digits as ",0.00" shows; 999.999 rounds to 1000 first and is then grouped.
TEST(FormatFloat, ThousandsGroupsWhereTheMaskHasThem) {
    expectAll({
        {"#,##0.00", 0, "0,00"},
        {"#,##0.00", 999.999, "1.000,00"},
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00", -1234.5, "-1.234,50"},
        {"#,##0.00", 12, "12,00"},
        {",0.00", 1234.5, "1.234,50"},
        {",0.00", 123, "123,00"},
        {"#,##0", 1000000, "1.000.000"},
        {"R$ #,##0.00", 98765.4, "R$ 98.765,40"},
        {"#,##0.0", 100, "100,0"},
    });
}

// "#" places print only when needed: "#.##" with 0 prints an empty string, "#.00" with 0.5 drops
// the leading zero, and a mask with no integer places still prints all integer digits.
TEST(FormatFloat, OptionalDigitsAndAbsentIntegerPlaces) {
    expectAll({
        {"0.##", 5, "5"},
        {"0.##", 5.1, "5,1"},
        {"0.##", 5.125, "5,13"},
        {"0.0#", 5, "5,0"},
        {"#.##", 0, ""},
        {"#.00", 0.5, ",50"},
        {".00", 12.5, "12,50"},
        {"#", 42, "42"},
    });
}

// A negative value that rounds to zero at the mask's places loses its sign, while -0.005 rounds
// away from zero to -0,01.
TEST(FormatFloat, LargeAndTinyValues) {
    expectAll({
        {"0", 1e15, "1000000000000000"},
        {"0.00", 123456789012.345, "123456789012,35"},
        {"#,##0", 1e18, "1.000.000.000.000.000.000"},
        {"0.00", 1e-10, "0,00"},
        {"0.00", -1e-10, "0,00"},  // rounds to zero: no sign
        {"0.00", -0.0, "0,00"},
        {"0.00", -0.004, "0,00"},
        {"0.00", -0.005, "-0,01"},
    });
}

// A third section is used only for a value of exactly zero; positive values keep the first section
// even when the others exist.
TEST(FormatFloat, SectionsForNegativeAndZeroValues) {
    expectAll({
        {"0.00;(0.00)", -5, "(5,00)"},
        {"0.00;(0.00)", 5, "5,00"},
        {"0.00;(0.00);'zero'", 0, "zero"},
        {"0.00;;'zero'", -5, "-5,00"},  // empty negative section: the first one, with its sign
        {"0.00;'a;b'0", -1, "a;b1"},    // a quoted ";" does not split
    });
}

// An empty mask prints the fifteen-digit value without trailing zeros, so 0.1 + 0.2 is 0,3 and
// integers have no decimal comma.
TEST(FormatFloat, EmptyMaskAndValuesThatAreNotNumbers) {
    expectAll({
        {"", 12.5, "12,5"},
        {"", 0, "0"},
        {"", -3, "-3"},
        {"", 0.1 + 0.2, "0,3"},
    });
    // NaN and infinities ignore the mask and print as upper-case words, keeping the sign of
    // negative infinity.
    EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(FormatFloat("0.00", -std::numeric_limits<double>::infinity()), "-INF");
}

// Under the C locale the separators would be "," for groups and "." for decimals; expecting
// "1.234,50" shows FormatFloat chooses its separators itself.
TEST(FormatFloat, DoesNotDependOnTheDefaultLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1.234,50");
    QLocale::setDefault(before);
}

// "mm" right after an hour means minutes, elsewhere the month: "yymmddhhmm" reads 09, 03, 05, 07,
// 04. Names of days and months are Portuguese, masks are case-insensitive and quoted text such as
// 'hh' is printed as is.
TEST(FormatDateTime, MasksOfTheProgram) {
    const QDateTime moment(QDate(2009, 3, 5), QTime(7, 4, 9, 31));
    struct Case {
        const char *mask, *text;
    } cases[] = {
        {"dd/mm/yyyy", "05/03/2009"},
        {"DD/MM/YYYY", "05/03/2009"},
        {"d/m/yy", "5/3/09"},
        {"yyyymmdd", "20090305"},
        {"yyyymmdd hhmm", "20090305 0704"},
        {"yymmddhhmm", "0903050704"},
        {"yyyy-mm-dd", "2009-03-05"},
        {"hh:mm:ss", "07:04:09"},
        {"hh:mm", "07:04"},
        {"h:n:s.zzz", "7:4:9.031"},
        {"hh:nn", "07:04"},
        {"dddd, d 'de' mmmm 'de' yyyy", "quinta-feira, 5 de março de 2009"},
        {"'hh' hh", "hh 07"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(drav::FormatDateTime(QString::fromUtf8(c.mask), moment), QString::fromUtf8(c.text)) << c.mask;
}

// Year 5 prints as 0005 with "yyyy" and 05 with "yy" or "y"; short names are checked against
// programLocale, and "z" drops the padding that "zzz" keeps.
TEST(FormatDateTime, ShortNamesEarlyYearsAndLongMilliseconds) {
    const QDate date(5, 1, 2);
    const QLocale pt = drav::programLocale();
    EXPECT_EQ(drav::FormatDate("yyyy yy y", date), "0005 05 05");
    EXPECT_EQ(drav::FormatDate("ddd mmm", date),
              pt.dayName(date.dayOfWeek(), QLocale::ShortFormat) + u' ' + pt.monthName(1, QLocale::ShortFormat));
    EXPECT_EQ(drav::FormatTime("hh:nn:ss.zzz", QTime(0, 0, 0, 7)), "00:00:00.007");
    EXPECT_EQ(drav::FormatTime("h:n:s.z", QTime(0, 0, 0, 7)), "0:0:0.7");
}

// FormatDate treats the time as midnight, so "hh:mm" prints 00:00; an invalid date, time or
// date-time prints an empty string.
TEST(FormatDateTime, DatesTimesAndEmptyValues) {
    EXPECT_EQ(drav::FormatDate("dd/mm/yyyy", QDate(2024, 12, 31)), "31/12/2024");
    EXPECT_EQ(drav::FormatDate("dd/mm/yyyy hh:mm", QDate(2024, 12, 31)), "31/12/2024 00:00");
    EXPECT_EQ(drav::FormatTime("hh:mm:ss", QTime(23, 59, 58)), "23:59:58");
    EXPECT_EQ(drav::FormatDate("dd/mm/yyyy", QDate()), "");
    EXPECT_EQ(drav::FormatTime("hh:mm", QTime()), "");
    EXPECT_EQ(drav::FormatDateTime("dd/mm/yyyy", QDateTime()), "");
}

// applyProgramFormats replaces the process-wide default QLocale, so a QLocale built afterwards
// groups with ".", writes "," and reads "1.234,5" back as 1234.5.
TEST(ProgramFormats, TheWholeProcessGetsTheBrazilianConventions) {
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    drav::applyProgramFormats();
    const QLocale now;
    EXPECT_EQ(now.decimalPoint(), ",");
    EXPECT_EQ(now.groupSeparator(), ".");
    EXPECT_EQ(now.toString(1234.5, 'f', 2), "1.234,50");
    EXPECT_EQ(now.toString(QDate(2009, 3, 5), drav::shortDateFormat()), "05/03/2009");
    EXPECT_EQ(now.toDouble("1.234,5"), 1234.5);
    QLocale::setDefault(before);
}

} // namespace

// The year is always four digits, zero-padded below 1000; the loop compares each day across a
// month end and a year end with Qt's own "dd/MM/yyyy".
TEST(ShortDateText, WritesDayMonthAndAFourDigitYearAndNothingForNoDate) {
    EXPECT_EQ(drav::shortDateText(QDate(2009, 3, 5)), "05/03/2009");
    EXPECT_EQ(drav::shortDateText(QDate(99, 12, 31)), "31/12/0099");
    EXPECT_EQ(drav::shortDateText(QDate(9999, 12, 31)), "31/12/9999");
    EXPECT_EQ(drav::shortDateText(QDate()), "");
    for (QDate d(2008, 12, 25); d < QDate(2009, 3, 5); d = d.addDays(1))
        ASSERT_EQ(drav::shortDateText(d), d.toString("dd/MM/yyyy"));
}
