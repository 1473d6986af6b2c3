#pragma once
// The seam every print without a dialog goes through: the machine's default
// printer, as the charts print. Production installs the Qt implementation
// (drav_ui); tests install one that writes each job to a PDF file.
//
// This header needs no QtWidgets: a print job is a QPagedPaintDevice.
//
//     switch (drav::prn::printOnDefault("Gráfico", [&](QPagedPaintDevice &d) { return printChart(c, d); })) {
//     case drav::prn::PrintResult::NoDefaultPrinter: aviso("Não foi possível imprimir o gráfico."); ...

#include <QString>

#include <functional>
#include <memory>

class QPagedPaintDevice;

namespace drav::prn {

class PrinterService {
public:
    virtual ~PrinterService() = default;
    // A job on the default printer named `jobName`, its page taking the
    // whole paper (the painter keeps its own margins); nullptr when the
    // machine has no default printer. The job is sent when the device goes.
    virtual std::unique_ptr<QPagedPaintDevice> defaultPrinter(const QString &jobName) = 0;
};

// The installed service (never null once the program or a test set it up).
PrinterService &service();
// Installs a service; returns the previous one.
std::unique_ptr<PrinterService> install(std::unique_ptr<PrinterService> s);

enum class PrintResult {
    Printed,
    NoDefaultPrinter, // nothing was sent
    Failed,           // the printer could not be opened or painted on
};

// Runs `paint` on a job of the default printer; `paint` returns false when
// the device failed (QPainter::begin or end).
PrintResult printOnDefault(const QString &jobName, const std::function<bool(QPagedPaintDevice &)> &paint);

} // namespace drav::prn
