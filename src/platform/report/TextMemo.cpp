/*
 * Remembers, per element, the text last made for each of up to 64 number or date values, so a
 * repeated value reuses its formatted text. keyOf gives a value its identity, slotOf picks the one
 * slot that identity may live in, find looks there, and keep fills it, overwriting whatever key
 * held that slot before. All kept texts belong to one mask and pair of affixes; find drops them
 * all when those change.
 */
#include "platform/report/TextMemo.h"

#include "platform/report/Format.h"

#include <QDate>

#include <cstring>

namespace drav::report {

// Integer keys keep the exact type id, so an int and a long long with the same number are
// different keys.
std::optional<TextMemo::Key> TextMemo::keyOf(const QVariant &value) {
    const int type = value.typeId();
    if (type == QMetaType::Double) {
        const double d = value.toDouble();
        quint64 bits = 0;
        // Keyed by the double's bit pattern, so 0.0 and -0.0 get separate keys.
        std::memcpy(&bits, &d, sizeof bits);
        return Key{type, bits};
    }
    if (type == QMetaType::QDate)
        return Key{type, quint64(value.toDate().toJulianDay())};
    if (isIntegerType(type))
        return Key{type, quint64(value.toLongLong())};
    return std::nullopt;
}

std::size_t TextMemo::slotOf(const Key &key) {
    // The multiply spreads the key's bits; the top kSlotBits bits of the product (6, so 64 slots)
    // choose the slot.
    const quint64 mixed = (key.bits ^ quint64(key.type)) * 0x9E3779B97F4A7C15ULL;
    return std::size_t(mixed >> (64 - kSlotBits));
}

const QString *TextMemo::find(const Key &key, const QString &mask, const QString &prefix,
                              const QString &suffix) {
    // A new mask or affix empties every slot and misses, and is not counted by the trial.
    if (mask != mask_ || prefix != prefix_ || suffix != suffix_) {
        slots_ = {};
        mask_ = mask;
        prefix_ = prefix;
        suffix_ = suffix;
        return nullptr;
    }
    const Slot &slot = slots_[slotOf(key)];
    // Every key from keyOf has a known type, so a never-filled slot, whose type is UnknownType,
    // can never match.
    const bool kept = slot.key == key && slot.key.type != QMetaType::UnknownType;
    trial_.look(kept);
    return kept ? &slot.text : nullptr;
}

void TextMemo::keep(const Key &key, const QString &text) {
    Slot &slot = slots_[slotOf(key)];
    slot.key = key;
    slot.text = text;
}

} // namespace drav::report
