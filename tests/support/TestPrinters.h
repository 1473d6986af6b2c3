#pragma once
// The printer service of the tests: each job on "the default printer" is a
// PDF file of its own in a folder of the run; a test may take the default
// printer away to see how a screen reports it.

#include "platform/dialogs/Printers.h"

#include <QTemporaryDir>

#include <vector>

namespace drav::test {

class TestPrinters final : public prn::PrinterService {
public:
    struct Job {
        QString name;
        QString pdf; // written when the job's painter ends
    };

    // From now on the machine has no default printer (until reset()).
    void removeDefaultPrinter() { noDefault_ = true; }
    const std::vector<Job> &jobs() const { return jobs_; }
    void reset();

    std::unique_ptr<QPagedPaintDevice> defaultPrinter(const QString &jobName) override;

private:
    QTemporaryDir folder_;
    std::vector<Job> jobs_;
    bool noDefault_ = false;
};

// The instance the test mains install for the whole run; reset after every test.
TestPrinters &printers();

// The pages of a PDF file a job wrote (0 when it is no PDF).
int pdfPageCount(const QString &path);

} // namespace drav::test
