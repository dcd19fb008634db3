/*
 * Implements the multi-level title bar: titles are split into levels and kept per logical section,
 * and every geometric question (which cell, which rows, which rect) is answered afresh by
 * titleCell and titleCellRect from the current section order, visibility and bar height. Painting,
 * the cut-text tool tip and the click filter all go through these same two methods, so what is
 * drawn, what counts as cut and what counts as a click agree. A press records its point and the
 * pressed button section; the click QHeaderView reports on release becomes titleClicked only when
 * that recorded point lies on the section's own cell.
 */
#include "ui/GridHeader.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <QPolygon>
#include <QToolTip>

#include <algorithm>

namespace tarvo::ui {

namespace {
constexpr int TextPadding = 3;   // left and right of a title text
constexpr int MarkerSpace = 12;  // room kept at the right of a marked leaf cell
}

GridHeader::GridHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // Clicks must reach sectionClicked for titleClicked; the style's highlight and sort indicator
    // are off because paintSection draws the pressed look and the marker itself.
    setSectionsClickable(true);
    setHighlightSections(false);
    setSectionsMovable(false);
    setSortIndicatorShown(false);
    setSectionResizeMode(QHeaderView::Interactive);
    setMinimumSectionSize(8);
    setTextElideMode(Qt::ElideRight);
    connect(this, &QHeaderView::sectionClicked, this, &GridHeader::onSectionClicked);
    // Runs inside QHeaderView::mousePressEvent, after mousePressEvent has stored m_pressPos; only
    // a press on a non-merged cell of a button section gets the sunken look.
    connect(this, &QHeaderView::sectionPressed, this, [this](int logical) {
        const auto cell = titleCellAt(m_pressPos);
        m_pressedLogical = (cell && !cell->isMerged() && isTitleButton(logical)) ? logical : -1;
        viewport()->update();
    });
    // A merged cell spans several sections: any change of a section's size or
    // place moves text that other sections draw, so repaint the whole bar.
    connect(this, &QHeaderView::sectionResized, this, [this] { viewport()->update(); });
    connect(this, &QHeaderView::sectionMoved, this, [this] { viewport()->update(); });
}

void GridHeader::setTitle(int logical, const QString &title, Qt::Alignment alignment, bool button)
{
    Title t;
    // Empty parts are kept, so "A||B" gives three levels with an empty middle one.
    const QStringList parts = title.split(QLatin1Char('|'));
    for (const QString &part : parts)
        t.levels << part.trimmed();
    t.alignment = alignment;
    t.button = button;
    m_titles.insert(logical, t);
    // More levels may make the bar taller, so the size hint is asked again.
    updateGeometry();
    viewport()->update();
}

void GridHeader::clearTitles()
{
    m_titles.clear();
    updateGeometry();
    viewport()->update();
}

GridHeader::Title GridHeader::titleOf(int logical) const
{
    const auto it = m_titles.constFind(logical);
    if (it != m_titles.constEnd())
        return *it;
    Title t;
    // Without a set title or a model the section still has one level, which is then empty.
    const QString text = model() ? model()->headerData(logical, Qt::Horizontal).toString() : QString();
    t.levels << text.trimmed();
    return t;
}

QStringList GridHeader::titleLevels(int logical) const
{
    return titleOf(logical).levels;
}

bool GridHeader::isTitleButton(int logical) const
{
    const auto it = m_titles.constFind(logical);
    return it != m_titles.constEnd() && it->button;
}

void GridHeader::setSortMarker(int logical, SortMarker marker)
{
    if (marker == SortMarker::None) {
        if (logical == m_markedLogical) {
            m_markedLogical = -1;
            m_marker = SortMarker::None;
        }
    } else {
        m_markedLogical = logical;
        m_marker = marker;
    }
    viewport()->update();
}

SortMarker GridHeader::sortMarker(int logical) const
{
    return (logical >= 0 && logical == m_markedLogical) ? m_marker : SortMarker::None;
}

void GridHeader::clearSortMarkers()
{
    m_markedLogical = -1;
    m_marker = SortMarker::None;
    viewport()->update();
}

int GridHeader::levelCount() const
{
    int levels = 1;
    for (int logical = 0; logical < count(); ++logical) {
        // Hidden sections do not count, so hiding the only deep title lowers the bar.
        if (!isSectionHidden(logical))
            levels = std::max(levels, int(titleOf(logical).levels.size()));
    }
    return levels;
}

int GridHeader::lineHeight() const
{
    return fontMetrics().height() + 4;
}

QSize GridHeader::sizeHint() const
{
    return QSize(length(), levelCount() * lineHeight());
}

bool GridHeader::sameGroup(int a, int b, int level) const
{
    // Sections share a cell at `level` only with equally many levels, `level` above the leaf and
    // all levels from the top down to it equal: "A|B|x" and "A|B|y" share levels 0 and 1, "A|x"
    // and "A|B|y" share none.
    const QStringList la = titleOf(a).levels;
    const QStringList lb = titleOf(b).levels;
    if (la.size() != lb.size() || level >= la.size() - 1)
        return false;
    for (int i = 0; i <= level; ++i) {
        if (la.at(i) != lb.at(i))
            return false;
    }
    return true;
}

GridHeader::TitleCell GridHeader::titleCell(int logical, int level) const
{
    const QStringList levels = titleOf(logical).levels;
    const int n = int(levels.size());
    level = std::clamp(level, 0, n - 1);
    // A hidden section may have more levels than levelCount counts; the larger value keeps lastRow
    // from going negative.
    const int lines = std::max(levelCount(), n);

    TitleCell cell;
    cell.level = level;
    cell.text = levels.at(level);
    cell.leaf = level == n - 1;
    // Levels sit against the bottom: with 3 lines and a 2-level title, level 1 takes row 2, level
    // 0 ends at row 1 and, being the top level, starts at row 0.
    cell.lastRow = lines - n + level;
    cell.firstRow = level == 0 ? 0 : cell.lastRow;
    cell.firstLogical = cell.lastLogical = logical;
    // Only upper levels merge; the walk goes outward over visual positions, skips hidden sections
    // and stops at the first section outside the group, so a cell covers one unbroken run.
    if (!cell.leaf) {
        for (int v = visualIndex(logical) - 1; v >= 0; --v) {
            const int other = logicalIndex(v);
            if (isSectionHidden(other))
                continue;
            if (!sameGroup(logical, other, level))
                break;
            cell.firstLogical = other;
        }
        for (int v = visualIndex(logical) + 1; v < count(); ++v) {
            const int other = logicalIndex(v);
            if (isSectionHidden(other))
                continue;
            if (!sameGroup(logical, other, level))
                break;
            cell.lastLogical = other;
        }
    }
    return cell;
}

int GridHeader::rowTop(int row) const
{
    const int lines = levelCount();
    // 50 pixels over 3 lines give row tops 0, 16, 33 and 50; the 64-bit product keeps height times
    // row from overflowing.
    return int(qint64(height()) * row / lines);
}

QRect GridHeader::titleCellRect(const TitleCell &cell) const
{
    if (cell.firstLogical < 0)
        return {};
    // Viewport positions include the scroll offset, so a merged cell's rect can begin left of the
    // section being painted.
    const int left = sectionViewportPosition(cell.firstLogical);
    const int right = sectionViewportPosition(cell.lastLogical) + sectionSize(cell.lastLogical);
    const int top = rowTop(cell.firstRow);
    const int bottom = rowTop(cell.lastRow + 1);
    return QRect(left, top, right - left, bottom - top);
}

std::optional<GridHeader::TitleCell> GridHeader::titleCellAt(const QPoint &pos) const
{
    const int logical = logicalIndexAt(pos.x());
    if (logical < 0 || pos.y() < 0 || pos.y() >= height())
        return std::nullopt;
    const int n = int(titleOf(logical).levels.size());
    for (int level = 0; level < n; ++level) {
        const TitleCell cell = titleCell(logical, level);
        if (titleCellRect(cell).contains(pos))
            return cell;
    }
    return std::nullopt;
}

QRect GridHeader::textRect(const TitleCell &cell) const
{
    // paintSection draws its text into this same rect, so the cut test and the ellipsis agree;
    // marker room is taken only while a marker is shown.
    QRect r = titleCellRect(cell).adjusted(TextPadding, 0, -TextPadding, 0);
    if (cell.leaf && sortMarker(cell.firstLogical) != SortMarker::None)
        r.setRight(r.right() - MarkerSpace);
    return r;
}

QString GridHeader::cutTitleAt(const QPoint &pos) const
{
    const auto cell = titleCellAt(pos);
    if (!cell)
        return {};
    // Measured as titleWidth measures: a button or unmarked section sized to titleWidth leaves
    // exactly the rounded-up advance, which is not counted as cut.
    if (std::ceil(QFontMetricsF(font()).horizontalAdvance(cell->text)) > textRect(*cell).width())
        return cell->text;
    return {};
}

int GridHeader::titleWidth(int logical) const
{
    const Title title = titleOf(logical);
    // The text's exact advance, rounded up: the bar cuts a text wider than
    // its cell by a fraction of a pixel.
    const QFontMetricsF fm(font());
    int width = 0;
    for (int level = 0; level < title.levels.size(); ++level) {
        const TitleCell cell = titleCell(logical, level);
        if (cell.isMerged())
            continue;
        // An advance of 40.3 pixels needs 41 + 2 × 3 = 47; a button title's leaf adds 12 whether
        // or not a marker is shown, so marking it later never cuts the text.
        int needed = int(std::ceil(fm.horizontalAdvance(cell.text))) + 2 * TextPadding;
        if (cell.leaf && title.button)
            needed += MarkerSpace;
        width = std::max(width, needed);
    }
    return width;
}

QString GridHeader::spokenTitle(const QString &title)
{
    QStringList levels;
    for (const QString &part : title.split(QLatin1Char('|')))
        levels << part.trimmed();
    // Only a multi-level title loses a trailing number: "A|B|3" is spoken "A, B", while "3" alone
    // stays "3"; empty levels go afterwards, so "A||B" gives "A, B".
    if (levels.size() > 1) {
        bool number = false;
        levels.last().toInt(&number);
        if (number)
            levels.removeLast();
    }
    levels.removeAll(QString());
    return levels.join(QStringLiteral(", "));
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    painter->save();
    // Each section fills whole cells and lays text out across every section a cell covers; the
    // clip keeps only this section's slice, so the slices join into one cell.
    painter->setClipRect(rect, Qt::IntersectClip);
    const Title title = titleOf(logicalIndex);
    const QPalette pal = palette();
    // The bar's own font, the one the cut-text test measures with.
    painter->setFont(font());
    const QFontMetrics fm = fontMetrics();
    for (int level = 0; level < title.levels.size(); ++level) {
        const TitleCell cell = titleCell(logicalIndex, level);
        const QRect r = titleCellRect(cell);
        // A merged cell never looks pressed, as clicks on it are not reported.
        const bool sunken = !cell.isMerged() && logicalIndex == m_pressedLogical;
        QColor fill = pal.color(QPalette::Button);
        if (sunken)
            fill = fill.darker(115);
        painter->fillRect(r, fill);
        painter->setPen(pal.color(QPalette::Mid));
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());

        const QRect tr = textRect(cell);
        // Merged text is always centred; a column's own cells use only the horizontal part of its
        // alignment, with vertical centring added below.
        const Qt::Alignment horizontal = cell.isMerged() ? Qt::AlignHCenter
                                                         : (title.alignment & Qt::AlignHorizontal_Mask);
        const QString shown = fm.elidedText(cell.text, Qt::ElideRight, std::max(0, tr.width()));
        painter->setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                  QPalette::ButtonText));
        painter->drawText(tr, int(horizontal | Qt::AlignVCenter) | Qt::TextSingleLine, shown);

        const SortMarker marker = sortMarker(logicalIndex);
        if (cell.leaf && marker != SortMarker::None) {
            // Centred in the 12-pixel marker room, 9 pixels left of the cell's right edge; the
            // triangle is 8 pixels wide and 4 high.
            const int cx = r.right() - TextPadding - MarkerSpace / 2;
            const int cy = r.center().y();
            QPolygon triangle;
            if (marker == SortMarker::Down)
                triangle << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 2);
            else
                triangle << QPoint(cx - 4, cy + 2) << QPoint(cx + 4, cy + 2) << QPoint(cx, cy - 2);
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->setPen(Qt::NoPen);
            painter->setBrush(pal.color(QPalette::ButtonText));
            painter->drawPolygon(triangle);
            painter->setRenderHint(QPainter::Antialiasing, false);
        }
    }
    painter->restore();
}

void GridHeader::mousePressEvent(QMouseEvent *event)
{
    // Stored before the base handler, which emits sectionPressed here and sectionClicked on
    // release; both read this point, so a click is judged where it started.
    m_pressPos = event->position().toPoint();
    m_pressedLogical = -1;
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    // Kept before the base handler emits sectionClicked, so titleClicked carries the modifiers
    // held at release.
    m_releaseModifiers = event->modifiers();
    QHeaderView::mouseReleaseEvent(event);
    if (m_pressedLogical >= 0) {
        m_pressedLogical = -1;
        viewport()->update();
    }
}

void GridHeader::onSectionClicked(int logical)
{
    const auto cell = titleCellAt(m_pressPos);
    // Ignored when the press lay on a merged cell, on another section's cell or off every cell, or
    // when the section's title is no button.
    if (!cell || cell->isMerged() || cell->firstLogical != logical || !isTitleButton(logical))
        return;
    Q_EMIT titleClicked(logical, m_releaseModifiers);
}

bool GridHeader::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString text = cutTitleAt(help->pos());
        // Returning true either way keeps the base class from showing a tool tip of its own.
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            const auto cell = titleCellAt(help->pos());
            // The cell's rect bounds the tip: it hides once the pointer leaves that cell.
            QToolTip::showText(help->globalPos(), text, viewport(), titleCellRect(*cell));
        }
        return true;
    }
    return QHeaderView::viewportEvent(event);
}

} // namespace tarvo::ui
