/*
 * Lays a report template out into pages of positioned items. organise sorts the bands of a
 * template page into fixed bands and data sections; Layouter then walks the master and detail
 * rows, measures each band, breaks pages and commits the items at the running height y_.
 * Expressions call back into Layouter as their EvalContext, which answers from the row cursors,
 * the page and line counters and the scope of the band in work, so these must be set before a band
 * is placed. layoutReport makes two passes when an object uses the total page count.
 */
#include "platform/report/Layout.h"

#include "platform/report/Barcode.h"
#include "platform/report/Format.h"
#include "platform/report/ReportError.h"
#include "platform/report/TextMetrics.h"

#include <optional>

namespace zudu::report {

namespace {

// Slack for comparing positions that are sums of doubles, so a band that exactly fills the page is
// not pushed off it by rounding.
constexpr double kEpsilon = 1e-6;

// One master band with the group headers that precede it and the details that follow it. The
// pointers refer to bands owned by the template, which must outlive the layout.
struct Section {
    std::vector<const Band*> groupHeaders;
    std::vector<const Band*> groupFooters; // one per header, outermost first; may be null
    const Band* master = nullptr;
    std::vector<const Band*> details;
};

struct PageBands {
    const Band* title = nullptr;
    const Band* pageHeader = nullptr;
    const Band* columnHeader = nullptr;
    const Band* pageFooter = nullptr;
    const Band* summary = nullptr;
    std::vector<Section> sections;
};

[[noreturn]] void structureFault(const QString& path, const QString& message) {
    throw ReportError(QStringLiteral("Modelo de relatório inválido (%1): %2").arg(path, message));
}

// Relies on the order of the bands: group headers wait in `headers` until the next master band
// claims them, while details and group footers attach to the latest master. Throws ReportError
// when a band has nothing to attach to or a single-use band appears twice.
PageBands organise(const PageTemplate& page, const QString& path) {
    PageBands pb;
    std::vector<const Band*> headers;
    size_t footers = 0;
    auto single = [&](const Band*& slot, const Band& b) {
        if (slot)
            structureFault(path, QStringLiteral("mais de uma banda do tipo de \"%1\"").arg(b.name));
        slot = &b;
    };
    for (const Band& b : page.bands) {
        switch (b.type) {
        case Band::Type::ReportTitle:
            single(pb.title, b);
            break;
        case Band::Type::PageHeader:
            single(pb.pageHeader, b);
            break;
        case Band::Type::ColumnHeader:
            single(pb.columnHeader, b);
            break;
        case Band::Type::PageFooter:
            single(pb.pageFooter, b);
            break;
        case Band::Type::ReportSummary:
            single(pb.summary, b);
            break;
        case Band::Type::GroupHeader:
            headers.push_back(&b);
            break;
        case Band::Type::MasterData:
            // The footer slots start out null, one for each header, so closeGroup can index them
            // by level even when a group has no footer.
            pb.sections.push_back({headers, std::vector<const Band*>(headers.size()), &b, {}});
            headers.clear();
            footers = 0;
            break;
        case Band::Type::DetailData:
            // Waiting group headers mean that a new section has begun but its master has not come
            // yet, so a detail here has no master either.
            if (pb.sections.empty() || !headers.empty())
                structureFault(
                    path, QStringLiteral("banda de detalhe \"%1\" sem banda mestre").arg(b.name));
            pb.sections.back().details.push_back(&b);
            break;
        case Band::Type::GroupFooter: {
            if (pb.sections.empty() || footers >= pb.sections.back().groupHeaders.size())
                structureFault(
                    path,
                    QStringLiteral("rodapé de grupo \"%1\" sem cabeçalho de grupo").arg(b.name));
            Section& s = pb.sections.back();
            // Footers come innermost first, headers outermost first. With two headers the first
            // footer lands in slot 1 and the second in slot 0.
            s.groupFooters[s.groupHeaders.size() - 1 - footers++] = &b;
            break;
        }
        }
    }
    if (!headers.empty())
        structureFault(path, QStringLiteral("cabeçalho de grupo \"%1\" sem banda de dados")
                                 .arg(headers.front()->name));
    return pb;
}

// The rows an aggregate covers while a band is laid out. begin and end count for Kind::Rows alone
// and form a half-open range of master rows: 3 and 6 mean rows 3, 4 and 5. A null band leaves the
// choice to defaultAggregateBand.
struct Scope {
    enum class Kind { All, Rows, Page };
    Kind kind = Kind::All;
    const Band* band = nullptr;
    int begin = 0, end = 0;
};

// The bars of a barcode are kept in the same coordinates as the rectangle, so they have to move
// with it.
void translate(PreparedItem& item, QPointF by) {
    item.rect.translate(by);
    for (QRectF& bar : item.bars)
        bar.translate(by);
}

// What a name in an expression stands for, found once per layout.
struct NameRef {
    enum class Kind { Value, Page, TotalPages, Line };
    Kind kind = Kind::Value;
    Value value;
};

// Holds the state of one pass over the report. An object serves for one run, because run moves the
// result out and the page counter is not reset.
class Layouter : public EvalContext {
public:
    // With `countingOnly` the pages come out empty: enough to learn how many there are.
    Layouter(const LayoutInput& in, int totalPages, bool countingOnly)
        : in_(in), totalPages_(totalPages), countingOnly_(countingOnly) {}

    PreparedReport run() {
        out_.title = in_.report->title;
        for (const PageTemplate& page : in_.report->pages)
            runPage(page);
        return std::move(out_);
    }

    // Reads at the dataset's cursor, or at row 0 if nothing has moved it yet. The column is looked
    // up before the row is checked, so an unknown field throws even when the dataset is empty; a
    // known field of an empty dataset gives a default Value.
    Value field(const QString& dataset, const QString& name) override {
        const Dataset* d = datasetNamed(dataset);
        const int row = cursors_.value(d, 0);
        const int column = columnOf(d, dataset, name);
        return row < d->rowCount() ? d->value(row, column) : Value();
    }

    // Caches what the name refers to, not the counters themselves: page and line numbers change
    // during the pass and are read afresh on each call.
    Value name(const QString& name) override {
        auto it = names_.find(name);
        if (it == names_.end())
            it = names_.insert(name, resolve(name));
        switch (it->kind) {
        case NameRef::Kind::Value:
            return it->value;
        case NameRef::Kind::Page:
            return pageNumber_;
        case NameRef::Kind::TotalPages:
            return totalPages_;
        case NameRef::Kind::Line:
            return line_;
        }
        return {};
    }

    // Evaluates the argument once per row by moving the dataset's cursor, then puts the cursor
    // back so that the band in work goes on reading its own row. Null arguments are left out of
    // the count too: for 10, null and 20 the sum is 30, the count 2 and the average 15.
    Value aggregate(Aggregate kind, const Expression* argument, const QString& band) override {
        const Band* target = band.isEmpty() ? defaultAggregateBand() : dataBandNamed(band);
        const Dataset* d = datasetNamed(target->dataset);
        const std::vector<int> rows = aggregateRows(target);
        const int saved = cursors_.value(d, 0);
        Value acc;
        std::int64_t count = 0;
        for (int r : rows) {
            cursors_[d] = r;
            const Value v = argument ? argument->evaluate(*this) : Value();
            if (argument && v.isNull())
                continue;
            ++count;
            if (count == 1 || kind == Aggregate::Sum || kind == Aggregate::Avg)
                acc = count == 1 ? v : addValues(acc, v);
            else if ((kind == Aggregate::Min) == (compareValues(v, acc) < 0))
                acc = v;
        }
        cursors_[d] = saved;
        if (kind == Aggregate::Count)
            return count;
        // Over no rows, or nulls alone, Sum and Avg give 0, while Min and Max have no value to
        // show.
        if (count == 0)
            return kind == Aggregate::Sum || kind == Aggregate::Avg ? Value(std::int64_t{0})
                                                                    : Value();
        return kind == Aggregate::Avg ? divideValues(acc, count) : acc;
    }

private:
    // The order sets precedence: the caller's variables, then the template's own defaults, then
    // the built-in names. A variable called "date" therefore hides the built-in one. The caller's
    // variables must be keyed in lower case.
    NameRef resolve(const QString& name) const {
        const QString key = name.toLower();
        if (auto v = in_.variables.find(key); v != in_.variables.end())
            return {NameRef::Kind::Value, *v};
        for (const ReportVariable& v : in_.report->variables)
            if (v.name.compare(name, Qt::CaseInsensitive) == 0)
                return {NameRef::Kind::Value, v.defaultText};
        if (key == "page#" || key == "page")
            return {NameRef::Kind::Page, {}};
        if (key == "totalpages#" || key == "totalpages")
            return {NameRef::Kind::TotalPages, {}};
        if (key == "line#")
            return {NameRef::Kind::Line, {}};
        // Date, time and now come from the input rather than the clock, so they agree on each page
        // and in both passes.
        if (key == "date")
            return {NameRef::Kind::Value, in_.now.date()};
        if (key == "time")
            return {NameRef::Kind::Value, in_.now.time()};
        if (key == "now")
            return {NameRef::Kind::Value, in_.now};
        throw ReportError(QStringLiteral("Variável desconhecida: %1").arg(name));
    }

    // ---- data access
    const Dataset* datasetNamed(const QString& name) {
        if (const Dataset* known = datasets_.value(name))
            return known;
        // The input must key its datasets in lower case. The cache above is keyed by the spelling
        // used, so two spellings get two entries for one dataset.
        const Dataset* d = in_.datasets.value(name.toLower());
        if (!d)
            throw ReportError(
                QStringLiteral("Conjunto de dados \"%1\" não foi informado ao relatório")
                    .arg(name));
        datasets_.insert(name, d);
        return d;
    }

    int columnOf(const Dataset* d, const QString& dataset, const QString& name) {
        const auto key = std::make_pair(d, name);
        if (auto it = columns_.find(key); it != columns_.end())
            return *it;
        const int c = d->columnIndex(name);
        if (c < 0)
            throw ReportError(QStringLiteral("Campo desconhecido: %1.\"%2\"").arg(dataset, name));
        columns_.insert(key, c);
        return c;
    }

    const Band* dataBandNamed(const QString& name) const {
        for (const Section& s : bands_.sections) {
            if (s.master->name.compare(name, Qt::CaseInsensitive) == 0)
                return s.master;
            for (const Band* d : s.details)
                if (d->name.compare(name, Qt::CaseInsensitive) == 0)
                    return d;
        }
        throw ReportError(QStringLiteral("Banda de dados desconhecida: %1").arg(name));
    }

    // The master of the group in work if there is one, otherwise the first master of the page. A
    // page footer or summary that names no band therefore totals the first section.
    const Band* defaultAggregateBand() const {
        if (scope_.band)
            return scope_.band;
        if (bands_.sections.empty())
            throw ReportError(QStringLiteral("Totalização sem banda de dados na página"));
        return bands_.sections.front().master;
    }

    const Section& sectionOf(const Band* band) const {
        for (const Section& s : bands_.sections)
            if (s.master == band ||
                std::find(s.details.begin(), s.details.end(), band) != s.details.end())
                return s;
        throw ReportError(QStringLiteral("Banda fora da página: %1").arg(band->name));
    }

    // Joins by a scan of the whole detail dataset, keeping its order. The key is read at the
    // master's cursor, which must already stand on the wanted row. Without a detail field each row
    // matches.
    std::vector<int> detailRows(const Section& s, const Band* detail) {
        const Dataset* d = datasetNamed(detail->dataset);
        std::vector<int> rows;
        const Value key =
            detail->masterField.isEmpty() ? Value() : field(s.master->dataset, detail->masterField);
        const int column =
            detail->detailField.isEmpty() ? -1 : columnOf(d, detail->dataset, detail->detailField);
        for (int r = 0; r < d->rowCount(); ++r)
            if (column < 0 || compareValues(d->value(r, column), key) == 0)
                rows.push_back(r);
        return rows;
    }

    // A detail band's rows are those of the current master row while the section runs, and
    // those of every master row afterwards (in the summary).
    std::vector<int> rowsOf(const Band* band) {
        const Section& s = sectionOf(band);
        const Dataset* master = datasetNamed(s.master->dataset);
        if (band != s.master && activeSection_ == &s)
            return detailRows(s, band);
        std::vector<int> rows;
        // detailRows reads its key through the master's cursor, so the cursor visits each master
        // row in turn and is restored afterwards. Rows that match several masters are listed once
        // for each, just as they were printed.
        const int saved = cursors_.value(master, 0);
        for (int r = 0; r < master->rowCount(); ++r) {
            if (band == s.master) {
                rows.push_back(r);
                continue;
            }
            cursors_[master] = r;
            for (int d : detailRows(s, band))
                rows.push_back(d);
        }
        cursors_[master] = saved;
        return rows;
    }

    // A group scope applies when the target is the band it was made for, and a page scope uses the
    // rows recorded since the page began. Other cases fall through to rowsOf.
    std::vector<int> aggregateRows(const Band* target) {
        if (scope_.kind == Scope::Kind::Rows && scope_.band == target) {
            std::vector<int> rows;
            for (int r = scope_.begin; r < scope_.end; ++r)
                rows.push_back(r);
            return rows;
        }
        if (scope_.kind == Scope::Kind::Page)
            return rowsOnPage_.value(target);
        return rowsOf(target);
    }

    // ---- pages and bands
    void runPage(const PageTemplate& page) {
        page_ = &page;
        bands_ = organise(page, in_.report->path);
        // Set before newPage, which prints the title on the first page of a template page and then
        // clears the flag.
        firstPageOfTemplate_ = true;
        newPage();
        for (const Section& s : bands_.sections)
            runSection(s);
        if (bands_.summary)
            place(*bands_.summary, {});
        endPage();
    }

    // Closes the open page first, because its footer may total rowsOnPage_, which is cleared here
    // for the new page. The page number keeps counting from one template page to the next.
    void newPage() {
        if (pageOpen_)
            endPage();
        ++pageNumber_;
        pageOpen_ = true;
        out_.pages.push_back({page_->paper, {}});
        rowsOnPage_.clear();
        y_ = page_->marginTop;
        // The footer's designed height is kept free from the start. With a 297 mm sheet, a 10 mm
        // margin and an 8 mm footer, the body ends at 279.
        bodyBottom_ = page_->paper.height() - page_->marginBottom -
                      (bands_.pageFooter ? bands_.pageFooter->height : 0);
        const bool first = firstPageOfTemplate_;
        firstPageOfTemplate_ = false;
        if (first && bands_.title)
            placeFixed(*bands_.title, {});
        if (bands_.pageHeader && (!first || bands_.pageHeader->printOnFirstPage))
            placeFixed(*bands_.pageHeader, {});
        if (bands_.columnHeader)
            placeFixed(*bands_.columnHeader, {});
        // Taken before the group headers are reprinted, so pageHasBody counts those as body but
        // not the title and the page and column headers.
        bodyTop_ = y_;
        for (const OpenGroup& g : openGroups_)
            if (g.header->reprintOnNewPage)
                placeFixed(*g.header, g.scope);
    }

    // The footer goes at the bottom of the body area however far the body reached. Clearing
    // pageOpen_ keeps the next template page from printing this footer again.
    void endPage() {
        pageOpen_ = false;
        if (!bands_.pageFooter)
            return;
        y_ = bodyBottom_;
        placeFixed(*bands_.pageFooter, {Scope::Kind::Page});
    }

    bool fits(double height) const { return y_ + height <= bodyBottom_ + kEpsilon; }
    bool pageHasBody() const { return y_ > bodyTop_ + kEpsilon; }

    // The height is known only after layout, so the band is laid out first and tested afterwards.
    // After a page break it is laid out again, since page numbers and page state have changed. A
    // band taller than an empty page is placed anyway; breaking again would never end.
    void place(const Band& band, const Scope& scope) {
        std::vector<PreparedItem> items;
        double height = layoutBand(band, scope, items);
        if (!fits(height) && pageHasBody()) {
            newPage();
            items.clear();
            height = layoutBand(band, scope, items);
        }
        commit(items, height);
    }

    // Skips the fit test: these bands are placed while a page is being opened or closed, and a
    // break here would call newPage again from within itself.
    void placeFixed(const Band& band, const Scope& scope) {
        std::vector<PreparedItem> items;
        commit(items, layoutBand(band, scope, items));
    }

    void commit(std::vector<PreparedItem>& items, double height) {
        // Advanced in the counting pass too, because page breaks depend on it. The band's top is
        // then y_ - height, which turns the items' band coordinates into page coordinates.
        y_ += height;
        if (countingOnly_)
            return;
        auto& target = out_.pages.back().items;
        for (PreparedItem& item : items) {
            translate(item, {page_->marginLeft, y_ - height});
            target.push_back(std::move(item));
        }
    }

    // While activeSection_ is set, an aggregate over a detail covers the current master row; once
    // it is cleared, the summary gets the rows of the whole section.
    void runSection(const Section& s) {
        activeSection_ = &s;
        runRows(s);
        activeSection_ = nullptr;
    }

    void runRows(const Section& s) {
        const Dataset* d = datasetNamed(s.master->dataset);
        const int n = d->rowCount();
        const size_t levels = s.groupHeaders.size();
        // The group keys of all rows are worked out before anything prints, so a header can
        // already total its whole group.
        std::vector<std::vector<Value>> keys(n, std::vector<Value>(levels));
        for (int r = 0; r < n; ++r) {
            cursors_[d] = r;
            for (size_t j = 0; j < levels; ++j)
                keys[r][j] = evaluate(s.groupHeaders[j]->condition, *s.groupHeaders[j]);
        }
        // Gives the first row after `from` that leaves the group, or n. Outer keys are compared
        // too, so an inner group ends with its outer one even if its own key stays equal. Rows are
        // not sorted here: keys A, A, B, A make three groups.
        auto groupEnd = [&](size_t level, int from) {
            int r = from + 1;
            for (; r < n; ++r)
                for (size_t j = 0; j <= level; ++j)
                    if (compareValues(keys[r][j], keys[from][j]) != 0)
                        return r;
            return r;
        };
        std::vector<int> groupStart(levels, 0);
        line_ = 0;
        for (int r = 0; r < n; ++r) {
            // The outermost level whose key differs from the previous row. With keys (SP, 1) then
            // (SP, 2) it becomes 1, so the inner group alone closes and reopens. It stays 0 on the
            // first row, which opens each level.
            size_t changed = 0;
            if (r > 0) {
                while (changed < levels &&
                       compareValues(keys[r][changed], keys[r - 1][changed]) == 0)
                    ++changed;
                // Closes from the innermost level outwards, the reverse of opening, because
                // closeGroup pops the last entry of openGroups_.
                for (size_t j = levels; j-- > changed;)
                    closeGroup(s, j, groupStart[j], r);
            }
            cursors_[d] = r;
            for (size_t j = changed; j < levels; ++j) {
                groupStart[j] = r;
                openGroup(s, j, r, groupEnd(j, r));
            }
            cursors_[d] = r;
            ++line_;
            place(*s.master, {});
            // Must follow place: if the row moves to a new page, place prints the old page's
            // footer and clears the list, and the row then counts on the page where it stands.
            rowsOnPage_[s.master].push_back(r);
            printDetails(s);
        }
        // With no rows no group was opened, and closing one would pop an empty openGroups_.
        if (n > 0)
            for (size_t j = levels; j-- > 0;)
                closeGroup(s, j, groupStart[j], n);
    }

    void openGroup(const Section& s, size_t level, int begin, int end) {
        const Band& header = *s.groupHeaders[level];
        // The body test keeps the first group from leaving an empty page behind. The second test
        // asks for room for the header and one master row at their designed heights, so that a
        // header is not left alone at the foot of a page.
        if (header.startNewPage && pageHasBody())
            newPage();
        else if (!fits(header.height + s.master->height) && pageHasBody())
            newPage();
        const Scope scope{Scope::Kind::Rows, s.master, begin, end};
        place(header, scope);
        // Added after the header is placed; otherwise a page break inside place would reprint this
        // header and then print it once more.
        openGroups_.push_back({&header, scope});
    }

    void closeGroup(const Section& s, size_t level, int begin, int end) {
        if (s.groupFooters[level]) {
            // The caller may already have read the next group's keys, so the cursor goes back to
            // the last row of this group for the fields in the footer.
            cursors_[datasetNamed(s.master->dataset)] = end - 1;
            place(*s.groupFooters[level], {Scope::Kind::Rows, s.master, begin, end});
        }
        // Popped after the footer, so a footer that moves to a new page still gets its group
        // header reprinted above it. This runs without a footer too, to match openGroup.
        openGroups_.pop_back();
    }

    // Line# starts again at 1 for each detail band and returns to the master's number at the end,
    // for the group footers that follow.
    void printDetails(const Section& s) {
        const int masterLine = line_;
        for (const Band* detail : s.details) {
            const Dataset* d = datasetNamed(detail->dataset);
            line_ = 0;
            for (int r : detailRows(s, detail)) {
                cursors_[d] = r;
                ++line_;
                place(*detail, {});
            }
        }
        line_ = masterLine;
    }

    // ---- objects
    Value evaluate(const Expression& e, const Band& band) {
        try {
            return e.evaluate(*this);
        } catch (const ReportError& error) {
            throw ReportError(QStringLiteral("%1 (banda \"%2\")").arg(error.message(), band.name));
        }
    }

    // Objects that stretch push down the objects that start below their designed bottom,
    // and the band grows to hold them all. While only counting pages, objects that cannot
    // change the band's height are not laid out.
    double layoutBand(const Band& band, const Scope& scope, std::vector<PreparedItem>& items) {
        scope_ = scope;
        struct Placed {
            size_t first, end;
            double growth;
        };
        std::vector<Placed> placed;
        for (const ReportObject& o : band.objects) {
            const size_t first = items.size();
            if (!countingOnly_ || o.stretch)
                layoutObjectOf(band, o, items);
            // Measured on the object's first item. An object that produced none, such as an empty
            // text, has not grown.
            const double growth = o.stretch && items.size() > first
                                      ? items[first].rect.height() - o.rect.height()
                                      : 0;
            placed.push_back({first, items.size(), growth});
        }
        double height = band.height;
        for (size_t i = 0; i < placed.size(); ++i) {
            const ReportObject& o = band.objects[i];
            double shift = 0;
            for (size_t k = 0; k < placed.size(); ++k)
                if (placed[k].growth > 0 &&
                    band.objects[k].rect.bottom() <= o.rect.top() + kEpsilon)
                    shift = std::max(shift, placed[k].growth);
            for (size_t k = placed[i].first; k < placed[i].end; ++k)
                translate(items[k], {0, shift});
            // Applies to objects skipped in the counting pass as well: their shift still raises
            // the band, so both passes measure alike.
            if (shift > 0 || placed[i].growth > 0)
                height = std::max(height, o.rect.bottom() + shift + placed[i].growth);
        }
        scope_ = {};
        return height;
    }

    void layoutObjectOf(const Band& band, const ReportObject& o, std::vector<PreparedItem>& items) {
        try {
            layoutObject(o, items);
        } catch (const ReportError& error) {
            throw ReportError(QStringLiteral("%1 (objeto \"%2\" da banda \"%3\")")
                                  .arg(error.message(), o.name, band.name));
        }
    }

    // In HTML mode the literals are the template's own markup and stay as they are, while values
    // are escaped, so a value such as "A < B" prints as written.
    QString contentText(const ReportObject& o, bool html) {
        QString text;
        for (const TextSegment& s : o.content) {
            if (!s.isExpression()) {
                text += s.literal;
                continue;
            }
            const QString value = formatValue(o.format, s.expression.evaluate(*this));
            text += html ? value.toHtmlEscaped() : value;
        }
        return text;
    }

    // Copies the object's look. The rectangle is still relative to the band; layoutBand and commit
    // move it to its place.
    PreparedItem baseItem(const ReportObject& o, PreparedItem::Kind kind) const {
        PreparedItem item;
        item.kind = kind;
        item.objectName = o.name;
        item.rect = o.rect;
        item.font = o.font;
        item.alignment = o.alignment;
        item.color = o.color;
        item.endColor = o.endColor;
        item.vertical = o.vertical;
        item.frame = o.frame;
        item.fill = o.fill;
        item.lineWidth = o.lineWidth;
        item.keepAspect = o.keepAspect;
        return item;
    }

    void layoutObject(const ReportObject& o, std::vector<PreparedItem>& items) {
        using K = ReportObject::Kind;
        switch (o.kind) {
        case K::Text:
            return layoutText(o, items);
        case K::RichText:
            return layoutRichText(o, items);
        case K::Barcode:
            return layoutBarcode(o, items);
        case K::Picture:
            return layoutPicture(o, items);
        case K::Line:
            items.push_back(baseItem(o, PreparedItem::Kind::Line));
            return;
        case K::Rectangle:
            items.push_back(baseItem(o, PreparedItem::Kind::Rectangle));
            return;
        case K::Gradient:
            items.push_back(baseItem(o, PreparedItem::Kind::Gradient));
            return;
        case K::Chart: {
            PreparedItem item = baseItem(o, PreparedItem::Kind::Custom);
            // Painters must be keyed by the lower-case object name. The item is added even when
            // the lookup finds none.
            item.painter = in_.painters.value(o.name.toLower());
            items.push_back(std::move(item));
            return;
        }
        }
    }

    void layoutText(const ReportObject& o, std::vector<PreparedItem>& items) {
        const QString text = contentText(o, false);
        // An empty text still needs an item when it has a frame or a fill to draw.
        if (text.isEmpty() && !o.frame.any() && !o.fill.isValid())
            return;
        PreparedItem item = baseItem(o, PreparedItem::Kind::Text);
        item.lineHeight = lineHeightMm(o.font);
        item.lines = wrapText(text, o.font, o.rect.width(), o.wordWrap);
        const double needed = item.lines.size() * item.lineHeight + 2 * kTextPaddingY;
        if (o.stretch) {
            item.rect.setHeight(std::max(o.rect.height(), needed));
        } else {
            // A text that does not stretch loses the lines that do not fit, but keeps at least
            // one. The epsilon lets room for three lines, computed as 2.9999999, count as three.
            const int room = std::max(
                1, int((o.rect.height() - 2 * kTextPaddingY) / item.lineHeight + kEpsilon));
            if (item.lines.size() > room)
                item.lines = item.lines.mid(0, room);
        }
        items.push_back(std::move(item));
    }

    void layoutRichText(const ReportObject& o, std::vector<PreparedItem>& items) {
        PreparedItem item = baseItem(o, PreparedItem::Kind::RichText);
        item.html = contentText(o, true);
        // The document reports its height in pixels, which the division turns into the millimetres
        // used for the layout.
        if (o.stretch)
            item.rect.setHeight(
                std::max(o.rect.height(),
                         richTextDocument(item.html, o.font, o.rect.width())->size().height() /
                             kRichTextPxPerMm));
        items.push_back(std::move(item));
    }

    // Bar starts and widths come in modules: a start of 4 with a module of 0.3 lies 1.2 from the
    // left edge. With text shown, the bars give up a strip at the bottom for the digits.
    void layoutBarcode(const ReportObject& o, std::vector<PreparedItem>& items) {
        const QString digits =
            interleaved2of5Digits(o.source.evaluate(*this).toText(), o.checkDigit);
        const double textHeight = o.showText ? lineHeightMm(o.font) + kTextPaddingY : 0;
        PreparedItem item = baseItem(o, PreparedItem::Kind::Barcode);
        for (const Bar& bar : interleaved2of5Bars(digits, o.ratio))
            item.bars.emplace_back(o.rect.x() + bar.start * o.module, o.rect.y(),
                                   bar.width * o.module, o.rect.height() - textHeight);
        // The bars go first because layoutBand measures growth on the first item, and this one
        // keeps the object's full rectangle.
        items.push_back(std::move(item));
        if (!o.showText)
            return;
        PreparedItem text = baseItem(o, PreparedItem::Kind::Text);
        // As wide as the bars themselves, not the object, so the digits are centred under the
        // code.
        text.rect = QRectF(o.rect.x(), o.rect.bottom() - textHeight,
                           interleaved2of5Width(digits, o.ratio) * o.module, textHeight);
        text.alignment = Qt::AlignHCenter | Qt::AlignTop;
        text.lineHeight = lineHeightMm(o.font);
        text.lines = QStringList{digits};
        items.push_back(std::move(text));
    }

    // A source that yields bytes replaces the template's image; another kind of value leaves it in
    // place. If the bytes cannot be decoded, the image is null and nothing is added.
    void layoutPicture(const ReportObject& o, std::vector<PreparedItem>& items) {
        PreparedItem item = baseItem(o, PreparedItem::Kind::Picture);
        item.image = o.image;
        if (!o.source.isNull()) {
            const Value v = o.source.evaluate(*this);
            if (v.is<QByteArray>())
                item.image = QImage::fromData(v.as<QByteArray>());
        }
        if (!item.image.isNull())
            items.push_back(std::move(item));
    }

    // Held by reference, so the input must live until run returns.
    const LayoutInput& in_;
    const int totalPages_;
    const bool countingOnly_;
    PreparedReport out_;
    const PageTemplate* page_ = nullptr;
    PageBands bands_;
    bool firstPageOfTemplate_ = true;
    bool pageOpen_ = false;
    int pageNumber_ = 0;
    int line_ = 0;
    double y_ = 0, bodyTop_ = 0, bodyBottom_ = 0;
    // Set while layoutBand works on a band and reset to the default afterwards.
    Scope scope_;
    const Section* activeSection_ = nullptr;
    struct OpenGroup {
        const Band* header;
        Scope scope;
    };
    std::vector<OpenGroup> openGroups_; // outermost first
    // Current row of each dataset; one without an entry is read at row 0.
    QHash<const Dataset*, int> cursors_;
    QHash<const Band*, std::vector<int>> rowsOnPage_;
    QHash<std::pair<const Dataset*, QString>, int> columns_;
    QHash<QString, const Dataset*> datasets_;
    QHash<QString, NameRef> names_;
};

bool objectUsesTotalPages(const ReportObject& o) {
    if (o.source.usesName("TotalPages#") || o.source.usesName("TotalPages"))
        return true;
    for (const TextSegment& s : o.content)
        if (s.expression.usesName("TotalPages#") || s.expression.usesName("TotalPages"))
            return true;
    return false;
}

// Looks through the objects' sources and contents, so that templates without a page total are
// spared the second pass.
bool usesTotalPages(const Template& t) {
    for (const PageTemplate& p : t.pages)
        for (const Band& b : p.bands)
            for (const ReportObject& o : b.objects)
                if (objectUsesTotalPages(o))
                    return true;
    return false;
}

} // namespace

// Collects Text items, including the digits under a barcode; rich text is left out.
QString PreparedPage::text() const {
    QStringList all;
    for (const PreparedItem& item : items)
        if (item.kind == PreparedItem::Kind::Text)
            all << item.lines;
    return all.join('\n');
}

// Runs organise for its exceptions alone and drops the result, so a bad template can be refused
// without data.
void checkBandStructure(const Template& report) {
    for (const PageTemplate& page : report.pages)
        organise(page, report.path);
}

PreparedReport layoutReport(const LayoutInput& input) {
    if (!usesTotalPages(*input.report))
        return Layouter(input, 0, false).run();
    // The counting pass sees a total of 0 but opens the same kind of pages, and their number feeds
    // the real pass: after 12 counted pages TotalPages# prints 12.
    const PreparedReport counted = Layouter(input, 0, true).run();
    return Layouter(input, int(counted.pages.size()), false).run();
}

} // namespace zudu::report
