/*
 * Shows, prints and saves a laid-out Document through Qt's print preview. createPreviewDialog
 * prepares the printer, builds the dialog and wires its paint request to render(), which draws the
 * same shared document each time the preview asks; preview() runs that dialog modally through the
 * dialog service. print() and the PDF saves skip the dialog, and each path that takes a Report
 * generates its document once first.
 */
#include "platform/report/Preview.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/report/Render.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

namespace drav::report {

namespace {

void preparePrinter(const Document &doc, QPrinter &printer) {
    printer.setFullPage(true);  // the layout keeps its own margins
    setupPageLayout(doc, printer);
    printer.setDocName(doc.caption);
}

// Maximized, and at the screen's available size where no window manager
// maximizes it: the dialog's own size hint is a thin strip.
void coverScreen(QPrintPreviewDialog &dialog, QWidget *parent) {
    // A null screen leaves the geometry alone; the maximize request is still set.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        dialog.setGeometry(screen->availableGeometry());
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
}

void fitToWidth(QPrintPreviewDialog &dialog) {
    // The action found by its object name is triggered as if clicked; setting the zoom mode on the
    // widget as well covers a dialog where that action is not found.
    if (auto *fit = dialog.findChild<QAction *>(QStringLiteral("fitWidthAction")))
        fit->trigger();
    if (auto *widget = dialog.findChild<QPrintPreviewWidget *>())
        widget->setZoomMode(QPrintPreviewWidget::FitToWidth);
}

void addSavePdf(QPrintPreviewDialog &dialog, std::shared_ptr<const Document> doc) {
    // Parented to the dialog, so it is deleted with it; the lambda's shared_ptr keeps the document
    // alive as long as the connection lasts.
    auto *action = new QAction(QStringLiteral("Salvar como PDF"), &dialog);
    action->setObjectName(QString::fromLatin1(kSavePdfAction));
    action->setToolTip(QStringLiteral("Salvar o relatório em um arquivo PDF"));
    QObject::connect(action, &QAction::triggered, &dialog, [doc] { savePdfAs(*doc); });
    if (auto *bar = dialog.findChild<QToolBar *>()) {
        bar->addSeparator();
        bar->addAction(action);
    } else {
        // Without a toolbar the action is attached to the dialog itself.
        dialog.addAction(action);
    }
}

} // namespace

// The caller owns the returned dialog, and the printer must outlive it since the dialog draws on
// it; the printer is prepared before the dialog is built on it.
QPrintPreviewDialog *createPreviewDialog(std::shared_ptr<const Document> doc, QPrinter &printer,
                                         QWidget *parent) {
    preparePrinter(*doc, printer);
    auto *dialog = new QPrintPreviewDialog(&printer, parent);
    dialog->setWindowTitle(doc->caption.isEmpty() ? QStringLiteral("Visualização de Impressão")
                                                  : doc->caption);
    coverScreen(*dialog, parent);
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [doc](QPrinter *target) { render(*doc, *target); });
    addSavePdf(*dialog, doc);
    fitToWidth(*dialog);
    return dialog;
}

void preview(Report &report, QWidget *parent) {
    preview(std::make_shared<const Document>(report.generate()), parent);
}

void preview(std::shared_ptr<const Document> document, QWidget *parent) {
    // The printer is declared before the dialog, so the unique_ptr deletes the dialog first when
    // the function returns.
    QPrinter printer(QPrinter::HighResolution);
    std::unique_ptr<QPrintPreviewDialog> dialog(createPreviewDialog(std::move(document), printer, parent));
    dlg::service().execModal(dialog.get());
}

bool print(Report &report, QPrinter &printer) {
    return print(report.generate(), printer);
}

bool print(const Document &doc, QPrinter &printer) {
    preparePrinter(doc, printer);
    // Returns whatever render() reports.
    return render(doc, printer);
}

namespace {

// The file name through the dialog seam, ".pdf" added when missing; empty
// when cancelled.
QString askPdfPath() {
    QString path = dlg::service().fileName(
        {QStringLiteral("Salvar como PDF"), QDir::homePath(), QStringLiteral("Arquivos PDF (*.pdf)"), true});
    // The suffix check ignores case, so "Report.PDF" is kept as typed.
    if (!path.isEmpty() && !path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    return path;
}

bool savePdf(const Document &doc, const QString &path) {
    QString error;
    if (writePdf(doc, path, &error))
        return true;
    // A failed write shows writePdf's error text as a warning and returns false.
    dlg::message(QStringLiteral("Aviso"), error, dlg::Icon::Warning);
    return false;
}

} // namespace

// The name is asked first: a cancelled save lays nothing out.
bool savePdfAs(Report &report) {
    const QString path = askPdfPath();
    return !path.isEmpty() && savePdf(report.generate(), path);
}

// Same as above, for a document already laid out.
bool savePdfAs(const Document &doc) {
    const QString path = askPdfPath();
    return !path.isEmpty() && savePdf(doc, path);
}

} // namespace drav::report
