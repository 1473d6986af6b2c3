/*
 * Tests the preview dialog, PDF saving and printing of a Report, and the bar chart widget.
 * dialogs() answers in place of a user: answerModal runs a callback on the modal dialog whose
 * return value closes it, and answerFile queues the file name a save dialog will return. The
 * recorded dialogs and messages are checked afterwards.
 */
#include "Fixture.h"

#include "ScriptedDialogs.h"
#include "platform/report/BarChartWidget.h"
#include "platform/report/Preview.h"

#include <QAction>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

namespace drav::report::test {
namespace {

using drav::test::dialogs;

// The callback records the dialog's title, size, state, zoom and page count before accepting. 130
// rows at 50 per team give three pages, as in the golden listing. The size check keeps the preview
// filling the available screen.
TEST(ReportPreview, OpensModallyOverTheScreenFittedToTheWidthWithEveryPage) {
    auto rows = numberedRows(130, 50);
    Report r;
    buildListing(r, *rows);
    int pages = -1;
    QPrintPreviewWidget::ZoomMode zoom = QPrintPreviewWidget::CustomZoom;
    QString title;
    QSize size;
    bool maximized = false;
    dialogs().answerModal([&](QDialog *d) {
        title = d->windowTitle();
        size = d->size();
        maximized = d->windowState().testFlag(Qt::WindowMaximized);
        auto *view = d->findChild<QPrintPreviewWidget *>();
        if (!view)
            return int(QDialog::Rejected);
        view->updatePreview();
        pages = view->pageCount();
        zoom = view->zoomMode();
        return int(QDialog::Accepted);
    });
    preview(r);

    EXPECT_EQ(dialogs().last().objectName, "QPrintPreviewDialog");
    EXPECT_EQ(title, "Relação de Produção");
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(zoom, QPrintPreviewWidget::FitToWidth);
    EXPECT_TRUE(maximized);
    EXPECT_EQ(size, QGuiApplication::primaryScreen()->availableGeometry().size()) << "not a thin strip";
}

// Two repaints and a PDF save from the toolbar action must all reuse one layout, so beforeGenerate
// runs only once.
TEST(ReportPreview, LaysTheReportOutOnceForPaintingPrintingAndSaving) {
    QTemporaryDir dir;
    auto rows = numberedRows(130, 50);
    Report r;
    buildListing(r, *rows);
    int layouts = 0;
    r.beforeGenerate = [&] { ++layouts; };
    dialogs().answerModal([&](QDialog *d) {
        auto *view = d->findChild<QPrintPreviewWidget *>();
        view->updatePreview();
        view->updatePreview();
        // The file answer is queued before the action is triggered, because the save asks for a
        // name when triggered.
        dialogs().answerFile(dir.filePath(QStringLiteral("copia.pdf")));
        d->findChild<QAction *>(QString::fromLatin1(kSavePdfAction))->trigger();
        return int(QDialog::Rejected);
    });
    preview(r);

    EXPECT_EQ(layouts, 1);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("copia.pdf"))));
}

// The hook throws at row 120, in the middle of layout. preview must let the exception through
// before any dialog is shown.
TEST(ReportPreview, ALayoutErrorLeavesBeforeAnyWindowOpens) {
    auto rows = numberedRows(130, 50);
    Report r;
    buildListing(r, *rows);
    r.detail.beforePrint = [](BandEvent &ev) {
        if (ev.rowNumber == 120)
            throw std::runtime_error("Lost connection to server during query");
    };
    EXPECT_THROW(preview(r), std::runtime_error);
    EXPECT_TRUE(dialogs().shown().empty()) << "no preview, half made or not";
}

// The chosen name has no extension, and saving must add ".pdf". The save action must also be
// reachable on one of the dialog's toolbars, and a successful save shows no message.
TEST(ReportPreview, SavesAsPdfFromTheToolbar) {
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("relatorio"));  // no extension typed
    auto rows = productionRows();
    Report r;
    buildListing(r, *rows);
    bool onToolbar = false;
    dialogs().answerModal([&](QDialog *d) {
        auto *action = d->findChild<QAction *>(QString::fromLatin1(kSavePdfAction));
        if (!action)
            return int(QDialog::Rejected);
        for (QToolBar *bar : d->findChildren<QToolBar *>())
            onToolbar = onToolbar || bar->actions().contains(action);
        dialogs().answerFile(chosen);
        action->trigger();
        return int(QDialog::Rejected);
    });
    preview(r);

    EXPECT_TRUE(onToolbar);
    EXPECT_TRUE(QFile::exists(chosen + ".pdf"));
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

// The folder "falta" does not exist in the temporary directory, so writing fails. savePdfAs
// returns false and shows one message, which the script answers with Ok.
TEST(ReportPreview, SaveFailureIsShownNotSwallowed) {
    QTemporaryDir dir;
    auto rows = productionRows();
    Report r;
    buildListing(r, *rows);
    dialogs().answerFile(dir.filePath(QStringLiteral("falta/pasta.pdf"))).answer(dlg::Ok);
    EXPECT_FALSE(savePdfAs(r));
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(dialogs().messages()[0].startsWith(QStringLiteral("Não foi possível gravar o arquivo")));
}

// An empty file name means the user cancelled: savePdfAs returns false, shows no message and never
// lays the report out.
TEST(ReportPreview, CancelledSaveDoesNothing) {
    auto rows = productionRows();
    Report r;
    buildListing(r, *rows);
    int layouts = 0;
    r.beforeGenerate = [&] { ++layouts; };
    dialogs().answerFile(QString());
    EXPECT_FALSE(savePdfAs(r));
    EXPECT_TRUE(dialogs().messages().isEmpty());
    EXPECT_EQ(layouts, 0) << "nothing laid out for a cancelled save";
}

// print must turn the printer to the report's landscape orientation. An output file over 1000
// bytes shows that pages were drawn into it.
TEST(ReportPreview, PrintsOnAPrinterInTheReportsOrientation) {
    QTemporaryDir dir;
    auto rows = productionRows();
    Report r;
    buildListing(r, *rows);
    r.setLandscape();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("impresso.pdf")));
    ASSERT_TRUE(print(r, printer));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_GT(QFileInfo(printer.outputFileName()).size(), 1000);
}

// Counts the pixels in the two colours the test expects for the two series. More than 500 of each
// means both bars were drawn at this size.
TEST(BarChartWidget, ShowsTheChart) {
    BarChartWidget widget;
    BarChart chart;
    chart.title = QStringLiteral("Comparativo de Produtividade por Colaborador - Safra 2023/2024");
    chart.addSeries(QStringLiteral("Safra 2023"), BarChart::fromBgr(4227327));
    chart.addSeries(QStringLiteral("Safra 2024"), BarChart::fromBgr(8404992));
    chart.addCategory(QStringLiteral("ANA"), {200, 150});
    widget.setChart(chart);
    widget.resize(640, 400);
    const QImage shot = widget.grab().toImage();
    int orange = 0, blue = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c(shot.pixel(x, y));
            orange += c == QColor(255, 128, 64);
            blue += c == QColor(0, 64, 128);
        }
    EXPECT_GT(orange, 500);
    EXPECT_GT(blue, 500);
}

} // namespace
} // namespace drav::report::test
