#pragma once
// Golden text files: a test compares what it produced with the stored file.
// Rewriting them is a separate, explicit step: with DRAV_UPDATE_GOLDEN=1 the
// file is written and the check fails, so that the new file is looked at and
// only the next run, without the switch, can pass.

#include <QString>

namespace drav::test {

// The stored text at `path` (a marker that matches nothing when it is
// missing); in update mode writes `actual` there and fails the test.
QString goldenFile(const QString &path, const QString &actual);

} // namespace drav::test
