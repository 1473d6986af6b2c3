#pragma once
// Reports and charts on the default printer, without a dialog, through the
// printer seam (platform/dialogs/Printers.h). The caller tells the user when
// there is no default printer or the print failed.

#include "platform/dialogs/Printers.h"
#include "platform/report/BarChart.h"
#include "platform/report/PageModel.h"

namespace drav::report {

// The chart on one landscape A4 page; the job is named after its title.
prn::PrintResult printChartOnDefault(const BarChart &chart);
// The pages as laid out, on the document's paper and orientation.
prn::PrintResult printOnDefault(const Document &document);

} // namespace drav::report
