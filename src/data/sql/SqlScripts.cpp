/*
 * Reads the SQL scripts compiled into the Qt resources. Each public function picks a file name,
 * and sqlScript opens it under :/sql/, throwing runtime_error when the file is absent. Resource
 * registration runs once per process, before the first read.
 */
#include "data/sql/SqlScripts.h"

#include <QFile>

#include <mutex>
#include <stdexcept>

// The resources live in a static library: registering them explicitly keeps
// the linker from dropping them.
static void registerSqlResources() {
    // call_once registers the resources a single time, even when several threads read scripts at
    // once.
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(sql); });
}

namespace drav::data {

QString sqlScript(const QString &fileName) {
    registerSqlResources();
    QFile file(QStringLiteral(":/sql/") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("SQL script not found: " + fileName.toStdString());
    return QString::fromUtf8(file.readAll());
}

QString schemaScript() { return sqlScript(QStringLiteral("schema.sql")); }

// The range is checked before the name is built: part 3 reads cidades3.sql, while 0 or 10 throw
// out_of_range.
QString cityScript(int part) {
    if (part < 1 || part > kCityScriptCount)
        throw std::out_of_range("city script part out of range: " + std::to_string(part));
    return sqlScript(QStringLiteral("cidades%1.sql").arg(part));
}

QString timeAttendanceScript(TimeAttendanceDatabase which) {
    switch (which) {
    case TimeAttendanceDatabase::Company:
        return sqlScript(QStringLiteral("ponto-emp.sql"));
    case TimeAttendanceDatabase::Collector:
        return sqlScript(QStringLiteral("ponto-dravoltaport.sql"));
    case TimeAttendanceDatabase::Import:
        return sqlScript(QStringLiteral("ponto-dravolta.sql"));
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    throw std::out_of_range("unknown time-attendance database");
}

} // namespace drav::data
