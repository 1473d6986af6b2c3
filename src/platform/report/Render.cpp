/*
 * Turns a laid-out Document into drawing calls. paintPage visits each band's items with
 * ItemPainter, which scales millimetre geometry by a pixels-per-millimetre factor. render,
 * writePdf and renderPage feed paintPage from a paged device, a PDF file or an image. A paged
 * device needs setupPageLayout before render so that its page matches the document's paper;
 * writePdf does both steps itself. wrappedHeight measures text on a fixed image of 10 dots to the
 * millimetre rather than on any screen.
 */
#include "platform/report/Render.h"

#include "platform/report/BarChart.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace drav::report {

QFont toQFont(const Font &font) {
    QFont f(font.family);
    f.setPointSizeF(font.points);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

double wrappedHeight(const QString &text, const Font &font, double widthMm) {
    // Measured on a device of 10 dots to the millimetre, as the printer would.
    constexpr double kDotsPerMm = 10;
    // Built once, on the first call: 10 dots/mm is 10000 dots per metre on both axes.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(int(kDotsPerMm * 1000));
        image.setDotsPerMeterY(int(kDotsPerMm * 1000));
        return image;
    }();
    const QFontMetricsF metrics(toQFont(font), &device);
    // The 1e7-dot height leaves the box in effect unbounded, so only the wrapped lines set the
    // height. For example, width 50 mm gives 500 dots, and a bounding height of 120 dots returns
    // 12 mm.
    const QRectF area(0, 0, widthMm * kDotsPerMm, 1e7);
    return metrics.boundingRect(area, Qt::TextWordWrap, text).height() / kDotsPerMm;
}

namespace {

Qt::Alignment toQt(Align a) {
    switch (a) {
    case Align::Left:
        return Qt::AlignLeft;
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    }
    // Reached only for a value outside the three enumerators.
    return Qt::AlignLeft;
}

struct ItemPainter {
    QPainter &p;
    double k;  // px per mm

    // Scales each edge by k. At 600 dpi k is about 23.62, so a box 10 mm wide becomes about 236
    // px.
    QRectF px(const QRectF &r) const { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); }
    // At least one device pixel wide, so hairlines stay visible. For example, 0.2 mm at 96 dpi (k
    // ≈ 3.78) gives 0.76, which is raised to 1.
    QPen pen(const QColor &c, double mm) const { return QPen(c, std::max(1.0, mm * k)); }

    void operator()(const TextItem &t) const {
        p.setFont(toQFont(t.font()));
        p.setPen(t.color());
        // Text is centred vertically in its box; unwrapped text stays on one line.
        const int flags =
            int(toQt(t.align())) | Qt::AlignVCenter | (t.wrap() ? Qt::TextWordWrap : Qt::TextSingleLine);
        p.drawText(px(t.box), flags, t.text);
    }
    void operator()(const LineItem &l) const {
        QPen line = pen(l.color, l.width);
        if (l.dashed)
            line.setStyle(Qt::DashLine);
        p.setPen(line);
        // QPointF times k scales both coordinates of each end.
        p.drawLine(l.from * k, l.to * k);
    }
    void operator()(const RectItem &r) const {
        p.setPen(pen(r.color, r.width));
        // Frames draw only their outline.
        p.setBrush(Qt::NoBrush);
        p.drawRect(px(r.box));
    }
    void operator()(const ChartItem &c) const {
        // A chart item without a chart draws nothing.
        if (c.chart)
            c.chart->paint(p, px(c.box));
    }
};

} // namespace

void paintPage(QPainter &painter, const Page &page, double pxPerMm) {
    // save/restore keeps the hints, fonts, pens and brushes set here from reaching the caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const ItemPainter draw{painter, pxPerMm};
    for (const PlacedBand &band : page.bands) {
        // The band's fill is painted before its items so that they draw over it.
        if (band.fill)
            painter.fillRect(draw.px(band.box), *band.fill);
        for (const Item &item : band.items)
            std::visit(draw, item);
    }
    painter.restore();
}

void setupPageLayout(const Document &doc, QPagedPaintDevice &device) {
    // Paper is normalised to portrait sizes (short side as width) and the orientation is passed
    // apart. For example, 297×210 landscape becomes 210×297 plus Landscape.
    const QPageSize size(QSizeF(std::min(doc.pageSize.width(), doc.pageSize.height()),
                                std::max(doc.pageSize.width(), doc.pageSize.height())),
                         QPageSize::Millimeter);
    const auto orientation =
        doc.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    device.setPageLayout(QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

bool render(const Document &doc, QPagedPaintDevice &device) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Logical dpi over 25.4 gives pixels per mm; the PDF writer's 600 dpi gives about 23.62.
    const double pxPerMm = device.logicalDpiX() / 25.4;
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        // A page break comes only between pages, since begin() already opened the first one.
        if (i > 0)
            device.newPage();
        paintPage(painter, doc.pages[i], pxPerMm);
    }
    return painter.end();
}

bool writePdf(const Document &doc, const QString &path, QString *error) {
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, why);
        return false;
    };
    // QSaveFile writes elsewhere and replaces `path` only on commit(). Every early return skips
    // commit, so an existing file stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("DravTolvera"));
        writer.setTitle(doc.caption);
        setupPageLayout(doc, writer);
        if (!render(doc, writer))
            return fail(QStringLiteral("erro ao desenhar as páginas"));
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

QImage renderPage(const Document &doc, int pageIndex, double dpi) {
    const double pxPerMm = dpi / 25.4;
    // Pixel size follows the page size. A4 portrait at 96 dpi gives 794×1123.
    QImage image(qRound(doc.pageSize.width() * pxPerMm), qRound(doc.pageSize.height() * pxPerMm),
                 QImage::Format_RGB32);
    // Dots per metre equal dpi / 0.0254; 96 dpi gives 3780.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    // An index out of range gives a blank white page of the document's size.
    if (pageIndex >= 0 && pageIndex < doc.pageCount()) {
        QPainter painter(&image);
        paintPage(painter, doc.pages[std::size_t(pageIndex)], pxPerMm);
    }
    return image;
}

} // namespace drav::report
