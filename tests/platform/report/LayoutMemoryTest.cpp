#include "platform/report/LayoutMemory.h"

#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace drav::report;

// The program and the batch command line call it at start-up; a second call
// (a library user that calls it again) must neither start a second worker
// over the first nor end the process.
TEST(LayoutMemory, TheHeapWarmsUpOnceHoweverOftenItIsAskedFor) {
    keepLayoutMemory();
    keepLayoutMemory();
    const QDeadlineTimer deadline(5000);
    while (!layoutMemoryWarm() && !deadline.hasExpired())
        QThread::msleep(1);
    EXPECT_TRUE(layoutMemoryWarm());
    keepLayoutMemory();
    EXPECT_TRUE(layoutMemoryWarm());
}
