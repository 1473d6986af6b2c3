#pragma once
// Databases follow the program. What the program needs of a database beyond
// the tables, keys and constraints that created it (an index that keeps a
// query fast, a column) is declared once, one line each; upgradeSchema
// compares the declarations with information_schema and adds what is missing.
// It never renames nor drops anything, so a second run finds nothing to do.
//
//   const SchemaRequirements needs{.indexes = {
//       {"tbproducao", "idempresa_data", {"idempresa", "data"}},
//   }};
//   const SchemaUpgradeReport report = upgradeSchema(conn, needs);
//
// An index counts as present under any name when an index of the table
// starts with the declared columns. A table is changed by one ALTER TABLE
// holding all it lacks, so it gets all of it or nothing. What cannot be done
// (no ALTER privilege, the name taken by an index of other columns, a table
// another session keeps in use, a missing table) becomes a warning; the
// rest goes on.

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace drav::db {

struct RequiredColumn {
    QString table;
    QString name;
    QString definition; // as ALTER TABLE ... ADD COLUMN takes it: "int(11) DEFAULT NULL"
};

struct RequiredIndex {
    QString table;
    QString name;
    QStringList columns;
};

struct SchemaRequirements {
    std::vector<RequiredColumn> columns;
    std::vector<RequiredIndex> indexes;
};

struct SchemaUpgradeOptions {
    // How long an ALTER waits for a table that open transactions of other
    // sessions keep in use (lock_wait_timeout), in seconds. Meanwhile every
    // other statement on that table waits behind it, so it is kept short: a
    // table still in use is left for the next run.
    int lockWaitSeconds = 5;
    // Told the name of each table before it is changed.
    std::function<void(const QString &table)> progress;
};

struct SchemaUpgradeReport {
    QStringList added;    // "índice idempresa_data de tbproducao (idempresa, data)"
    QStringList notes;    // needs met another way (an index of the same columns under another name)
    QStringList warnings; // what could not be added, and why
};

// Needs a connection with no transaction open (an ALTER commits). Throws
// DbError only when information_schema cannot be read.
SchemaUpgradeReport upgradeSchema(Connection &connection, const SchemaRequirements &requirements,
                                  const SchemaUpgradeOptions &options = {});

} // namespace drav::db
