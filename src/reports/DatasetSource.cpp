#include "reports/DatasetSource.h"

#include <cstring>

namespace drav::report {

namespace {

// The stored cell through the result's own conversion; a zero date prints empty.
QVariant convertedValue(const db::Result &r, int row, int col) {
    QVariant v = r.value(row, col);
    const bool zeroDate = (v.typeId() == QMetaType::QDate && !v.toDate().isValid()) ||
                          (v.typeId() == QMetaType::QDateTime && !v.toDateTime().isValid());
    return zeroDate ? QVariant() : v;
}

// Two cells of a column hold the same bytes (or are both NULL).
bool sameCell(const db::Result &r, int row, int otherRow, int col) {
    const char *a = r.raw(row, col);
    const char *b = r.raw(otherRow, col);
    if (!a || !b)
        return a == b;
    const unsigned long length = r.rawLength(row, col);
    return length == r.rawLength(otherRow, col) && std::memcmp(a, b, length) == 0;
}

bool isNumber(db::ColumnType type) {
    return type == db::ColumnType::Integer || type == db::ColumnType::Decimal || type == db::ColumnType::Real;
}

int scaleOf(const db::Column &column) {
    switch (column.type) {
    case db::ColumnType::Integer:
        return 0;
    case db::ColumnType::Decimal:
        return int(column.decimals);
    default:
        return -1;
    }
}

} // namespace

bool DatasetSource::first() {
    indexFields();
    if (!dataset_.isActive())
        return false;
    dataset_.first();
    return !dataset_.eof();
}

bool DatasetSource::next() {
    dataset_.next();
    return !dataset_.eof();
}

QStringList DatasetSource::fields() const {
    if (int(names_.size()) != dataset_.fieldCount())
        indexFields();
    return names_;
}

void DatasetSource::indexFields() const {
    names_.clear();
    lastCells_.assign(std::size_t(dataset_.fieldCount()), {});
    exact_.clear();
    lower_.clear();
    scales_.clear();
    for (int i = 0; i < dataset_.fieldCount(); ++i) {
        const ds::Field &f = dataset_.field(i);
        names_ << f.fieldName();
        exact_.insert(f.fieldName(), i);
        lower_.insert(f.fieldName().toLower(), i);
        scales_.push_back(scaleOf(f.column()));
    }
}

int DatasetSource::indexOf(const QString &field) const {
    // The engine asks for every field of a row in the order of fields(), with
    // the very strings it got from there: try the place after the last one.
    const int guess = nextGuess_ < int(names_.size()) ? nextGuess_ : 0;
    if (guess < int(names_.size()) && names_[guess].constData() == field.constData()) {
        nextGuess_ = guess + 1;
        return guess;
    }
    const auto it = exact_.constFind(field);
    if (it != exact_.constEnd())
        return *it;
    return lower_.value(field.toLower(), -1);
}

int DatasetSource::scale(const QString &field) const {
    if (int(names_.size()) != dataset_.fieldCount())
        indexFields();
    const int col = indexOf(field);
    return col < 0 ? -1 : scales_[std::size_t(col)];
}

QVariant DatasetSource::value(const QString &field) const {
    const int col = indexOf(field);
    return col < 0 ? QVariant() : valueAt(col);
}

QVariant DatasetSource::valueAt(int position) const {
    if (position < 0 || position >= dataset_.fieldCount())
        return {};
    // A buffered value (a row posted or being edited) already has its field's type.
    const ds::Cell c = dataset_.cellAt(dataset_.currentIndex(), position);
    if (c.value)
        return *c.value;
    if (!c.result)
        return {};
    return storedValue(c);
}

QVariant DatasetSource::storedValue(const ds::Cell &cell) const {
    const db::Result &r = *cell.result;
    if (isNumber(r.columns()[std::size_t(cell.col)].type)) // converting is as cheap as comparing
        return r.value(cell.row, cell.col);
    if (lastCells_.size() != std::size_t(dataset_.fieldCount()))
        lastCells_.assign(std::size_t(dataset_.fieldCount()), {});
    LastCell &last = lastCells_[std::size_t(cell.col)];
    const quint64 generation = dataset_.bookmark().generation;
    if (last.generation != generation)
        last = LastCell{generation};
    else if (!last.trial.worthIt())
        return convertedValue(r, cell.row, cell.col);
    const bool repeated = last.row >= 0 && sameCell(r, cell.row, last.row, cell.col);
    last.trial.look(repeated);
    if (!repeated)
        last.value = convertedValue(r, cell.row, cell.col);
    last.row = cell.row;
    return last.value;
}

} // namespace drav::report
