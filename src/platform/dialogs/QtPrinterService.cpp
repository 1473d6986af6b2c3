/*
 * Hands out the system's default printer as a paint device for one named print job.
 */
#include "platform/dialogs/QtPrinterService.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace drav::prn {

std::unique_ptr<QPagedPaintDevice> QtPrinterService::defaultPrinter(const QString &jobName) {
    const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
    // When no default printer is configured, the caller gets null and must tell the user.
    if (padrao.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(padrao, QPrinter::HighResolution);
    printer->setFullPage(true);
    printer->setDocName(jobName);
    return printer;
}

} // namespace drav::prn
