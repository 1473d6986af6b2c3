/*
 * Keeps the single installed PrinterService in a function-local static, which starts as a service
 * that throws, and runs print jobs on whichever service is current.
 */
#include "platform/dialogs/Printers.h"

#include <QPagedPaintDevice>

#include <stdexcept>

namespace drav::prn {

namespace {

// Until the program or a test installs a service, printing is a bug.
class NoPrinterService final : public PrinterService {
public:
    std::unique_ptr<QPagedPaintDevice> defaultPrinter(const QString &jobName) override {
        throw std::logic_error("no printer service installed: " + jobName.toStdString());
    }
};

std::unique_ptr<PrinterService> &current() {
    static std::unique_ptr<PrinterService> s = std::make_unique<NoPrinterService>();
    return s;
}

} // namespace

PrinterService &service() {
    return *current();
}

std::unique_ptr<PrinterService> install(std::unique_ptr<PrinterService> s) {
    // The swap hands the caller the previous service, which it can keep and install again later.
    std::swap(current(), s);
    return s;
}

PrintResult printOnDefault(const QString &jobName, const std::function<bool(QPagedPaintDevice &)> &paint) {
    // The device lives until this function returns, so the job is sent after paint finishes and
    // before the result reaches the caller.
    const std::unique_ptr<QPagedPaintDevice> device = service().defaultPrinter(jobName);
    if (!device)
        return PrintResult::NoDefaultPrinter;
    return paint(*device) ? PrintResult::Printed : PrintResult::Failed;
}

} // namespace drav::prn
