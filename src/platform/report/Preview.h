#pragma once
// The modal report preview (Qt's print preview), with printing and saving as
// PDF; and printing without a preview.
//
// The report is laid out once, before any window opens: an error of the
// layout (a hook's database error) leaves preview() as an exception and no
// half-made preview is shown. The preview, the printer and "Salvar como PDF"
// all paint the same laid-out pages. The preview opens over the screen's
// available area with the page fitted to the width.

#include "platform/report/Report.h"

#include <memory>

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace drav::report {

// Object names of what the preview adds, for tests.
inline constexpr auto kSavePdfAction = "actSalvarPdf";

// Lays the report out once and shows it modally through the dialog seam.
void preview(Report &report, QWidget *parent = nullptr);
// Shows pages already laid out.
void preview(std::shared_ptr<const Document> document, QWidget *parent = nullptr);

// Prints on `printer` as it is set up (paper and orientation are set from
// the document); false when the printer could not be opened.
bool print(Report &report, QPrinter &printer);
bool print(const Document &document, QPrinter &printer);

// Asks a file name through the dialog seam and saves the pages as PDF;
// failures are shown in an "Aviso" box. False when cancelled or failed.
bool savePdfAs(Report &report);
bool savePdfAs(const Document &document);

// The dialog preview() shows; for tests and for callers with their own loop.
QPrintPreviewDialog *createPreviewDialog(std::shared_ptr<const Document> document, QPrinter &printer,
                                         QWidget *parent = nullptr);

} // namespace drav::report
