// Writing a dataset's row: through its explicit statements, or through
// statements made for its table from the table's primary key.

#include "platform/dataset/Dataset.h"

#include <algorithm>

namespace drav::ds {

namespace {

// A QVariant counts as null when it holds nothing and also when it holds a typed null, such as a
// null column value.
bool isNullValue(const QVariant &v) { return !v.isValid() || v.isNull(); }

} // namespace

// Dropping the cached key makes the next primaryKey() ask the connection again, for the new table.
void Dataset::setUpdateTable(const QString &table) {
    updateTable_ = table;
    primaryKey_.reset();
}

QString Dataset::updateTable() const {
    // A table set explicitly wins. Otherwise the first field, in field order, whose column names a
    // table decides; with none, the empty result makes writeGenerated refuse to write.
    if (!updateTable_.isEmpty())
        return updateTable_;
    for (const auto &f : fields_)
        if (!f->column().table.isEmpty())
            return f->column().table;
    return {};
}

void Dataset::write(Write kind, const std::vector<QVariant> &values, const std::vector<QVariant> &old) {
    // A set UpdateSql replaces the generated statements entirely. After an insert by either path,
    // the generated key is copied into the edit buffer.
    if (updateSql_)
        writeExplicit(kind, values, old);
    else
        writeGenerated(kind, values, old);
    if (kind == Write::Insert)
        readBackKey();
}

// `:name` takes the new value, `:OLD_name` the value read.
void Dataset::writeExplicit(Write kind, const std::vector<QVariant> &values, const std::vector<QVariant> &old) {
    const QString &sql = kind == Write::Insert   ? updateSql_->insertSql
                         : kind == Write::Modify ? updateSql_->modifySql
                                                 : updateSql_->deleteSql;
    // A blank statement for this kind of write is refused before anything reaches the server.
    if (sql.trimmed().isEmpty())
        throw DatasetError(QStringLiteral("%1 não tem comando para gravar esta alteração").arg(objectName()));
    db::Params params;
    params.reserve(fields_.size() * 2);
    // Each field gives two parameters: its new value under its field name and its read value under
    // OLD_ plus the name. values and old are indexed like fields_, so both need one entry per
    // field.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const bool secret = fields_[i]->isSecret();
        params.push_back({fields_[i]->fieldName(), values[i], secret});
        params.push_back({QStringLiteral("OLD_") + fields_[i]->fieldName(), old[i], secret});
    }
    conn_->execute(sql, params);
    // Only updates and deletes are checked: matching no row means the row as read is gone, which
    // is reported as RowNotFoundError.
    if (kind != Write::Insert && conn_->lastMatchedRows() == 0)
        throw RowNotFoundError();
}

// The fields of the update table's own columns that are written back.
std::vector<Field *> Dataset::ownFields() const {
    // A field counts only when it is written, comes from a real column with an original name, and
    // that column's table matches the update table in any letter case; computed and joined columns
    // are left out.
    const QString table = updateTable();
    std::vector<Field *> own;
    for (const auto &f : fields_)
        if (f->isWritten() && !f->column().orgName.isEmpty() &&
            f->column().table.compare(table, Qt::CaseInsensitive) == 0)
            own.push_back(f.get());
    return own;
}

const QStringList &Dataset::primaryKey() {
    // Asked once per update table and cached, an empty answer included; an empty key is refused on
    // every call, since without one no row can be identified.
    if (!primaryKey_)
        primaryKey_ = conn_->primaryKeyColumns(updateTable());
    if (primaryKey_->isEmpty())
        throw DatasetError(QStringLiteral("A tabela %1 não tem chave primária").arg(updateTable()));
    return *primaryKey_;
}

void Dataset::writeGenerated(Write kind, const std::vector<QVariant> &values, const std::vector<QVariant> &old) {
    const QString table = updateTable();
    if (table.isEmpty())
        throw DatasetError(QStringLiteral("%1 não tem tabela para gravar").arg(objectName()));
    const std::vector<Field *> own = ownFields();
    db::Params params;
    QStringList columns, marks;
    // Inserted rows name only the columns given a value, so the table's
    // defaults (and its auto-increment) fill the rest.
    for (Field *f : own) {
        const std::size_t i = std::size_t(f->index());
        // Insert names a column the user assigned, even to null, or one holding a non-null value.
        // Modify names only assigned columns. Delete names none, so only the WHERE is built.
        const bool give = kind == Write::Insert ? assigned_[i] || !isNullValue(values[i])
                                                : kind == Write::Modify && assigned_[i];
        if (!give)
            continue;
        // Marks are numbered by the parameter count so far: the third column gets v2, and the key
        // marks go on from there (k3 and so on), so no two parameters share a name.
        const QString mark = QStringLiteral("v%1").arg(params.size());
        columns << db::identificador(f->column().orgName);
        marks << u':' + mark;
        params.push_back({mark, values[i], f->isSecret()});
    }
    if (kind == Write::Insert) {
        conn_->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(db::identificador(table), columns.join(u','), marks.join(u',')),
                       params);
        return;
    }
    if (kind == Write::Modify && columns.isEmpty())
        return;  // nothing of the table changed
    QStringList where;
    // Each key column must be among the table's own fields. Its old value, not the edited one,
    // goes into the WHERE, so a changed key still finds the row as read.
    for (const QString &key : primaryKey()) {
        const auto it = std::find_if(own.begin(), own.end(), [&](const Field *f) {
            return f->column().orgName.compare(key, Qt::CaseInsensitive) == 0;
        });
        if (it == own.end())
            throw DatasetError(QStringLiteral("A chave %1 de %2 não está entre os campos").arg(key, table));
        const QString mark = QStringLiteral("k%1").arg(params.size());
        where << db::identificador(key) + QStringLiteral(" = :") + mark;
        params.push_back({mark, old[std::size_t((*it)->index())], (*it)->isSecret()});
    }
    QString sql;
    if (kind == Write::Modify) {
        QStringList sets;
        // columns and marks were filled in step, so position i pairs each column with its own
        // mark.
        for (int i = 0; i < columns.size(); ++i)
            sets << columns[i] + u'=' + marks[i];
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                  .arg(db::identificador(table), sets.join(u','), where.join(" AND "));
    } else {
        sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(db::identificador(table), where.join(" AND "));
    }
    conn_->execute(sql, params);
    // Here both updates and deletes must have matched a row; a modify that changed nothing already
    // returned above.
    if (conn_->lastMatchedRows() == 0)
        throw RowNotFoundError();
}

// The key the server generated for an inserted row goes into its field.
void Dataset::readBackKey() {
    // Only the first auto-increment field of the update table is looked at; the loop returns after
    // it whether or not its value was replaced.
    const QString table = updateTable();
    for (const auto &f : fields_) {
        const db::Column &c = f->column();
        if (!c.autoIncrement || c.table.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        QVariant &v = editBuf_[std::size_t(f->index())];
        const quint64 generated = conn_->lastInsertId();
        // The server's id goes in only when the server gave one (nonzero) and the field is null or
        // zero: a typed 57 stays 57.
        if (generated != 0 && (isNullValue(v) || v.toLongLong() == 0))
            v = qint64(generated);
        return;
    }
}

} // namespace drav::ds
