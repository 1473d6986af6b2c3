#pragma once
// The production printer service: the system's default printer (QPrinterInfo).

#include "platform/dialogs/Printers.h"

namespace drav::prn {

class QtPrinterService final : public PrinterService {
public:
    std::unique_ptr<QPagedPaintDevice> defaultPrinter(const QString &jobName) override;
};

} // namespace drav::prn
