/*
 * Shows a dataset in a read-only table view, one row per record, with columns optionally chosen,
 * ordered, titled and sized by a GridColumn list. GridModel maps each GridColumn to a model column
 * through the dataset's fields; DbGrid builds a new model whenever the data source's dataset
 * changes and reapplies the column list on each reset. The grid's current row and the dataset's
 * current row follow each other: followDataset moves the selection to the dataset's row,
 * onCurrentChanged moves the dataset to the selected row, and the following_ flag stops each from
 * re-entering the other.
 */
#include "platform/widgets/DbGrid.h"

#include <QHeaderView>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace drav::ui {

GridModel::GridModel(ds::Dataset *dataset, const std::vector<GridColumn> *columns, QObject *parent)
    : DatasetModel(dataset, parent), columns_(columns) {}

int GridModel::modelColumn(const GridColumn &column) const {
    ds::Dataset *ds = dataset();
    if (!ds || !ds->isActive())
        return -1;
    // An in-range fieldIndex wins over fieldName; the name is the fallback.
    const ds::Field *f = column.fieldIndex >= 0 && column.fieldIndex < ds->fieldCount()
                             ? &ds->field(column.fieldIndex)
                             : ds->findField(column.fieldName);
    return f ? columnOf(f) : -1;
}

const GridColumn *GridModel::columnFor(int column) const {
    // A linear scan over all GridColumns for every call, so header and visibility lookups cost one
    // pass each; the first match wins.
    for (const GridColumn &c : *columns_)
        if (modelColumn(c) == column)
            return &c;
    return nullptr;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (const GridColumn *c = columnFor(section)) {
            if (role == Qt::DisplayRole)
                return c->title;
            if (role == Qt::TextAlignmentRole)
                return QVariant::fromValue(c->titleAlignment);
        }
    }
    return DatasetModel::headerData(section, orientation, role);
}

DbGrid::DbGrid(QWidget *parent) : QTableView(parent) {
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    // Rows are six pixels taller than one line of the font.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
}

void DbGrid::setDataSource(DataSource *source) {
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source)
        connect(source, &DataSource::datasetChanged, this, &DbGrid::rebuildModel);
    rebuildModel();
}

void DbGrid::setColumns(std::vector<GridColumn> columns) {
    columns_ = std::move(columns);
    applyColumns();
}

void DbGrid::rebuildModel() {
    GridModel *old = model_;
    model_ = nullptr;
    ds::Dataset *ds = source_ ? source_->dataset() : nullptr;
    if (ds)
        model_ = new GridModel(ds, &columns_, this);
    // The view gets the new model before the old one is deleted, so it never holds a deleted
    // model.
    setModel(model_);
    delete old;
    if (model_) {
        // After the view's own handlers, which show every section again on a reset.
        connect(model_, &QAbstractItemModel::modelReset, this, &DbGrid::applyColumns);
        connect(model_, &ds::DatasetModel::currentRowChanged, this, &DbGrid::followDataset);
        // setModel gives the view a new selection model, so this connection is made again for
        // every model.
        connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DbGrid::onCurrentChanged);
    }
    applyColumns();
}

namespace {

// Rows read to size a column: a long list is not measured whole.
constexpr int kRowsSampled = 200;
// Texts laid out per column: shaping every sampled cell costs more than the
// query that filled the grid, and the longest texts are the widest ones.
constexpr int kTextsMeasured = 3;

// The sampled rows whose texts in the column are the longest.
std::vector<int> longestRows(const QAbstractItemModel &model, int column) {
    std::vector<std::pair<qsizetype, int>> lengths;
    // With 500 rows only rows 0 to 199 are measured; of those, the three with the longest texts
    // are returned. Fewer than three rows returns all of them.
    const int rows = std::min(model.rowCount(), kRowsSampled);
    lengths.reserve(std::size_t(rows));
    for (int row = 0; row < rows; ++row)
        lengths.emplace_back(model.index(row, column).data().toString().size(), row);
    const auto cut = lengths.begin() + std::min<std::ptrdiff_t>(kTextsMeasured, std::ssize(lengths));
    std::partial_sort(lengths.begin(), cut, lengths.end(),
                      [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<int> result;
    for (auto it = lengths.begin(); it != cut; ++it)
        result.push_back(it->second);
    return result;
}

} // namespace

void DbGrid::fitColumnsToContents() {
    if (!model_)
        return;
    QHeaderView *header = horizontalHeader();
    for (int column = 0; column < model_->columnCount(); ++column) {
        if (isColumnHidden(column))
            continue;
        // The header's own hint is the minimum, so a title never gets cut by narrow contents.
        int width = header->sectionSizeHint(column);
        for (int row : longestRows(*model_, column))
            width = std::max(width, sizeHintForIndex(model_->index(row, column)).width() + (showGrid() ? 1 : 0));
        setColumnWidth(column, width);
    }
    header->setStretchLastSection(true);
}

void DbGrid::applyColumns() {
    if (!model_)
        return;
    QHeaderView *header = horizontalHeader();
    const int count = model_->columnCount();
    // With an empty column list every model column stays visible; otherwise only listed columns
    // are shown.
    for (int i = 0; i < count; ++i)
        setColumnHidden(i, !columns_.empty() && !model_->columnFor(i));
    int visual = 0;
    for (const GridColumn &c : columns_) {
        const int logical = model_->modelColumn(c);
        if (logical < 0)
            continue;
        // Each listed column is moved to the next visual position, so the list's order becomes the
        // grid's order; unmatched entries leave no gap.
        header->moveSection(header->visualIndex(logical), visual++);
        if (c.width > 0)
            setColumnWidth(logical, c.width);
    }
    followDataset();
}

void DbGrid::followDataset() {
    // setCurrentIndex below fires onCurrentChanged; the flag keeps that from moving the dataset
    // back.
    if (!model_ || following_)
        return;
    following_ = true;
    const int row = model_->currentRow();
    // A dataset row outside the model, such as -1, empties the selection.
    if (row >= 0 && row < model_->rowCount())
        selectionModel()->setCurrentIndex(model_->index(row, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        selectionModel()->clearSelection();
    following_ = false;
}

void DbGrid::onCurrentChanged(const QModelIndex &current) {
    if (following_ || !model_ || !current.isValid())
        return;
    if (current.row() != model_->currentRow() && rowLeaveCheck_) {
        // The check may save the row, which moves the selection under this
        // very change: the grid takes the dataset's row again afterwards.
        QTimer::singleShot(0, this, [this] { followDataset(); });
        // When the check refuses, the dataset stays put and the queued followDataset brings the
        // selection back to its row.
        if (!rowLeaveCheck_())
            return;
    }
    following_ = true;
    try {
        model_->setCurrentRow(current.row());
    } catch (...) {
        // The dataset stayed where it was (a refused post): the grid goes
        // back to its row once the selection change is over, and keeps
        // following it.
        following_ = false;
        QTimer::singleShot(0, this, [this] { followDataset(); });
        // The exception still reaches the caller; only the selection is put back.
        throw;
    }
    following_ = false;
}

QString DbGrid::cellText(int row, int column) const {
    return model_ ? model_->index(row, column).data().toString() : QString();
}

int DbGrid::rowCount() const { return model_ ? model_->rowCount() : 0; }

void DbGrid::mouseDoubleClickEvent(QMouseEvent *event) {
    QTableView::mouseDoubleClickEvent(event);
    // Emitted after the base handling, on every double click, wherever it lands.
    Q_EMIT gridDoubleClicked();
}

} // namespace drav::ui
