/*
 * Hands reports and bar charts to prn::printOnDefault as print callbacks, naming each job after
 * the caption or the chart title.
 */
#include "platform/report/DefaultPrinter.h"

#include "platform/report/Render.h"

#include <QPagedPaintDevice>

namespace drav::report {

prn::PrintResult printChartOnDefault(const BarChart &chart) {
    return prn::printOnDefault(chart.title,
                               [&chart](QPagedPaintDevice &device) { return printChart(chart, device); });
}

prn::PrintResult printOnDefault(const Document &document) {
    return prn::printOnDefault(document.caption, [&document](QPagedPaintDevice &device) {
        // The layout is set on the device before render draws any page.
        setupPageLayout(document, device);
        return render(document, device);
    });
}

} // namespace drav::report
