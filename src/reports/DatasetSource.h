#pragma once
// Report rows straight from an open dataset: the engine walks the dataset's
// own cursor (hooks that read the dataset see the row being printed) and the
// values come from the stored result without a copy per row.

#include "platform/dataset/Dataset.h"
#include "platform/report/RepeatTrial.h"
#include "platform/report/RowSource.h"

#include <QHash>

#include <vector>

namespace drav::report {

class DatasetSource final : public RowSource {
public:
    explicit DatasetSource(ds::Dataset &dataset) : dataset_(dataset) {}

    ds::Dataset &dataset() const { return dataset_; }

    bool first() override;
    bool next() override;
    QStringList fields() const override;
    // Decimals come as numbers, so that they print with the decimal comma and
    // take numeric masks; a zero date prints empty.
    QVariant value(const QString &field) const override;
    QVariant valueAt(int position) const override;
    // A decimal column's places, 0 for integers, -1 for anything else.
    int scale(const QString &field) const override;

private:
    // The fields change when the statement changes: read them again at
    // every walk.
    void indexFields() const;
    int indexOf(const QString &field) const;

    ds::Dataset &dataset_;
    mutable QStringList names_;
    mutable QHash<QString, int> exact_; // names as fields() gives them: the engine's lookups
    mutable QHash<QString, int> lower_; // any other letter case
    mutable std::vector<int> scales_;
    mutable int nextGuess_ = 0;

    // Rows come sorted, so a column often repeats the cell above it (a
    // worker's name, a date, a price): the value converted for that cell is
    // handed out again while the stored bytes stay the same, sharing its text.
    struct LastCell {
        quint64 generation = 0; // the dataset's opening it was read in
        int row = -1;
        QVariant value;
        RepeatTrial trial;
    };
    QVariant storedValue(const ds::Cell &cell) const;
    mutable std::vector<LastCell> lastCells_;
};

} // namespace drav::report
