#pragma once
// The texts an element made for its latest values. A column's values repeat
// down a report (a date, a price, a quantity): each repeat takes the text
// made the first time, shared, instead of being formatted and stored again.
// The engine keeps one per element for a layout; a report's formatter is a
// pure function of mask and value, so a remembered text is the text it
// would make again.

#include "platform/report/RepeatTrial.h"

#include <QString>
#include <QVariant>

#include <array>
#include <optional>

namespace drav::report {

class TextMemo {
public:
    // A value's identity: its type and its bits. Only numbers and dates have
    // one; other values (texts print without formatting) are not kept.
    struct Key {
        int type = QMetaType::UnknownType;
        quint64 bits = 0;
        bool operator==(const Key &) const = default;
    };
    static std::optional<Key> keyOf(const QVariant &value);

    // The text kept for `key` made with these mask and affixes; null when none.
    const QString *find(const Key &key, const QString &mask, const QString &prefix, const QString &suffix);
    void keep(const Key &key, const QString &text);
    // False once the values have been seen not to repeat (a register's
    // numbers, one per row): keeping their texts only costs.
    bool worthIt() const { return trial_.worthIt(); }

private:
    static constexpr int kSlotBits = 6;
    struct Slot {
        Key key;
        QString text;
    };
    static std::size_t slotOf(const Key &key);

    QString mask_, prefix_, suffix_; // what the kept texts were made with
    std::array<Slot, std::size_t(1) << kSlotBits> slots_;
    RepeatTrial trial_;
};

} // namespace drav::report
