// Printing without a dialog on the default printer, through the printer
// seam: a chart on one landscape page, a report's pages on its paper, and
// the two ways it fails that a screen must tell the user.

#include "platform/report/DefaultPrinter.h"

#include "platform/report/Report.h"

#include "TestPrinters.h"

#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace drav::report {
namespace {

using test::printers;

BarChart grafico() {
    BarChart c;
    c.title = QStringLiteral("Comparativo de Produtividade por Gleba - Safra 2023/2024");
    c.addSeries(QStringLiteral("Safra 2023"), Qt::red);
    c.addSeries(QStringLiteral("Safra 2024"), QColor(0, 128, 0));
    c.addCategory(QStringLiteral("GLEBA 1"), {200, 150});
    return c;
}

// The text pdftotext reads from a PDF, when the tool is there.
QString textoDoPdf(const QString &pdf) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return {};
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(DefaultPrinter, AChartPrintsOnOnePageOfTheDefaultPrinter) {
    ASSERT_EQ(printChartOnDefault(grafico()), prn::PrintResult::Printed);
    ASSERT_EQ(printers().jobs().size(), 1u);
    const test::TestPrinters::Job &job = printers().jobs().front();
    EXPECT_EQ(job.name, grafico().title);
    EXPECT_EQ(test::pdfPageCount(job.pdf), 1);
    const QString texto = textoDoPdf(job.pdf);
    if (!texto.isEmpty()) {
        EXPECT_TRUE(texto.contains(QStringLiteral("GLEBA 1")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Safra 2024")));
    }
}

TEST(DefaultPrinter, AReportPrintsEachOfItsPages) {
    Report r;
    r.caption = QStringLiteral("Relação de Turmas");
    MemoryRowSource linhas({QStringLiteral("nome")});
    for (int i = 0; i < 120; ++i)
        linhas.append({QStringLiteral("TURMA %1").arg(i)});
    r.setSource(linhas);
    r.detail.setHeight(5);
    r.detail.field({0, 0, 80, 5}, QStringLiteral("nome"));
    const Document doc = r.generate();
    ASSERT_GT(doc.pages.size(), 1u);
    ASSERT_EQ(printOnDefault(doc), prn::PrintResult::Printed);
    ASSERT_EQ(printers().jobs().size(), 1u);
    EXPECT_EQ(printers().jobs().front().name, QStringLiteral("Relação de Turmas"));
    EXPECT_EQ(test::pdfPageCount(printers().jobs().front().pdf), int(doc.pages.size()));
}

TEST(DefaultPrinter, NoDefaultPrinterIsToldAndNothingIsSent) {
    printers().removeDefaultPrinter();
    bool pintou = false;
    EXPECT_EQ(
        prn::printOnDefault(QStringLiteral("Gráfico"), [&](QPagedPaintDevice &) { return pintou = true; }),
        prn::PrintResult::NoDefaultPrinter);
    EXPECT_FALSE(pintou);
    EXPECT_EQ(printChartOnDefault(grafico()), prn::PrintResult::NoDefaultPrinter);
    EXPECT_TRUE(printers().jobs().empty());
}

// A printer that cannot be opened (its job cannot be written).
class ImpressoraQuebrada final : public prn::PrinterService {
public:
    std::unique_ptr<QPagedPaintDevice> defaultPrinter(const QString &) override {
        return std::make_unique<QPdfWriter>(QStringLiteral("/nao/existe/trabalho.pdf"));
    }
};

TEST(DefaultPrinter, APrinterThatCannotBeOpenedIsAFailure) {
    auto anterior = prn::install(std::make_unique<ImpressoraQuebrada>());
    const prn::PrintResult r = printChartOnDefault(grafico());
    prn::install(std::move(anterior));
    EXPECT_EQ(r, prn::PrintResult::Failed);
}

} // namespace
} // namespace drav::report
