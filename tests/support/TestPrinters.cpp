/*
 * Implements the test printer service. Each request for the default printer appends a Job and
 * returns a 300 dpi QPdfWriter on a numbered file in a temporary folder that lives as long as the
 * service. After removeDefaultPrinter it returns null instead. pdfPageCount counts page objects in
 * such a file.
 */
#include "TestPrinters.h"

#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>

namespace drav::test {

void TestPrinters::reset() {
    jobs_.clear();
    noDefault_ = false;
}

std::unique_ptr<QPagedPaintDevice> TestPrinters::defaultPrinter(const QString &jobName) {
    if (noDefault_)
        return nullptr;
    // Numbered jobs_.size()+1, so after reset() numbering restarts at 1 and a new job overwrites
    // an earlier run's file.
    const QString pdf = folder_.filePath(QStringLiteral("trabalho-%1.pdf").arg(jobs_.size() + 1));
    jobs_.push_back({jobName, pdf});
    auto writer = std::make_unique<QPdfWriter>(pdf);
    writer->setResolution(300);
    writer->setTitle(jobName);
    return writer;
}

TestPrinters &printers() {
    static TestPrinters *instance = [] {
        auto owned = std::make_unique<TestPrinters>();
        TestPrinters *raw = owned.get();
        prn::install(std::move(owned));
        return raw;
    }();
    return *instance;
}

int pdfPageCount(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray pdf = file.readAll();
    // Anything without the PDF header counts as zero pages, as does an unreadable file.
    if (!pdf.startsWith("%PDF"))
        return 0;
    // Excludes "/Pages" tree nodes and longer names, so only leaf page objects are counted.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    int n = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next())
        ++n;
    return n;
}

} // namespace drav::test
