/*
 * MemoryRowSource holds rows in memory behind a cursor index. Row copies the current row's values
 * out of any RowSource by position and resolves names through a shared index. That index maps
 * lower-cased names to positions, so lookups ignore case. Reading off either end of the rows gives
 * empty values, whereas Row::value throws on an unknown name.
 */
#include "platform/report/RowSource.h"

#include <stdexcept>

namespace drav::report {

MemoryRowSource::MemoryRowSource(QStringList fields, std::vector<QVariantList> rows)
    : fields_(std::move(fields)) {
    // With duplicate names, insert replaces the earlier entry, so the last position wins.
    for (int i = 0; i < fields_.size(); ++i)
        index_.insert(fields_[i].toLower(), i);
    for (QVariantList &row : rows)
        append(std::move(row));
}

void MemoryRowSource::append(QVariantList row) {
    // Each row must hold exactly one value per field.
    if (row.size() != fields_.size())
        throw std::invalid_argument("MemoryRowSource: a row has " + std::to_string(row.size()) +
                                    " values for " + std::to_string(fields_.size()) + " fields");
    rows_.push_back(std::move(row));
}

bool MemoryRowSource::first() {
    // The cursor goes to 0 even when there are no rows; the result says whether a row is there.
    current_ = 0;
    return !rows_.empty();
}

bool MemoryRowSource::next() {
    // The cursor stops one past the end, so further next() calls keep returning false.
    if (current_ < int(rows_.size()))
        ++current_;
    return current_ < int(rows_.size());
}

QVariant MemoryRowSource::value(const QString &field) const {
    const auto it = index_.constFind(field.toLower());
    // An unknown field or a cursor outside the rows gives an empty value.
    if (it == index_.constEnd() || current_ < 0 || current_ >= int(rows_.size()))
        return {};
    return rows_[std::size_t(current_)][*it];
}

QVariant MemoryRowSource::valueAt(int position) const {
    if (current_ < 0 || current_ >= int(rows_.size()))
        return {};
    // QVariantList::value gives an empty QVariant for a position out of range.
    return rows_[std::size_t(current_)].value(position);
}

Row::Row(const RowSource &source, std::shared_ptr<const QHash<QString, int>> index,
         const QStringList &fields)
    : index_(std::move(index)) {
    values_.reserve(fields.size());
    for (int i = 0; i < fields.size(); ++i)
        values_.push_back(source.valueAt(i));
}

void Row::read(const RowSource &source, const std::shared_ptr<const QHash<QString, int>> &index,
               int fieldCount) {
    if (index_ != index)
        index_ = index;
    // resize keeps the buffer across rows; each slot is then overwritten by position.
    values_.resize(fieldCount);
    for (int i = 0; i < fieldCount; ++i)
        values_[i] = source.valueAt(i);
}

bool Row::has(const QString &field) const { return index_ && index_->contains(field.toLower()); }

int Row::position(const QString &field) const {
    if (!index_)
        return -1;
    // Report fields are mostly written in lower case already: look them up
    // as given first, to spare a lower-cased copy.
    auto it = index_->constFind(field);
    if (it == index_->constEnd())
        it = index_->constFind(field.toLower());
    // A position at or past the values read gives -1. For example, with an index of 5 fields but a
    // row read with fieldCount 3, position 4 gives -1.
    return it == index_->constEnd() || *it >= values_.size() ? -1 : *it;
}

QVariant Row::value(const QString &field) const {
    // A row with no index returns empty rather than throwing.
    if (!index_)
        return {};
    const int pos = position(field);
    if (pos < 0)
        throw std::invalid_argument("campo inexistente na fonte do relatório: " + field.toStdString());
    return values_[pos];
}

std::shared_ptr<const QHash<QString, int>> Row::indexOf(const QStringList &fields) {
    auto index = std::make_shared<QHash<QString, int>>();
    // Keys are lower-cased, and a duplicate name keeps its last position.
    for (int i = 0; i < fields.size(); ++i)
        index->insert(fields[i].toLower(), i);
    return index;
}

} // namespace drav::report
