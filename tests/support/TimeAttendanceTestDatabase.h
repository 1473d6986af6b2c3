#pragma once
// A time-attendance database on the private test server for one test: a
// fresh database with a unique name holding the tables this program relies
// on (emp<code>, dravoltaport or dravolta); dropped when destroyed. Point the
// code under test at params() instead of the fixed production name.

#include "data/sql/SqlScripts.h"

#include "TestDatabase.h"

namespace drav::test {

class TimeAttendanceTestDatabase : public TestDatabase {
public:
    explicit TimeAttendanceTestDatabase(data::TimeAttendanceDatabase which) {
        connection().executeScript(data::timeAttendanceScript(which));
    }
};

} // namespace drav::test
