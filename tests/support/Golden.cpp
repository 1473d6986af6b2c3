/*
 * Returns the stored golden text that a test compares its output with. When DRAV_UPDATE_GOLDEN is
 * 1, it instead overwrites the file with the test's output and fails the test, so an update can
 * never pass in the same run.
 */
#include "Golden.h"

#include <QFile>

#include <gtest/gtest.h>

namespace drav::test {

QString goldenFile(const QString &path, const QString &actual) {
    if (qEnvironmentVariableIntValue("DRAV_UPDATE_GOLDEN") == 1) {
        QFile out(path);
        // Counts as written only if the file opened and the whole UTF-8 text went out; a short
        // write reports "could not rewrite".
        const bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                             out.write(actual.toUtf8()) == actual.toUtf8().size();
        ADD_FAILURE() << (written ? "rewritten: " : "could not rewrite: ") << path.toStdString()
                      << "; review the change and run again without DRAV_UPDATE_GOLDEN";
        // Both this marker and the missing-file marker differ from any real output, so the test's
        // comparison fails as well.
        return QStringLiteral("<rewritten %1>").arg(path);
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing golden file %1>").arg(path);
    return QString::fromUtf8(in.readAll());
}

} // namespace drav::test
