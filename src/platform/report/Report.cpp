/*
 * Builds a report's description without laying anything out. Band's adders append Elements and
 * hand back a reference for chained styling. Report keeps groups and sub-details in deques and
 * lays out listings with columns() and spanCaptions(). columns() records the column edges that
 * spanCaptions() divides up, so spanCaptions() must follow it; with no edges it adds nothing. The
 * ValueFn and DerivedFn closures given here are only stored, never called in this file.
 */
#include "platform/report/Report.h"

namespace drav::report {

// Normalises the paper to portrait and transposes it for landscape. For example, paper 297×210
// gives 210×297 in portrait and 297×210 in landscape.
QSizeF PageSetup::size() const {
    const QSizeF portrait(std::min(paper.width(), paper.height()), std::max(paper.width(), paper.height()));
    return orientation == Orientation::Portrait ? portrait : portrait.transposed();
}

// emplace_back on a deque keeps earlier elements where they are, so references already returned
// stay valid as more are added.
Element &Band::add(Element::Kind kind, const Box &box) {
    Element &e = elements_.emplace_back();
    e.kind_ = kind;
    e.box_ = box;
    return e;
}

Element &Band::label(const Box &box, const QString &text) {
    return add(Element::Kind::Label, box).setText(text);
}

Element &Band::field(const Box &box, const QString &fieldName) {
    Element &e = add(Element::Kind::Field, box);
    e.field_ = fieldName;
    return e;
}

Element &Band::compute(const Box &box, ValueFn fn) {
    Element &e = add(Element::Kind::Computed, box);
    e.compute_ = std::move(fn);
    return e;
}

Element &Band::system(const Box &box, SystemField what, const QString &prefix) {
    Element &e = add(Element::Kind::System, box);
    e.system_ = what;
    e.prefix_ = prefix;
    return e;
}

Element &Band::aggregate(const Box &box, AggregateKind kind, ValueFn fn) {
    Element &e = add(Element::Kind::Aggregate, box);
    e.aggregate_ = kind;
    e.compute_ = std::move(fn);
    return e;
}

Element &Band::aggregate(const Box &box, AggregateKind kind, const QString &fieldName) {
    // Row::value throws when the row's source has no such field.
    Element &e = aggregate(box, kind, [fieldName](const Row &row) { return row.value(fieldName); });
    e.field_ = fieldName;
    return e;
}

Element &Band::aggregate(const Box &box, AggregateKind kind, const Element &source) {
    // Keeps only the address of `source`: that element must outlive every feed of this aggregate.
    // Its value() is read at feed time, not now.
    const Element *src = &source;
    return aggregate(box, kind, [src](const Row &) { return src->value(); });
}

Element &Band::count(const Box &box) {
    // Each row fed contributes the value 1.
    return aggregate(box, AggregateKind::Count, [](const Row &) { return QVariant(1); });
}

Element &Band::derived(const Box &box, DerivedFn fn) {
    Element &e = add(Element::Kind::Derived, box);
    e.derive_ = std::move(fn);
    return e;
}

QVariant quotient(const QVariant &a, const QVariant &b) {
    // An invalid, null or zero divisor gives an empty value. A non-numeric divisor converts to 0
    // and gives an empty value too. For example, 5 and 2 give 2.5, while 5 and 0 give empty.
    if (!b.isValid() || b.isNull() || b.toDouble() == 0)
        return {};
    return a.toDouble() / b.toDouble();
}

DerivedFn ratio(const Element &dividend, const Element &divisor) {
    // Captures both elements by address and reads their values only when called, so both must
    // outlive the function.
    return [a = &dividend, b = &divisor] { return quotient(a->value(), b->value()); };
}

Element &Band::line(QPointF from, QPointF to) {
    // A line keeps its start as a zero-size box and its end in to_.
    Element &e = add(Element::Kind::Line, Box(from.x(), from.y(), 0, 0));
    e.to_ = to;
    return e;
}

Element &Band::rule(double y) {
    // The engine stretches a rule of width < 0 across the content width.
    Element &e = add(Element::Kind::Line, Box(0, y, -1, 0));
    e.to_ = QPointF(-1, y);
    return e;
}

Element &Band::frame(const Box &box) { return add(Element::Kind::Frame, box); }

Element &Band::chart(const Box &box, std::shared_ptr<const BarChart> chart) {
    Element &e = add(Element::Kind::Chart, box);
    e.chart_ = std::move(chart);
    return e;
}

Report::Report() = default;

Group &Report::group(const QString &keyField) {
    return group([keyField](const Row &row) { return row.value(keyField); });
}

Group &Report::group(ValueFn key) {
    Group &g = groups_.emplace_back();
    g.key = std::move(key);
    return g;
}

SubDetail &Report::subDetail(RowSource &source) {
    SubDetail &s = subDetails_.emplace_back();
    s.source = &source;
    return s;
}

std::vector<Element *> Report::columns(const std::vector<Column> &cols, double x) {
    // Each band gets 5 mm only when no positive height was set.
    if (columnHeader.height() <= 0)
        columnHeader.setHeight(5);
    if (detail.height() <= 0)
        detail.setHeight(5);
    std::vector<Element *> fields;
    for (const Column &c : cols) {
        // Records each column's left edge, then the right end after the loop, so n columns give
        // n+1 edges. Widths 20 and 80 from x=0 give edges 0, 20, 100.
        columnEdges_.push_back(x);
        captions_.push_back(&columnHeader.label({x, c.width}, c.caption).align(c.align).bold());
        // A computed value takes precedence over a field name; a column with neither gets only its
        // caption.
        if (c.value)
            fields.push_back(&detail.compute({x, c.width}, c.value).align(c.align).mask(c.mask).bold(c.bold));
        else if (!c.field.isEmpty())
            fields.push_back(&detail.field({x, c.width}, c.field).align(c.align).mask(c.mask).bold(c.bold));
        x += c.width;
    }
    columnEdges_.push_back(x);
    return fields;
}

std::vector<Element *> Report::spanCaptions(const std::vector<SpanCaption> &spans, double height) {
    // Without columns() there are no edges to span.
    if (columnEdges_.empty())
        return {};
    const double below = columnHeader.height();
    // Moves every existing caption and line down by `height`. An element that took the band's
    // height first gets a fixed height, so it does not grow with the band. For example, with
    // below=5, an element at y 0 with h -1 becomes h 5 and then y 5.
    for (Element &e : columnHeader.elements()) {
        if (e.box_.h < 0)
            e.box_.h = below - e.box_.y;
        e.box_.y += height;
        e.to_.setY(e.to_.y() + height);
    }
    columnHeader.setHeight(below + height);
    std::vector<Element *> added;
    std::size_t first = 0;
    for (const SpanCaption &s : spans) {
        // Each span covers at least one column and is clamped to the last edge. With edges 0, 20,
        // 100, 130 and spans {2, 2}, the first span gets x 0 w 100 and the second x 100 w 30
        // (clamped to 3). Any further span stops the loop.
        const std::size_t last = std::min(first + std::size_t(std::max(1, s.span)), columnEdges_.size() - 1);
        if (first >= last)
            break;
        const double x = columnEdges_[first];
        added.push_back(
            &columnHeader.label({x, 0, columnEdges_[last] - x, height}, s.caption).center().bold());
        first = last;
    }
    return added;
}

} // namespace drav::report
