// The layout engine: walks the rows once, prints the bands in report order
// and breaks pages, collecting the result as a Document.

#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/report/TextMemo.h"

#include <cmath>
#include <map>

namespace drav::report {

namespace {

constexpr double kEpsilon = 1e-6;

bool isPageBand(BandKind k) { return k == BandKind::PageHeader || k == BandKind::PageFooter; }

bool resetsByDefault(BandKind k) {
    return k == BandKind::GroupHeader || k == BandKind::GroupFooter || k == BandKind::SubDetailFooter;
}

bool isLess(const QVariant &a, const QVariant &b) {
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}

// Sums whose source does not tell the scale run at millionths: exact for
// every money and quantity column of the farm, and room for 9 * 10^12.
constexpr int kDefaultScale = 6;
constexpr int kMaxScale = 9;

qint64 powerOfTen(int n) {
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// `v` in units of 10^-scale; nothing when it does not fit.
std::optional<qint64> unitsOf(const QVariant &v, int scale) {
    const qint64 unit = powerOfTen(scale);
    if (isIntegerType(v.typeId())) {
        qint64 out = 0;
        if (__builtin_mul_overflow(v.toLongLong(), unit, &out))
            return std::nullopt;
        return out;
    }
    const double scaled = std::round(v.toDouble() * double(unit));
    if (!std::isfinite(scaled) || std::abs(scaled) >= 9e18)
        return std::nullopt;
    return qint64(scaled);
}

} // namespace

class Engine {
public:
    explicit Engine(Report &report) : r_(report) {}
    Document run();

private:
    using RowNumber = int;

    std::vector<Band *> allBands();
    void resetRunningValues();
    void mainRows();
    void openFirstRow();
    void subDetailRows(SubDetail &s);
    void closeGroups(std::size_t level, const Row &last);
    void openGroups(std::size_t level, const Row &row, std::vector<QVariant> &keys);

    bool printBand(Band &band, const Row &row, RowNumber rowNumber = 0);
    std::optional<QColor> shade(const Band &band, RowNumber rowNumber) const;
    void takeShade(const Band &band);
    void evaluateRow(Band &band, const Row &row);
    void evaluateRunning(Band &band);
    QVariant fieldValue(Element &e, const Row &row);
    void feed(const Band &band, const Row &row);
    static void add(Element &e, const QVariant &v);
    QVariant aggregateValue(const Element &e) const;
    QString textOf(const Element &e) const;
    QString placedText(Element &e);
    double stretchedHeight(const Band &band, std::vector<double> &heights) const;
    void place(Band &band, const std::optional<QColor> &fill, double height,
               const std::vector<double> &heights);
    void resetAfterPrint(Band &band);
    double headersBelow(std::size_t level) const;
    const TextStyle *styleOf(Element &e);

    bool fits(double height) const;
    void startPage();
    void finishPage();
    void newPage();
    Page &page() { return doc_.pages.back(); }

    Report &r_;
    Document doc_;
    QDateTime now_;
    double y_ = 0;
    bool bodyOnPage_ = false;
    int detailCount_ = 0;
    QStringList fields_;
    std::shared_ptr<const QHash<QString, int>> index_;
    Row firstRow_;
    Row noRow_;
    Row lastRow_;                   // the row that printed last
    const Row *current_ = &noRow_;  // the row page headers and footers see
    std::map<const Band *, bool> shadeGrey_;
    std::map<const Band *, std::vector<Element *>> fedBy_;
    std::vector<TextMemo> textMemos_;
};

Document Report::generate() { return Engine(*this).run(); }

Document Engine::run() {
    resetRunningValues();
    if (r_.beforeGenerate)
        r_.beforeGenerate();
    now_ = r_.clock ? r_.clock() : QDateTime::currentDateTime();
    doc_.caption = r_.caption;
    doc_.orientation = r_.page.orientation;
    doc_.pageSize = r_.page.size();

    openFirstRow();
    startPage();
    if (!firstRow_.isEmpty())
        mainRows();
    for (SubDetail &s : r_.subDetails())
        if (!s.perDetailRow)
            subDetailRows(s);
    if (r_.summaryOnNewPage && bodyOnPage_)
        newPage();
    printBand(r_.summary, *current_);
    finishPage();
    return std::move(doc_);
}

std::vector<Band *> Engine::allBands() {
    std::vector<Band *> bands{&r_.title, &r_.pageHeader, &r_.columnHeader, &r_.detail, &r_.summary, &r_.pageFooter};
    for (Group &g : r_.groups()) {
        bands.push_back(&g.header);
        bands.push_back(&g.footer);
    }
    for (SubDetail &s : r_.subDetails()) {
        bands.push_back(&s.header);
        bands.push_back(&s.detail);
        bands.push_back(&s.footer);
    }
    return bands;
}

void Engine::resetRunningValues() {
    for (Band *band : allBands())
        for (Element &e : band->elements_) {
            if (e.kind_ == Element::Kind::Aggregate) {
                e.running_ = {};
                const Band *feeder = e.feeder_ ? e.feeder_ : &r_.detail;
                const int known = feeder == &r_.detail && r_.source() && !e.field_.isEmpty()
                                      ? r_.source()->scale(e.field_)
                                      : -1;
                e.scale_ = known >= 0 ? std::min(known, kMaxScale) : kDefaultScale;
                fedBy_[feeder].push_back(&e);
            }
            if (e.kind_ != Element::Kind::Label)
                e.value_ = QVariant();
            e.placedStyle_ = nullptr;
            e.textMemo_ = -1;
        }
}

// The first row is read before the first page, so that its header and title
// see it as every later page sees the row it starts with.
void Engine::openFirstRow() {
    RowSource *src = r_.source();
    if (!src || !src->first())
        return;
    fields_ = src->fields();
    index_ = Row::indexOf(fields_);
    firstRow_ = Row(*src, index_, fields_);
    current_ = &firstRow_;
}

void Engine::mainRows() {
    RowSource *src = r_.source();
    std::vector<QVariant> keys(r_.groups().size());
    RowNumber number = 0;
    Row row = firstRow_;
    do {
        if (number > 0)
            row.read(*src, index_, int(fields_.size()));
        ++number;
        std::size_t level = 0;
        if (number > 1) {
            level = keys.size();
            for (std::size_t i = 0; i < keys.size(); ++i)
                if (r_.groups()[i].key(row) != keys[i]) {
                    level = i;
                    break;
                }
            closeGroups(level, lastRow_);
        }
        current_ = &row;
        openGroups(level, row, keys);
        if (printBand(r_.detail, row, number))
            for (SubDetail &s : r_.subDetails())
                if (s.perDetailRow)
                    subDetailRows(s);
        // The row just printed becomes the last one; the older row's storage
        // takes the next.
        std::swap(row, lastRow_);
        current_ = &lastRow_;
    } while (src->next());
    closeGroups(0, lastRow_);
}

void Engine::closeGroups(std::size_t level, const Row &last) {
    for (std::size_t i = r_.groups().size(); i-- > level;)
        printBand(r_.groups()[i].footer, last);
}

void Engine::openGroups(std::size_t level, const Row &row, std::vector<QVariant> &keys) {
    for (std::size_t i = level; i < keys.size(); ++i) {
        Group &g = r_.groups()[i];
        keys[i] = g.key(row);
        if (g.newPage && bodyOnPage_)
            newPage();
        else if (g.keepWithDetail && g.header.height() > 0 && bodyOnPage_ && !fits(headersBelow(i)))
            newPage();
        printBand(g.header, row);
    }
}

// The height of the group headers from `level` inward and one detail row.
double Engine::headersBelow(std::size_t level) const {
    double height = std::max(0.0, r_.detail.height());
    for (std::size_t i = level; i < r_.groups().size(); ++i)
        height += std::max(0.0, r_.groups()[i].header.height());
    return height;
}

void Engine::subDetailRows(SubDetail &s) {
    if (!s.source || !s.source->first())
        return;
    const QStringList fields = s.source->fields();
    const auto index = Row::indexOf(fields);
    Row row(*s.source, index, fields);
    printBand(s.header, row);
    RowNumber number = 0;
    do {
        row = Row(*s.source, index, fields);
        printBand(s.detail, row, ++number);
    } while (s.source->next());
    printBand(s.footer, row);
}

// Runs the band's hooks and places it; false when the hook left it out. The
// before-print hook sees the band's values as they will print (totals
// included, without this band's own row); the band counts, feeds totals and
// takes a shade only once it is sure to print, on the page it prints on.
bool Engine::printBand(Band &band, const Row &row, RowNumber rowNumber) {
    BandEvent ev{band, row, page().number, detailCount_, rowNumber};
    ev.fill = shade(band, rowNumber);
    evaluateRow(band, row);
    evaluateRunning(band);
    if (band.beforePrint)
        band.beforePrint(ev);
    if (!ev.print) {
        resetAfterPrint(band);
        return false;
    }
    std::vector<double> heights;
    const double height = stretchedHeight(band, heights);
    if (height > 0 && !isPageBand(band.kind()) && !fits(height) && bodyOnPage_)
        newPage();
    if (band.kind() == BandKind::Detail)
        ++detailCount_;
    takeShade(band);
    feed(band, row);
    evaluateRunning(band);
    if (height > 0)
        place(band, ev.fill, height, heights);
    ev.page = page().number;
    ev.detailCount = detailCount_;
    if (band.afterPrint)
        band.afterPrint(ev);
    resetAfterPrint(band);
    return true;
}

// The colour switches before each printed band, starting from white.
std::optional<QColor> Engine::shade(const Band &band, RowNumber rowNumber) const {
    switch (band.shading()) {
    case Shading::Alternate: {
        const auto it = shadeGrey_.find(&band);
        const bool grey = it == shadeGrey_.end() || !it->second;
        return grey ? kShadeGrey : QColor(Qt::white);
    }
    case Shading::ByRowNumber:
        return rowNumber % 2 == 1 ? QColor(Qt::white) : kButtonFace;
    case Shading::None:
        break;
    }
    return band.color_;
}

void Engine::takeShade(const Band &band) {
    if (band.shading() == Shading::Alternate) {
        bool &grey = shadeGrey_[&band];
        grey = !grey;
    }
}

void Engine::evaluateRow(Band &band, const Row &row) {
    for (Element &e : band.elements_) {
        if (e.kind_ == Element::Kind::Field)
            e.value_ = fieldValue(e, row);
        else if (e.kind_ == Element::Kind::Computed)
            e.value_ = e.compute_(row);
    }
}

// Page number, counts, totals and what is derived from them.
void Engine::evaluateRunning(Band &band) {
    for (Element &e : band.elements_) {
        switch (e.kind_) {
        case Element::Kind::System:
            switch (e.system_) {
            case SystemField::Date:
                e.value_ = now_.date();
                break;
            case SystemField::Time:
                e.value_ = now_.time();
                break;
            case SystemField::DateTime:
                e.value_ = now_;
                break;
            case SystemField::PageNumber:
                e.value_ = page().number;
                break;
            case SystemField::DetailCount:
                e.value_ = detailCount_;
                break;
            }
            break;
        case Element::Kind::Aggregate:
            e.value_ = aggregateValue(e);
            break;
        default:
            break;
        }
    }
    for (Element &e : band.elements_)
        if (e.kind_ == Element::Kind::Derived)
            e.value_ = e.derive_();
}

// Rows of one walk share their layout: a field is looked up once per walk.
QVariant Engine::fieldValue(Element &e, const Row &row) {
    if (e.fieldLayout_ != row.layout()) {
        e.fieldLayout_ = row.layout();
        e.fieldPos_ = row.position(e.field_);
    }
    return e.fieldPos_ >= 0 ? row.at(e.fieldPos_) : row.value(e.field_);
}

void Engine::feed(const Band &band, const Row &row) {
    const auto it = fedBy_.find(&band);
    if (it == fedBy_.end())
        return;
    for (Element *e : it->second) {
        Element::Running &run = e->running_;
        if (e->aggregate_ == AggregateKind::Count) {
            ++run.count;
            continue;
        }
        // A total of a field reads it by position, as the field elements do.
        add(*e, e->field_.isEmpty() ? e->compute_(row) : fieldValue(*e, row));
    }
}

void Engine::add(Element &e, const QVariant &v) {
    if (!v.isValid() || v.isNull())
        return;
    Element::Running &run = e.running_;
    ++run.count;
    run.sum += v.toDouble();
    if (run.exact) {
        const std::optional<qint64> units = unitsOf(v, e.scale_);
        run.exact = units && !__builtin_add_overflow(run.units, *units, &run.units);
    }
    if (!run.min.isValid() || isLess(v, run.min))
        run.min = v;
    if (!run.max.isValid() || isLess(run.max, v))
        run.max = v;
}

QVariant Engine::aggregateValue(const Element &e) const {
    const Element::Running &run = e.running_;
    // Dividing the exact count of units by a power of ten gives the double
    // nearest to the exact sum.
    const double sum = run.exact ? double(run.units) / double(powerOfTen(e.scale_)) : run.sum;
    switch (e.aggregate_) {
    case AggregateKind::Sum:
        return sum;
    case AggregateKind::Count:
        return run.count;
    case AggregateKind::Min:
        return run.min;
    case AggregateKind::Max:
        return run.max;
    case AggregateKind::Average:
        return run.count > 0 ? QVariant(sum / run.count) : QVariant();
    }
    return {};
}

QString Engine::textOf(const Element &e) const {
    const bool hasValue = e.value_.isValid();
    QString body = hasValue ? r_.formatter(e.mask_, e.value_) : e.text_;
    if (e.prefix_.isEmpty() && e.suffix_.isEmpty())
        return body;
    return e.prefix_ + body + e.suffix_;
}

// The element's text, shared with an earlier one of the same value.
QString Engine::placedText(Element &e) {
    const std::optional<TextMemo::Key> key = TextMemo::keyOf(e.value_);
    if (!key)
        return textOf(e);
    if (e.textMemo_ < 0) {
        e.textMemo_ = int(textMemos_.size());
        textMemos_.emplace_back();
    }
    TextMemo &memo = textMemos_[std::size_t(e.textMemo_)];
    if (!memo.worthIt())
        return textOf(e);
    if (const QString *kept = memo.find(*key, e.mask_, e.prefix_, e.suffix_))
        return *kept;
    QString text = textOf(e);
    memo.keep(*key, text);
    return text;
}

// The band's height, grown to show every line of its stretching elements;
// `heights` gets the boxes' heights of those elements (by position), when any.
double Engine::stretchedHeight(const Band &band, std::vector<double> &heights) const {
    double height = band.height();
    if (height <= 0)
        return height;
    for (std::size_t i = 0; i < band.elements_.size(); ++i) {
        const Element &e = band.elements_[i];
        if (!e.stretch_ || !e.visible_)
            continue;
        if (heights.empty())
            heights.assign(band.elements_.size(), -1);
        const double width = e.box_.w < 0 ? r_.page.contentWidth() : e.box_.w;
        const double given = e.box_.h < 0 ? band.height() - e.box_.y : e.box_.h;
        // Half a millimetre below the last line keeps its descenders clear.
        heights[i] = std::max(given, wrappedHeight(textOf(e), e.font_, width) + 0.5);
        height = std::max(height, e.box_.y + heights[i] + (band.height() - e.box_.y - given));
    }
    return height;
}

void Engine::place(Band &band, const std::optional<QColor> &fill, double height,
                   const std::vector<double> &heights) {
    const double left = r_.page.marginLeft;
    const double width = r_.page.contentWidth();
    PlacedBand placed{band.kind(), band.name(), QRectF(left, y_, width, height), fill, {}};
    placed.items.reserve(band.elements_.size());
    for (std::size_t i = 0; i < band.elements_.size(); ++i) {
        Element &e = band.elements_[i];
        if (!e.visible_)
            continue;
        const Box &b = e.box_;
        const double h = !heights.empty() && heights[i] >= 0 ? heights[i] : b.h < 0 ? height - b.y : b.h;
        const QRectF box(left + b.x, y_ + b.y, b.w < 0 ? width : b.w, h);
        switch (e.kind_) {
        case Element::Kind::Line: {
            const double x2 = e.to_.x() < 0 ? left + width : left + e.to_.x();
            placed.items.push_back(
                LineItem{box.topLeft(), QPointF(x2, y_ + e.to_.y()), e.pen_, e.color_, e.dashed_});
            break;
        }
        case Element::Kind::Frame:
            placed.items.push_back(RectItem{box, e.pen_, e.color_});
            break;
        case Element::Kind::Chart:
            placed.items.push_back(ChartItem{box, e.chart_});
            break;
        default:
            placed.items.push_back(TextItem{box, placedText(e), styleOf(e)});
            break;
        }
    }
    page().bands.push_back(std::move(placed));
    y_ += height;
    if (!isPageBand(band.kind()) && band.kind() != BandKind::ColumnHeader && band.kind() != BandKind::Title)
        bodyOnPage_ = true;
}

// The element's style as it is now (a hook may have changed it), shared with
// its earlier texts while it stays the same.
const TextStyle *Engine::styleOf(Element &e) {
    if (!e.placedStyle_ || e.placedStyleChanges_ != e.styleChanges_) {
        const TextStyle style{e.font_, e.align_, e.wrap_, e.color_};
        if (!e.placedStyle_ || !(*e.placedStyle_ == style)) {
            doc_.styles.push_back(std::make_shared<const TextStyle>(style));
            e.placedStyle_ = doc_.styles.back().get();
        }
        e.placedStyleChanges_ = e.styleChanges_;
    }
    return e.placedStyle_;
}

void Engine::resetAfterPrint(Band &band) {
    for (Element &e : band.elements_)
        if (e.kind_ == Element::Kind::Aggregate && e.resetAfterPrint_.value_or(resetsByDefault(band.kind())))
            e.running_ = {};
}

bool Engine::fits(double height) const {
    const double bottom = r_.page.size().height() - r_.page.marginBottom - std::max(0.0, r_.pageFooter.height());
    return y_ + height <= bottom + kEpsilon;
}

void Engine::startPage() {
    Page p;
    p.number = int(doc_.pages.size()) + 1;
    // Pages of a listing hold about as many bands as the one before: growing
    // each page's list band by band would copy it over and over.
    p.bands.reserve(doc_.pages.empty() ? 16 : doc_.pages.back().bands.size() + 1);
    doc_.pages.push_back(std::move(p));
    y_ = r_.page.marginTop;
    bodyOnPage_ = false;
    printBand(r_.pageHeader, *current_);
    if (page().number == 1)
        printBand(r_.title, *current_);
    printBand(r_.columnHeader, *current_);
}

void Engine::finishPage() {
    if (r_.pageFooter.height() <= 0)
        return;
    y_ = r_.page.size().height() - r_.page.marginBottom - r_.pageFooter.height();
    printBand(r_.pageFooter, *current_);
}

void Engine::newPage() {
    finishPage();
    startPage();
}

} // namespace drav::report
