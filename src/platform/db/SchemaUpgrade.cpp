/*
 * Brings a database up to declared requirements without removing anything. upgradeSchema reads the
 * tables, columns and indexes from information_schema once, with every name lowered. It checks
 * each required column and index against that snapshot and gathers what is missing into one
 * TableChange per table. Only when something is missing does it switch the session with
 * SessionForChanges, run one ALTER TABLE per table, and restore the session on return. Each
 * outcome lands in the report as an addition, a note or a warning, and a failed ALTER affects only
 * its own table.
 */
#include "platform/db/SchemaUpgrade.h"

#include <mysqld_error.h>

#include <QHash>
#include <QSet>

#include <map>
#include <stdexcept>

namespace drav::db {

namespace {

// Quotes a name for MySQL by doubling any backtick inside it, so a`b becomes `a``b`; names go into
// the statements as text, not as parameters.
QString identifier(const QString &name) {
    QString quoted = name;
    return u'`' + quoted.replace(u'`', QStringLiteral("``")) + u'`';
}

QString lower(const QString &s) {
    return s.toLower();
}

// One table as information_schema shows it: its columns, and each index's
// columns in order (names in lower case).
struct TableState {
    QSet<QString> columns;
    std::map<QString, QStringList> indexes;
};

// Both queries cover only the connection's current database. A table enters the map once it has
// any column. Index rows come ordered by SEQ_IN_INDEX, and each row of a multi-column index is
// appended to the same list, so each QStringList holds its columns in index order.
std::map<QString, TableState> currentState(Connection &conn) {
    std::map<QString, TableState> tables;
    const Result columns = conn.query(QStringLiteral(
        "SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()"));
    for (int i = 0; i < columns.rowCount(); ++i)
        tables[lower(columns.text(i, 0))].columns.insert(lower(columns.text(i, 1)));
    const Result indexes = conn.query(
        QStringLiteral("SELECT TABLE_NAME, INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS "
                       "WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX"));
    for (int i = 0; i < indexes.rowCount(); ++i)
        tables[lower(indexes.text(i, 0))].indexes[lower(indexes.text(i, 1))] << lower(indexes.text(i, 2));
    return tables;
}

QStringList lowered(const QStringList &names) {
    QStringList out;
    for (const QString &n : names)
        out << lower(n);
    return out;
}

QString indexText(const RequiredIndex &index) {
    return QStringLiteral("índice %1 de %2 (%3)")
        .arg(index.name, index.table, index.columns.join(QStringLiteral(", ")));
}

QString columnText(const RequiredColumn &column) {
    return QStringLiteral("coluna %1 de %2").arg(column.name, column.table);
}

// What one table lacks, as one ALTER TABLE.
struct TableChange {
    QString table;
    QStringList clauses;
    QStringList what;
};

// Turns the server error of a failed ALTER into the reason shown in the warnings. Privilege errors
// and a lock wait timeout get their own wording; any other code shows the server's number and
// message.
QString reason(const DbError &e) {
    switch (e.code()) {
    case ER_TABLEACCESS_DENIED_ERROR:
    case ER_DBACCESS_DENIED_ERROR:
    case ER_ACCESS_DENIED_ERROR:
    case ER_SPECIFIC_ACCESS_DENIED_ERROR:
        return QStringLiteral("o usuário do banco de dados não tem permissão de alterar tabelas (ALTER)");
    case ER_LOCK_WAIT_TIMEOUT:
        return QStringLiteral("a tabela está em uso por outra sessão; fica para a próxima vez");
    default:
        return QStringLiteral("o servidor recusou (%1: %2)").arg(e.code()).arg(e.message());
    }
}

// The session the changes run in, put back however they end: a short
// lock_wait_timeout, and an sql_mode that takes the zero dates a table may
// default to (a session that refuses them, as MySQL 5.7's default does,
// refuses to alter such a table at all).
class SessionForChanges {
public:
    // Reads the current values first so the destructor can restore them. It then removes
    // NO_ZERO_DATE and NO_ZERO_IN_DATE from the mode list, keeps every other flag, and raises a
    // wait below 1 second to 1.
    SessionForChanges(Connection &conn, int seconds) : conn_(conn) {
        const Result old =
            conn_.query(QStringLiteral("SELECT @@SESSION.lock_wait_timeout, @@SESSION.sql_mode"));
        oldWait_ = old.integer(0, 0);
        oldMode_ = old.text(0, 1);
        QStringList mode;
        for (const QString &m : oldMode_.split(u',', Qt::SkipEmptyParts))
            if (m != QLatin1String("NO_ZERO_DATE") && m != QLatin1String("NO_ZERO_IN_DATE"))
                mode << m;
        set(std::max(1, seconds), mode.join(u','));
    }
    ~SessionForChanges() {
        // Runs however the loop of ALTERs ends, an exception included; a DbError is swallowed
        // because throwing from a destructor during unwinding would terminate the program.
        try {
            set(oldWait_, oldMode_);
        } catch (const DbError &) {
            // A connection made again has the session it is always given.
        }
    }
    SessionForChanges(const SessionForChanges &) = delete;
    SessionForChanges &operator=(const SessionForChanges &) = delete;

private:
    // Both values go to the connection's execute as named parameters.
    void set(qint64 wait, const QString &mode) {
        conn_.execute(QStringLiteral("SET SESSION lock_wait_timeout = :w, sql_mode = :m"),
                      {{QStringLiteral("w"), wait}, {QStringLiteral("m"), mode}});
    }

    Connection &conn_;
    qint64 oldWait_ = 0;
    QString oldMode_;
};

} // namespace

SchemaUpgradeReport upgradeSchema(Connection &connection, const SchemaRequirements &requirements,
                                  const SchemaUpgradeOptions &options) {
    // An ALTER TABLE commits implicitly and would end the caller's open transaction, so that case
    // is refused up front.
    if (connection.inTransaction())
        throw std::logic_error("upgradeSchema with a transaction open");
    SchemaUpgradeReport report;
    const std::map<QString, TableState> state = currentState(connection);

    std::vector<TableChange> changes; // in the order the tables are first named
    // Tables match case-insensitively, so requirements naming tbX and tbx share one TableChange,
    // named as first written; the vector keeps tables in the order they are first named.
    auto changeOf = [&changes](const QString &table) -> TableChange & {
        for (TableChange &c : changes)
            if (lower(c.table) == lower(table))
                return c;
        return changes.emplace_back(TableChange{table, {}, {}});
    };
    // Looks the table up in the snapshot by lowered name; nullptr means it does not exist in the
    // current database.
    auto tableOf = [&state](const QString &table) -> const TableState * {
        const auto t = state.find(lower(table));
        return t == state.end() ? nullptr : &t->second;
    };

    for (const RequiredColumn &c : requirements.columns) {
        const TableState *t = tableOf(c.table);
        if (!t) {
            report.warnings << QStringLiteral("%1: a tabela não existe").arg(columnText(c));
            continue;
        }
        // A column already present, in any letter case, needs nothing; its definition is not
        // compared.
        if (t->columns.contains(lower(c.name)))
            continue;
        TableChange &change = changeOf(c.table);
        change.clauses << QStringLiteral("ADD COLUMN %1 %2").arg(identifier(c.name), c.definition);
        change.what << columnText(c);
    }
    for (const RequiredIndex &i : requirements.indexes) {
        const TableState *t = tableOf(i.table);
        if (!t) {
            report.warnings << QStringLiteral("%1: a tabela não existe").arg(indexText(i));
            continue;
        }
        const QStringList wanted = lowered(i.columns);
        const auto named = t->indexes.find(lower(i.name));
        // An index of that name is accepted silently when its columns equal the wanted ones and
        // warned about otherwise. Either way nothing is added, because the name is taken.
        if (named != t->indexes.end()) {
            if (named->second != wanted)
                report.warnings << QStringLiteral(
                                       "%1: já há um índice com esse nome em (%2); nada foi mudado")
                                       .arg(indexText(i), named->second.join(QStringLiteral(", ")));
            continue;
        }
        QString other;
        // Any index whose leading columns are the wanted ones meets the need, so an index on
        // (idempresa, data, hora) covers a requirement of (idempresa, data). With several matches,
        // the note names the last one in the map's alphabetical order.
        for (const auto &[name, columns] : t->indexes)
            if (columns.mid(0, wanted.size()) == wanted)
                other = name;
        if (!other.isEmpty()) {
            report.notes << QStringLiteral("%1: já existe com o nome %2").arg(indexText(i), other);
            continue;
        }
        QStringList columns;
        for (const QString &c : i.columns)
            columns << identifier(c);
        TableChange &change = changeOf(i.table);
        change.clauses << QStringLiteral("ADD INDEX %1 (%2)").arg(identifier(i.name), columns.join(u','));
        change.what << indexText(i);
    }
    // With nothing missing, no session setting is touched, so a second run only reads
    // information_schema.
    if (changes.empty())
        return report;

    // Lives until the function returns, so every ALTER runs with the short wait and the relaxed
    // sql_mode.
    const SessionForChanges session(connection, options.lockWaitSeconds);
    for (const TableChange &change : changes) {
        if (options.progress)
            options.progress(change.table);
        try {
            // One statement per table carries all its clauses.
            connection.execute(QStringLiteral("ALTER TABLE %1 ").arg(identifier(change.table)) +
                               change.clauses.join(QStringLiteral(", ")));
            report.added << change.what;
        } catch (const DbError &e) {
            for (const QString &what : change.what)
                report.warnings << QStringLiteral("%1: %2").arg(what, reason(e));
        }
    }
    return report;
}

} // namespace drav::db
