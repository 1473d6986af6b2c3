/*
 * A cursor over the rows of an SQL statement with named parameters. open binds master field values
 * into parameters, runs the statement on the connection and builds one Field per column; while
 * only browsing, rows are read straight from the query result, and the first post or delete
 * switches to a row list in which posted rows hold their own values. append and edit work in a
 * buffer that post writes through write() and keepPostedRow turns into a row; navigation posts or
 * cancels that buffer first. A detail linked by setMaster reopens whenever its master's current
 * row changes, and the master settles its details' edits before moving.
 */
#include "platform/dataset/Dataset.h"

#include "platform/SilentAbort.h"

#include <algorithm>

namespace drav::ds {

namespace {


using db::parameterNames;

// An invalid or null wanted value matches only an invalid row value; numbers compare as doubles
// after the wanted value is converted to the field's type, so 3 and 3.0 match; dates and times
// compare after converting both sides; anything else compares as text.
bool sameValue(const Field &f, int row, const QVariant &wanted) {
    const QVariant have = f.valueAt(row);
    const bool haveNull = !have.isValid();
    const bool wantedNull = !wanted.isValid() || wanted.isNull();
    if (haveNull || wantedNull)
        return haveNull == wantedNull;
    switch (f.dataType()) {
    case FieldType::Integer:
    case FieldType::Float:
        return have.toDouble() == convertValue(f.dataType(), wanted).toDouble();
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return convertValue(f.dataType(), have) == convertValue(f.dataType(), wanted);
    default:
        return have.toString() == wanted.toString();
    }
}

} // namespace

Dataset::Dataset(db::Connection &connection, const QString &name, QObject *parent)
    : QObject(parent), conn_(&connection) {
    // The name becomes objectName, which every error message of this dataset quotes.
    setObjectName(name);
}

Dataset::~Dataset() = default;

// ---- statement and parameters ----

void Dataset::setSql(const QString &text) { setSql(text.split(u'\n')); }

void Dataset::setSql(const QStringList &lines) {
    // Replacing, adding, changing or clearing lines all go through sqlChanged, so each change
    // closes the dataset and rebuilds its parameters.
    sql_ = lines;
    sqlChanged();
}

void Dataset::addSql(const QString &line) {
    sql_ << line;
    sqlChanged();
}

void Dataset::setSqlLine(int index, const QString &line) {
    // Only an existing line can be replaced; valid indexes run from 0 to the line count minus one.
    if (index < 0 || index >= sql_.size())
        throw DatasetError(QStringLiteral("Linha %1 do comando inexistente").arg(index));
    sql_[index] = line;
    sqlChanged();
}

void Dataset::clearSql() {
    sql_.clear();
    sqlChanged();
}

void Dataset::sqlChanged() {
    close();
    primaryKey_.reset();
    std::vector<Parameter> kept;
    // Parameters follow the new text's names, and a name already present, compared
    // case-insensitively, keeps its value: with pid set to 5, new text using PID and pdata gives
    // PID still 5 and pdata unset, and an old name absent from the text is dropped.
    for (const QString &name : parameterNames(sqlText())) {
        Parameter p(name);
        if (const Parameter *old = findParam(name))
            p.setValue(old->value());
        kept.push_back(std::move(p));
    }
    params_ = std::move(kept);
}

Parameter *Dataset::findParam(const QString &name) {
    // Names match case-insensitively and the first match wins.
    for (Parameter &p : params_)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

Parameter &Dataset::paramByName(const QString &name) {
    if (Parameter *p = findParam(name))
        return *p;
    throw DatasetError(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
}

void Dataset::bindMasterParams() {
    // Nothing is bound unless the master is open; otherwise each parameter keeps its own value.
    if (!master_ || !master_->isActive())
        return;
    for (Parameter &p : params_)
        if (const Field *f = master_->findField(p.name()))
            p.setValue(f->value());
}

// ---- open and close ----

void Dataset::open() {
    // An open dataset is left as it is, so new parameter values take effect only after close.
    if (isActive())
        return;
    if (sqlText().trimmed().isEmpty())
        throw DatasetError(QStringLiteral("O comando da consulta %1 está vazio").arg(objectName()));
    // Master values are bound before the parameters are copied for the query.
    bindMasterParams();
    db::Params bound;
    bound.reserve(params_.size());
    for (const Parameter &p : params_)
        bound.push_back({p.name(), p.value()});
    openWith(conn_->query(sqlText(), bound));
}

void Dataset::openWith(db::Result result) {
    if (isActive())
        return;
    // A statement returning no columns cannot be browsed and is refused here; such statements go
    // through execSql.
    if (result.columnCount() == 0)
        throw DatasetError(QStringLiteral("O comando da consulta %1 não retorna registros").arg(objectName()));
    result_ = std::move(result);
    count_ = result_.rowCount();
    materialized_ = false;
    rows_.clear();
    owned_.clear();
    // A new generation makes bookmarks taken before this open stale.
    ++generation_;
    // Rows of the result get ids 1 to count_, so ids for posted new rows start after them: with 3
    // rows the first appended row gets 4.
    nextId_ = quint64(count_) + 1;
    buildFields();
    // An empty result leaves no current row, with bof and eof both true.
    pos_ = count_ > 0 ? 0 : -1;
    bof_ = true;
    eof_ = count_ == 0;
    setState(State::Browse);
    Q_EMIT opened();
    Q_EMIT currentChanged(pos_);
}

void Dataset::close() {
    if (!isActive())
        return;
    // Unposted edits are dropped, not posted.
    editBuf_.clear();
    oldBuf_.clear();
    modified_ = false;
    result_ = db::Result();
    rows_.clear();
    owned_.clear();
    count_ = 0;
    pos_ = -1;
    bof_ = eof_ = true;
    setState(State::Inactive);
    Q_EMIT closed();
}

quint64 Dataset::execSql() {
    // Runs the statement without opening the dataset and without binding master values; the
    // parameters go as they are.
    db::Params bound;
    for (const Parameter &p : params_)
        bound.push_back({p.name(), p.value()});
    return conn_->execute(sqlText(), bound);
}

// Fields follow the columns; a field whose column keeps its name is kept, so
// references held by controls survive a reopen.
void Dataset::buildFields() {
    std::vector<std::unique_ptr<Field>> built;
    built.reserve(std::size_t(result_.columnCount()));
    for (int i = 0; i < result_.columnCount(); ++i) {
        const db::Column &column = result_.columns()[std::size_t(i)];
        std::unique_ptr<Field> field;
        // A field whose name matches a column, ignoring case, is reused and reattached at the
        // column's new position.
        for (auto &old : fields_)
            if (old && old->fieldName().compare(column.name, Qt::CaseInsensitive) == 0) {
                field = std::move(old);
                break;
            }
        if (field)
            field->attach(i, column);
        else
            field = std::make_unique<Field>(*this, i, column);
        built.push_back(std::move(field));
    }
    fields_ = std::move(built);
    for (const FieldDef &def : defs_) {
        Field *f = findField(def.name);
        if (!f) {
            // The result is dropped before throwing, and since openWith has not reached setState
            // yet, the dataset does not enter Browse.
            result_ = db::Result();
            count_ = 0;
            throw DatasetError(QStringLiteral("Campo '%1' não encontrado em %2").arg(def.name, objectName()));
        }
        f->apply(def);
    }
}

void Dataset::defineFields(std::vector<FieldDef> defs) {
    defs_ = std::move(defs);
    // Definitions apply now to fields that exist and again at every open; a name with no field now
    // is only checked then.
    for (const FieldDef &def : defs_)
        if (Field *f = findField(def.name))
            f->apply(def);
}

FieldDef &Dataset::fieldDef(const QString &name) {
    for (FieldDef &def : defs_)
        if (def.name.compare(name, Qt::CaseInsensitive) == 0)
            return def;
    // An unknown name gets a new definition, so the next open fails unless the result has that
    // column.
    defs_.push_back(FieldDef{.name = name});
    return defs_.back();
}

const FieldDef *Dataset::findFieldDef(const QString &name) const {
    for (const FieldDef &def : defs_)
        if (def.name.compare(name, Qt::CaseInsensitive) == 0)
            return &def;
    return nullptr;
}

Field *Dataset::findField(const QString &name) const {
    for (const auto &f : fields_)
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field &Dataset::fieldByName(const QString &name) const {
    if (Field *f = findField(name))
        return *f;
    throw DatasetError(QStringLiteral("Campo '%1' não encontrado em %2").arg(name, objectName()));
}

// ---- state ----

void Dataset::setState(State state) {
    // stateChanged is emitted only on a real change.
    if (state_ == state)
        return;
    state_ = state;
    Q_EMIT stateChanged(state);
}

void Dataset::requireActive() const {
    if (!isActive())
        throw DatasetError(QStringLiteral("Operação não permitida com a consulta %1 fechada").arg(objectName()));
}

void Dataset::requireWritable() const {
    if (readOnly_)
        throw DatasetError(QStringLiteral("A consulta %1 é somente leitura").arg(objectName()));
}

void Dataset::requireEditing() const {
    if (!isEditing())
        throw DatasetError(QStringLiteral("A consulta %1 não está em modo de edição ou inclusão").arg(objectName()));
}

void Dataset::checkBrowseMode() {
    if (!isEditing())
        return;
    // A changed buffer is posted and an untouched one cancelled; a failing post throws and stops
    // the navigation that called this.
    if (modified_)
        post();
    else
        cancel();
}

void Dataset::append() {
    requireActive();
    requireWritable();
    checkBrowseMode();
    // Details settle their own edits before this dataset leaves its row.
    settleDetails();
    // The position to return to if the insert is cancelled.
    returnPos_ = pos_;
    editBuf_.assign(fields_.size(), QVariant());
    oldBuf_.assign(fields_.size(), QVariant());
    assigned_.assign(fields_.size(), 0);
    setState(State::Insert);
    // The new row takes index count_, one past the stored rows.
    Q_EMIT rowInserted(count_);
    try {
        if (onNewRecord_)
            onNewRecord_(*this);
    } catch (...) {
        // A failing new-record handler cancels the insert before the error goes on.
        cancel();
        throw;
    }
    // Values set by the new-record handler do not count as changes, so a row the user never
    // touches is cancelled, not posted, by checkBrowseMode.
    modified_ = false;
    bof_ = eof_ = false;
    Q_EMIT currentChanged(count_);
    if (afterInsert_)
        afterInsert_(*this);
}

void Dataset::edit() {
    requireActive();
    if (isEditing())
        return;
    // Editing an empty dataset starts an insert instead.
    if (isEmpty()) {
        append();
        return;
    }
    requireWritable();
    editBuf_ = rowValues(pos_);
    // oldBuf_ keeps the stored values, which write and remove use to find the row.
    oldBuf_ = editBuf_;
    assigned_.assign(fields_.size(), 0);
    modified_ = false;
    setState(State::Edit);
}

void Dataset::cancel() {
    if (!isEditing())
        return;
    const bool inserting = state_ == State::Insert;
    editBuf_.clear();
    oldBuf_.clear();
    modified_ = false;
    setState(State::Browse);
    // A cancelled insert removes the virtual row and returns to where append started; a cancelled
    // edit only redraws the row.
    if (inserting) {
        Q_EMIT rowRemoved(count_);
        pos_ = returnPos_;
        bof_ = eof_ = count_ == 0;
        Q_EMIT currentChanged(pos_);
    } else {
        Q_EMIT rowChanged(pos_);
    }
}

void Dataset::post() {
    if (!isEditing())
        return;
    // beforePost_ runs outside guarded, so its errors reach the caller without passing through
    // onPostError_.
    if (beforePost_)
        beforePost_(*this);
    guarded(onPostError_, [this] {
        checkRequiredFields();
        // Required fields are checked before writing; on any failure keepPostedRow is not reached
        // and the buffer stays in edit.
        write(state_ == State::Insert ? Write::Insert : Write::Modify, editBuf_, oldBuf_);
    });
    keepPostedRow();
    if (afterPost_)
        afterPost_(*this);
}

// The posted row becomes a row of the dataset with the values written.
void Dataset::keepPostedRow() {
    materialize();
    const bool inserting = state_ == State::Insert;
    owned_.push_back(std::move(editBuf_));
    const int owned = int(owned_.size()) - 1;
    if (inserting) {
        // With 3 rows the posted insert becomes row 3, count_ becomes 4, and it takes the next
        // free id.
        rows_.push_back({-1, owned, nextId_++});
        pos_ = count_++;
    } else {
        // An edited row keeps its position and id, so bookmarks on it still resolve, and its owned
        // values now take precedence over the result in cellAt.
        rows_[std::size_t(pos_)].owned = owned;
    }
    editBuf_.clear();
    oldBuf_.clear();
    modified_ = false;
    bof_ = eof_ = false;
    setState(State::Browse);
    Q_EMIT rowChanged(pos_);
    Q_EMIT currentChanged(pos_);
}

void Dataset::remove() {
    requireActive();
    if (state_ == State::Insert) {
        // Removing a row still being inserted only cancels it; nothing is written.
        cancel();
        return;
    }
    if (isEmpty())
        throw DatasetError(QStringLiteral("Não há registro a excluir em %1").arg(objectName()));
    requireWritable();
    // The row is found by what is stored, not by what is being typed.
    const std::vector<QVariant> stored = state_ == State::Edit ? oldBuf_ : rowValues(pos_);
    // The delete is written before anything local changes, so a failure leaves the row in place.
    guarded(onDeleteError_, [&] { write(Write::Delete, stored, stored); });
    editBuf_.clear();
    oldBuf_.clear();
    modified_ = false;
    setState(State::Browse);
    materialize();
    const int removed = pos_;
    rows_.erase(rows_.begin() + removed);
    --count_;
    Q_EMIT rowRemoved(removed);
    // The position stays on the same index or moves to the new last row: deleting row 2 of 3 lands
    // on row 1, deleting the only row leaves -1.
    pos_ = std::min(removed, count_ - 1);
    bof_ = eof_ = count_ == 0;
    Q_EMIT currentChanged(pos_);
}

// Runs a write; its failure goes to the dataset's handler, which either lets
// it reach the caller or ends the action silently (it told the user).
void Dataset::guarded(const ErrorHandler &handler, const std::function<void()> &write) {
    try {
        write();
    } catch (const SilentAbort &) {
        throw;
    } catch (const std::exception &error) {
        // Without a handler, or when it does not answer Abort, the original error is rethrown;
        // Abort turns it into SilentAbort.
        if (handler && handler(*this, error) == ErrorAction::Abort)
            throw SilentAbort();
        throw;
    }
}

void Dataset::checkRequiredFields() const {
    for (const auto &f : fields_) {
        if (!f->required())
            continue;
        const Cell c = f->cell();
        // A null value counts as missing, and for a string field so does empty text; the first
        // missing field in column order is reported.
        if (c.isNull() || (f->dataType() == FieldType::String && f->asString().isEmpty()))
            throw RequiredFieldError(*f, f->displayName());
    }
}

void Dataset::storeValue(int index, QVariant value) {
    editBuf_[std::size_t(index)] = std::move(value);
    // assigned_ marks the field as set in this buffer, and modified_ makes checkBrowseMode post
    // rather than cancel.
    assigned_[std::size_t(index)] = 1;
    modified_ = true;
    Q_EMIT fieldChanged(fields_[std::size_t(index)].get());
    Q_EMIT rowChanged(currentIndex());
}

void Dataset::restoreValue(int index, const QVariant &value, bool assigned, bool modified) {
    editBuf_[std::size_t(index)] = value;
    // The flags are set exactly as given, so a restore can also clear them.
    assigned_[std::size_t(index)] = assigned;
    modified_ = modified;
    Q_EMIT fieldChanged(fields_[std::size_t(index)].get());
    Q_EMIT rowChanged(currentIndex());
}

// ---- rows ----

int Dataset::currentIndex() const { return state_ == State::Insert ? count_ : pos_; }

int Dataset::recNo() const {
    // Record numbers are 1-based: during an insert it is count_ + 1, and with no current row it is
    // 0.
    if (state_ == State::Insert)
        return count_ + 1;
    return pos_ + 1;
}

Cell Dataset::cellAt(int row, int fieldIndex) const {
    // The current row in edit or insert shows the buffer, not the stored values.
    if (isEditing() && row == currentIndex())
        return {&editBuf_[std::size_t(fieldIndex)]};
    if (row < 0 || row >= count_)
        return {};
    // Before materialize, the row index is also the result row.
    if (!materialized_)
        return {nullptr, &result_, row, fieldIndex};
    const Row &r = rows_[std::size_t(row)];
    // A posted row reads its own values; other rows still read the result.
    if (r.owned >= 0)
        return {&owned_[std::size_t(r.owned)][std::size_t(fieldIndex)]};
    return {nullptr, &result_, r.stored, fieldIndex};
}

// Browsed rows are addressed straight into the result; the row list is built
// only when a row is first posted or deleted.
void Dataset::materialize() {
    if (materialized_)
        return;
    // One extra slot is reserved for a row a post may add.
    rows_.reserve(std::size_t(count_) + 1);
    // Ids are row + 1, the same ids bookmark hands out before materializing, so earlier bookmarks
    // still resolve.
    for (int i = 0; i < count_; ++i)
        rows_.push_back({i, -1, quint64(i) + 1});
    materialized_ = true;
}

std::vector<QVariant> Dataset::rowValues(int index) const {
    std::vector<QVariant> values;
    values.reserve(fields_.size());
    for (const auto &f : fields_)
        values.push_back(f->valueAt(index));
    return values;
}

// ---- navigation ----

void Dataset::moveTo(int index) {
    // No range check here; callers pass a valid index or -1.
    checkBrowseMode();
    if (index != pos_)
        settleDetails();
    const bool moved = index != pos_;
    pos_ = index;
    if (moved)
        Q_EMIT currentChanged(pos_);
}

void Dataset::first() {
    requireActive();
    // An empty dataset moves to -1.
    moveTo(count_ > 0 ? 0 : -1);
    bof_ = true;
    eof_ = count_ == 0;
}

void Dataset::last() {
    requireActive();
    moveTo(count_ - 1);
    eof_ = true;
    bof_ = count_ == 0;
}

void Dataset::next() {
    requireActive();
    checkBrowseMode();
    // At the last row the position stays and only eof is set; prior does the same with bof at the
    // first row.
    if (pos_ + 1 < count_) {
        moveTo(pos_ + 1);
        bof_ = eof_ = false;
    } else {
        eof_ = true;
    }
}

void Dataset::prior() {
    requireActive();
    checkBrowseMode();
    if (pos_ > 0) {
        moveTo(pos_ - 1);
        bof_ = eof_ = false;
    } else {
        bof_ = true;
    }
}

void Dataset::setRecNo(int recNo) {
    requireActive();
    // recNo runs from 1 to the row count.
    if (recNo < 1 || recNo > count_)
        throw DatasetError(QStringLiteral("Registro %1 inexistente em %2").arg(recNo).arg(objectName()));
    moveTo(recNo - 1);
    bof_ = eof_ = false;
}

Bookmark Dataset::bookmark() const {
    // There is no bookmark without a current row or during an insert.
    if (pos_ < 0 || state_ == State::Insert)
        return {};
    return {generation_, materialized_ ? rows_[std::size_t(pos_)].id : quint64(pos_) + 1};
}

int Dataset::rowOfBookmark(const Bookmark &b) const {
    if (b.isNull() || b.generation != generation_ || !isActive())
        return -1;
    // Before materializing, id n is row n - 1, so id 2 is row 1.
    if (!materialized_)
        return b.id <= quint64(count_) ? int(b.id) - 1 : -1;
    // Afterwards rows are searched by id, and a deleted row's id gives -1.
    for (int i = 0; i < count_; ++i)
        if (rows_[std::size_t(i)].id == b.id)
            return i;
    return -1;
}

void Dataset::gotoBookmark(const Bookmark &b) {
    requireActive();
    checkBrowseMode();
    const int row = rowOfBookmark(b);
    // A stale or unknown bookmark is an error, not a silent no-op.
    if (row < 0)
        throw DatasetError(QStringLiteral("Registro não encontrado em %1").arg(objectName()));
    moveTo(row);
    bof_ = eof_ = false;
}

bool Dataset::rowMatches(int row, const std::vector<Field *> &fields, const QVariantList &values) const {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!sameValue(*fields[i], row, values.value(int(i))))
            return false;
    return true;
}

bool Dataset::locate(const QString &fieldNames, const QVariantList &values) {
    requireActive();
    checkBrowseMode();
    std::vector<Field *> fields;
    // Field names are separated by ';' and trimmed; an unknown name throws.
    for (const QString &name : fieldNames.split(u';', Qt::SkipEmptyParts))
        fields.push_back(&fieldByName(name.trimmed()));
    if (fields.size() != std::size_t(values.size()))
        throw DatasetError(QStringLiteral("Locate: %1 campos e %2 valores").arg(fields.size()).arg(values.size()));
    // The first matching row from the top wins, so "id; tipo" with {5, "A"} stops at the first row
    // with id 5 and tipo A; with no match the position is unchanged and false is returned.
    for (int row = 0; row < count_; ++row)
        if (rowMatches(row, fields, values)) {
            moveTo(row);
            bof_ = eof_ = false;
            return true;
        }
    return false;
}

// ---- master and detail ----

void Dataset::setMaster(Dataset *master) {
    // The old link and the old master's detail entry are dropped first, so a detail follows one
    // master; passing nullptr only unlinks.
    if (masterLink_)
        disconnect(masterLink_);
    if (master_)
        master_->details_.removeAll(QPointer<Dataset>(this));
    master_ = master;
    if (master) {
        master->details_.append(QPointer<Dataset>(this));
        masterLink_ = connect(master, &Dataset::currentChanged, this, [this] { onMasterChanged(); });
    }
}

void Dataset::settleDetails() {
    for (const QPointer<Dataset> &detail : std::as_const(details_))
        if (detail)
            detail->checkBrowseMode();
}

void Dataset::onMasterChanged() {
    // Only an open detail of an open master is reopened.
    if (!isActive() || !master_ || !master_->isActive())
        return;
    checkBrowseMode();  // an edited row is posted, never dropped with the reopen
    close();
    try {
        // open rebinds the parameters from the master's new current row.
        open();
    } catch (const SilentAbort &) {
        throw;
    } catch (const std::exception &error) {
        // When the handler answers Abort the error is swallowed and the dataset stays closed;
        // otherwise it propagates.
        if (!onReopenError_ || onReopenError_(*this, error) != ErrorAction::Abort)
            throw;
    }
}

} // namespace drav::ds
