// A column's repeated values share the text made the first time: the texts
// must still be exactly those the formatter makes, whatever the values, their
// types and the masks and affixes hooks change between rows.

#include "Fixture.h"

#include "platform/report/TextMemo.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace drav::report::test {
namespace {

QStringList columnTexts(const Document &doc) {
    QStringList out;
    for (const PlacedBand *b : doc.bandsOf(BandKind::Detail))
        out << b->line();
    return out;
}

// One column of the given values, printed through `mask`.
Document printColumn(const QVariantList &values, const QString &mask) {
    MemoryRowSource rows({QStringLiteral("v")});
    for (const QVariant &v : values)
        rows.append({v});
    Report r;
    r.setSource(rows);
    r.detail.setHeight(5).field({0, 40}, QStringLiteral("v")).mask(mask);
    return r.generate();
}

TEST(TextMemo, ManyRepeatedAndCollidingValuesPrintAsTheFormatterWritesThem) {
    // More distinct values than the memo keeps, repeated in a shuffled order:
    // slots are taken over again and again.
    QRandomGenerator random(20261212);
    QVariantList values;
    QStringList expected;
    const QString mask = QStringLiteral("#,##0.00");
    for (int i = 0; i < 3000; ++i) {
        const QVariant v = i % 3 == 0   ? QVariant(qint64(random.bounded(40)) - 20)
                           : i % 3 == 1 ? QVariant(random.bounded(40) * 0.25 - 5)
                                        : QVariant(QDate(2024, 1, 1).addDays(random.bounded(40)));
        values << v;
        expected << formatValue(mask, v);
    }
    EXPECT_EQ(columnTexts(printColumn(values, mask)), expected);
}

TEST(TextMemo, EqualBitsOfDifferentTypesAreToldApart) {
    // 1 as an integer and as a double print alike without a mask, but 0.0 and
    // -0.0, 2 and 2.0 under a mask, and a date whose day number equals an
    // integer must each keep their own text.
    const QVariantList values{QVariant(qint64(2)),
                              QVariant(2.0),
                              QVariant(int(2)),
                              QVariant(-0.0),
                              QVariant(0.0),
                              QVariant(qint64(QDate(2024, 5, 1).toJulianDay())),
                              QVariant(QDate(2024, 5, 1))};
    QStringList expected;
    for (const QVariant &v : values)
        expected << formatValue(QStringLiteral("0.0"), v);
    EXPECT_EQ(columnTexts(printColumn(values, QStringLiteral("0.0"))), expected);
}

TEST(TextMemo, AMaskOrAffixChangedByAHookTakesEffectOnTheNextRow) {
    MemoryRowSource rows({QStringLiteral("v")});
    for (int i = 0; i < 6; ++i)
        rows.append({1.5});
    Report r;
    r.setSource(rows);
    Element &e = r.detail.setHeight(5).field({0, 40}, QStringLiteral("v")).mask(QStringLiteral("0.00"));
    r.detail.beforePrint = [&e](BandEvent &ev) {
        e.mask(ev.rowNumber >= 3 ? QStringLiteral("0.0") : QStringLiteral("0.00"));
        e.prefix(ev.rowNumber >= 5 ? QStringLiteral("R$") : QString());
        e.suffix(ev.rowNumber == 6 ? QStringLiteral(" kg") : QString());
    };
    EXPECT_EQ(columnTexts(r.generate()), (QStringList{"1,50", "1,50", "1,5", "1,5", "R$1,5", "R$1,5 kg"}));
}

TEST(TextMemo, TextsAreSharedNotMadeAgain) {
    QVariantList values;
    for (int i = 0; i < 50; ++i)
        values << QVariant(12.5);
    const Document doc = printColumn(values, QStringLiteral("R$0.00"));
    const auto details = doc.bandsOf(BandKind::Detail);
    ASSERT_EQ(details.size(), 50u);
    const QString &first = std::get<TextItem>(details.front()->items[0]).text;
    const QString &last = std::get<TextItem>(details.back()->items[0]).text;
    EXPECT_EQ(last, QStringLiteral("R$12,50"));
    EXPECT_TRUE(first.isSharedWith(last));
}

TEST(TextMemo, GivesUpOnValuesThatDoNotRepeat) {
    TextMemo unique, repeated;
    for (int i = 0; i < 200 && unique.worthIt(); ++i) {
        const TextMemo::Key key{QMetaType::LongLong, quint64(i)};
        ASSERT_EQ(unique.find(key, {}, {}, {}), nullptr);
        unique.keep(key, QString::number(i));
    }
    EXPECT_FALSE(unique.worthIt()) << "one number per row is not remembered for long";
    for (int i = 0; i < 200; ++i) {
        const TextMemo::Key key{QMetaType::LongLong, quint64(i % 4)};
        if (!repeated.find(key, {}, {}, {}))
            repeated.keep(key, QString::number(i % 4));
    }
    EXPECT_TRUE(repeated.worthIt());
    const QString *kept = repeated.find({QMetaType::LongLong, 3}, {}, {}, {});
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(*kept, QStringLiteral("3"));
}

TEST(TextMemo, OnlyNumbersAndDatesHaveAKey) {
    EXPECT_TRUE(TextMemo::keyOf(QVariant(1.5)));
    EXPECT_TRUE(TextMemo::keyOf(QVariant(qint64(7))));
    EXPECT_TRUE(TextMemo::keyOf(QVariant(QDate(2024, 1, 2))));
    EXPECT_FALSE(TextMemo::keyOf(QVariant(QStringLiteral("7"))));
    EXPECT_FALSE(TextMemo::keyOf(QVariant()));
    EXPECT_FALSE(TextMemo::keyOf(QVariant(QDateTime(QDate(2024, 1, 2), QTime(8, 0)))));
}

} // namespace
} // namespace drav::report::test
