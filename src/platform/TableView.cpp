/*
 * A scrolling list of sectioned rows that reuses its cells, driven by mouse events as if they were
 * touches. measure() asks the data source and delegate for section, header and row heights and
 * stores each row's top in content coordinates. layoutRows() then shows only the rows that meet
 * the viewport at m_offset. It asks the data source for missing cells and returns the others to
 * the spares in m_reusable through enqueue(). m_visible maps a key (section in the upper 32 bits,
 * row in the lower) to the cell on screen, so changes that can move rows empty it before
 * remeasuring. Presses, moves and releases decide between a content drag with a flick, a row
 * reorder in editing mode, and a tap that selects a row. A left swipe reveals a delete button that
 * a shield layer guards until it is put away.
 */
#include "platform/TableView.h"

#include "platform/Animation.h"
#include "platform/GestureRecognizer.h"
#include "platform/PlatformClock.h"
#include "platform/ViewLeaving.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {
namespace table_view {

// Ground painted behind a selected cell whose style is Gray.
const QColor kSelectedGround(0xD9, 0xD9, 0xD9);

// Whether a gesture recogniser (or a button) between the pressed widget and
// the row takes the tap for itself.
// A press held for a long press, on a row that has one, is that long press.
bool tapBelongsToAChild(QWidget* pressed, const QWidget* stopAt, bool heldLong)
{
    // Walks up from the pressed widget to the row, the row excluded, so a button or an enabled tap
    // recogniser inside the row claims the tap first. A long-press recogniser claims it only when
    // the press was held long.
    for (QWidget* view = pressed; view && view != stopAt; view = view->parentWidget()) {
        if (qobject_cast<QAbstractButton*>(view))
            return true;
        for (GestureRecognizer* recognizer : GestureRecognizer::recognizersOf(view)) {
            if (!recognizer->isEnabled())
                continue;
            if (recognizer->kind() == GestureRecognizer::Kind::Tap)
                return true;
            if (heldLong && recognizer->kind() == GestureRecognizer::Kind::LongPress)
                return true;
        }
    }
    // On the row itself only a long-press recogniser counts, and only for a long hold; a tap
    // recogniser on the row leaves the tap to the table's own selection.
    if (heldLong && stopAt) {
        for (GestureRecognizer* recognizer : GestureRecognizer::recognizersOf(stopAt)) {
            if (recognizer->isEnabled() && recognizer->kind() == GestureRecognizer::Kind::LongPress)
                return true;
        }
    }
    return false;
}

// The round red control with a bar that asks for a row's delete button.
class DeleteControl : public QPushButton {
public:
    explicit DeleteControl(QWidget* parent)
        : QPushButton(parent)
    {
        setObjectName(QStringLiteral("deleteControl"));
        setFocusPolicy(Qt::NoFocus);
        setFlat(true);
    }

protected:
    // Draws the same size whatever the button's geometry: a red disc of radius 11 with a 12 by 3
    // white bar at its centre.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = QRectF(rect()).center();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xff, 0x3b, 0x30));
        painter.drawEllipse(centre, 11, 11);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(centre.x() - 6, centre.y() - 1.5, 12, 3), 1, 1);
    }
};

// Three grey lines: the grip a row is dragged by.
class ReorderHandle : public QWidget {
public:
    explicit ReorderHandle(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("reorderControl"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QPoint centre = rect().center();
        // Three 18 by 2 bars, 5 pixels apart, with tops 6 above, 1 above and 4 below the centre.
        for (int i = -1; i <= 1; ++i)
            painter.fillRect(QRect(centre.x() - 9, centre.y() + i * 5 - 1, 18, 2), QColor(0xb4, 0xb4, 0xb4));
    }
};

} // namespace table_view
} // namespace

// TableViewCell ---------------------------------------------------------------

TableViewCell::TableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent)
    , m_reuseIdentifier(reuseIdentifier)
    , m_contentView(new QWidget(this))
{
    // The content view fills the whole cell; resizeEvent keeps it that way.
    m_contentView->setObjectName(QStringLiteral("contentView"));
}

void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    m_selectionStyle = style;
    update();
}

QLabel* TableViewCell::textLabel()
{
    // Made on first request and kept, with a 15-pixel margin each side. qMax keeps the width from
    // going negative: a 20-pixel-wide cell gets a label 0 wide.
    if (!m_textLabel) {
        m_textLabel = new QLabel(m_contentView);
        m_textLabel->setObjectName(QStringLiteral("textLabel"));
        // Only text: a press goes to what lies under it, the row's own buttons.
        m_textLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_textLabel->setGeometry(15, 0, qMax(0, width() - 30), height());
        m_textLabel->show();
    }
    return m_textLabel;
}

void TableViewCell::setSelected(bool selected, bool animated)
{
    // The change shows at the next paint, with no animation.
    Q_UNUSED(animated);
    m_selected = selected;
    update();
}

void TableViewCell::setEditingControls(bool showsDelete, bool showsReorder)
{
    // Controls are made the first time they are needed and then kept; later calls only show or
    // hide them and refresh their geometry.
    if (showsDelete && !m_deleteControl) {
        m_deleteControl = new table_view::DeleteControl(this);
        connect(m_deleteControl, &QPushButton::clicked, this, &TableViewCell::deleteControlTapped);
    }
    if (showsReorder && !m_reorderControl)
        m_reorderControl = new table_view::ReorderHandle(this);
    if (m_deleteControl) {
        m_deleteControl->setGeometry(0, 0, TableView::kDeleteControlWidth, height());
        m_deleteControl->setVisible(showsDelete);
        // Raised so the control stays above the content view and the label, which would otherwise
        // take its presses.
        m_deleteControl->raise();
    }
    if (m_reorderControl) {
        m_reorderControl->setGeometry(width() - TableView::kReorderControlWidth, 0, TableView::kReorderControlWidth, height());
        m_reorderControl->setVisible(showsReorder);
        m_reorderControl->raise();
    }
}

void TableViewCell::paintEvent(QPaintEvent*)
{
    // Only a selected Gray cell paints; any other cell leaves the table's background showing
    // through.
    if (m_selected && m_selectionStyle == SelectionStyle::Gray) {
        QPainter painter(this);
        painter.fillRect(rect(), table_view::kSelectedGround);
    }
}

void TableViewCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Re-applies the geometry the label and the controls were given when made, at the new size.
    m_contentView->setGeometry(rect());
    if (m_textLabel)
        m_textLabel->setGeometry(15, 0, qMax(0, width() - 30), height());
    if (m_deleteControl)
        m_deleteControl->setGeometry(0, 0, TableView::kDeleteControlWidth, height());
    if (m_reorderControl)
        m_reorderControl->setGeometry(width() - TableView::kReorderControlWidth, 0, TableView::kReorderControlWidth, height());
}

QString TableViewDelegate::titleForDeleteConfirmationButtonForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    // The default title of the swipe-revealed delete button.
    return QStringLiteral("删除");
}

qreal TableViewDelegate::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    Q_UNUSED(indexPath);
    // Without a table the default row height stands in for the table's own.
    return tableView ? tableView->rowHeight() : TableView::kDefaultRowHeight;
}

// TableView -------------------------------------------------------------------

TableView::TableView(QWidget* parent)
    : QWidget(parent)
    , m_viewport(new QWidget(this))
{
    m_viewport->setObjectName(QStringLiteral("tableViewport"));
    // While a delete button shows, this layer lies over the rows: the first
    // touch meets it, not a row's button or tap, and only puts the button away.
    m_deleteShield = new QWidget(m_viewport);
    m_deleteShield->setObjectName(QStringLiteral("deleteConfirmationShield"));
    // Hidden until updateDeleteShield() finds a reason to show it.
    m_deleteShield->hide();
    // The recogniser lives with the viewport; it says where the swipe began.
    m_leftSwipe = GestureRecognizer::addLeftSwipe(m_viewport, [this] {
        if (m_leftSwipe)
            leftSwiped(m_leftSwipe->startLocation());
    });
}

// Animations started on the table itself, the scrolling ones, are stopped so their steps no longer
// run.
TableView::~TableView()
{
    // Cells are children of the viewport; nothing else to release.
    Animation::stopAll(this);
}

void TableView::setBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

int TableView::numberOfRowsInSection(int section) const
{
    // A section out of range counts no rows, so isKnown() rejects every path in it.
    return section >= 0 && section < m_sections.size() ? int(m_sections[section].rowTops.size()) : 0;
}

bool TableView::isKnown(const IndexPath& indexPath) const
{
    return indexPath.row >= 0 && indexPath.row < numberOfRowsInSection(indexPath.section);
}

void TableView::reloadData()
{
    // Every visible cell goes back to the spares: after a reload any row may show different data,
    // so each is asked for anew.
    hideDeleteConfirmation();
    for (TableViewCell* cell : std::as_const(m_visible))
        enqueue(cell);
    m_visible.clear();
    for (const Section& section : std::as_const(m_sections)) {
        if (section.header) {
            // Out of sight at once: the new headers take their places now.
            section.header->hide();
            section.header->deleteLater();
        }
    }
    // Selection is dropped, and remeasuring clamps the offset to the new height. With content 1000
    // high in a 400-high table at offset 600, new content 700 high moves the offset to 300.
    m_selected.reset();
    measure();
    applyOffset(clamped(m_offset));
}

void TableView::setEditing(bool editing)
{
    // Changing the mode puts away a revealed delete button; the layout then adds or hides each
    // cell's editing controls.
    m_editing = editing;
    hideDeleteConfirmation();
    layoutRows();
}

void TableView::measure()
{
    // A row dragged while the rows change is dropped where it came from.
    m_rowMove.reset();
    m_sections.clear();
    int y = 0;
    TableViewDataSource* source = m_dataSource.get();
    TableViewDelegate* delegate = m_delegate.get();
    // Negative counts from the data source are treated as zero.
    const int sections = source ? qMax(0, source->numberOfSectionsInTableView(this)) : 0;
    for (int s = 0; s < sections; ++s) {
        Section section;
        section.top = y;
        // A header view is asked for only when its height is positive. It is reparented into the
        // viewport so layoutRows() can place it.
        section.headerHeight = delegate ? qMax(0, qRound(delegate->heightForHeaderInSection(this, s))) : 0;
        if (delegate && section.headerHeight > 0) {
            section.header = delegate->viewForHeaderInSection(this, s);
            if (section.header)
                section.header->setParent(m_viewport);
        }
        y += section.headerHeight;
        const int rows = qMax(0, source->numberOfRowsInSection(this, s));
        for (int r = 0; r < rows; ++r) {
            // A section header of 20 with three 44-high rows gives row tops 20, 64 and 108, and
            // the next section starts at 152. Heights are rounded and kept at 0 or more; a
            // zero-height row never gets a cell.
            const qreal height = delegate ? delegate->heightForRowAtIndexPath(this, {s, r}) : m_rowHeight;
            section.rowTops.append(y);
            section.rowHeights.append(qMax(0, qRound(height)));
            y += section.rowHeights.last();
        }
        m_sections.append(section);
    }
    m_footerTop = y;
    m_footerHeight = 0;
    if (m_footer) {
        // The footer's minimum height wins when set; otherwise its size hint decides.
        m_footerHeight = m_footer->minimumHeight() > 0 ? m_footer->minimumHeight() : qMax(0, m_footer->sizeHint().height());
        y += m_footerHeight;
    }
    m_contentHeight = y;
}

// Unlike reloadData() this keeps the visible cells under their keys and keeps the selection; it
// only rebuilds headers and heights and re-clamps the offset.
void TableView::remeasure()
{
    for (const Section& section : std::as_const(m_sections)) {
        if (section.header) {
            // Out of sight at once: the new headers take their places now.
            section.header->hide();
            section.header->deleteLater();
        }
    }
    measure();
    applyOffset(clamped(m_offset));
}

void TableView::setTableFooterView(QWidget* view)
{
    // Setting the same footer again keeps it; a different one replaces and deletes the old.
    if (m_footer && m_footer != view)
        m_footer->deleteLater();
    m_footer = view;
    if (view)
        view->setParent(m_viewport);
    remeasure();
}

void TableView::deleteRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation)
{
    hideDeleteConfirmation();
    // The slide's completion may run after the table is gone; then the cell is left alone.
    QPointer<TableView> self(this);
    for (const IndexPath& path : indexPaths) {
        // A deleted row that is off screen has no cell to animate; remeasuring alone removes it.
        TableViewCell* cell = m_visible.take(keyOf(path));
        if (!cell)
            continue;
        if (animation == RowAnimation::None) {
            enqueue(cell);
            continue;
        }
        // The cell leaves by itself; it is a spare again once it is out.
        cell->raise();
        ViewLeaving::setLeaving(cell);
        const int fromX = cell->x();
        // The cell slides left by its x plus its width, ending just past the left edge: from x 0
        // with width 320 it travels 320 to -320.
        const int travel = fromX + cell->width();
        Animation::start(cell, kRowSlideMs,
            [cell, fromX, travel](qreal progress) { cell->move(fromX - qRound(travel * progress), cell->y()); },
            [self, cell](bool) {
                if (self)
                    self->enqueue(cell);
            });
    }
    // Rows below the deleted ones move up: their cells are asked for anew.
    for (TableViewCell* cell : std::as_const(m_visible))
        enqueue(cell);
    m_visible.clear();
    m_selected.reset();
    remeasure();
}

void TableView::reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation)
{
    Q_UNUSED(animation); // rows are always redrawn in place
    for (const IndexPath& path : indexPaths) {
        // A revealed delete button is put away only when it sat on one of the reloaded rows.
        if (m_editingRow && *m_editingRow == path)
            hideDeleteConfirmation();
        // Only the reloaded rows lose their cells; the layout in remeasure() asks the data source
        // for new ones.
        if (TableViewCell* cell = m_visible.take(keyOf(path)))
            enqueue(cell);
    }
    remeasure();
}

void TableView::reloadSections(const QList<int>& sections, RowAnimation animation)
{
    Q_UNUSED(animation); // the rows below move at once
    hideDeleteConfirmation();
    // Rows below a reloaded section may move: every row is asked for anew,
    // which keeps the reuse of cells simple.
    for (TableViewCell* cell : std::as_const(m_visible))
        enqueue(cell);
    m_visible.clear();
    // The selection survives unless it lies in a reloaded section.
    if (m_selected && sections.contains(m_selected->section))
        m_selected.reset();
    remeasure();
}

void TableView::leftSwiped(const QPoint& at)
{
    // The swipe took the release: the press must not go on dragging.
    if (m_pressed) {
        m_pressed = false;
        m_dragging = false;
        // The swipe's recogniser took the release, so the table snaps back to where the press
        // started instead of keeping any scroll the press made.
        applyOffset(clamped(m_pressOffset));
    }
    const bool wasShowing = m_editingRow.has_value();
    hideDeleteConfirmation();
    m_swallowTap = false;
    updateDeleteShield();
    // A swipe that put a button away, or one made in editing mode, reveals nothing new.
    if (wasShowing || m_editing)
        return;
    // The swipe's start is in viewport coordinates; adding the offset turns it into content
    // coordinates.
    const std::optional<IndexPath> path = indexPathForRowAtPoint(at + m_offset);
    TableViewDataSource* source = m_dataSource.get();
    if (path && source && source->canEditRowAtIndexPath(this, *path))
        showDeleteConfirmation(*path);
}

void TableView::showDeleteConfirmation(const IndexPath& indexPath)
{
    TableViewCell* cell = cellForRowAtIndexPath(indexPath);
    // Only a row with a cell on screen can show the button.
    if (!cell)
        return;
    TableViewDelegate* delegate = m_delegate.get();
    const QString title = delegate ? delegate->titleForDeleteConfirmationButtonForRowAtIndexPath(this, indexPath)
                                   : QStringLiteral("删除");
    m_editingRow = indexPath;
    // A new button each time, in the viewport; hideDeleteConfirmation() deletes it. The layout
    // shifts the row left and puts the button in the gap on the right.
    m_deleteButton = new QPushButton(title, m_viewport);
    m_deleteButton->setObjectName(QStringLiteral("deleteConfirmationButton"));
    m_deleteButton->setFocusPolicy(Qt::NoFocus);
    m_deleteButton->setStyleSheet(QStringLiteral("QPushButton { background: #ff3b30; color: white; font-size: 16px; border: none; }"));
    connect(m_deleteButton, &QPushButton::clicked, this, &TableView::commitDelete);
    updateDeleteShield();
    layoutRows();
    m_deleteButton->show();
}

void TableView::updateDeleteShield()
{
    // It stays until the release of the touch that put the button away.
    const bool shields = m_editingRow.has_value() || (m_pressed && m_swallowTap);
    if (!shields) {
        m_deleteShield->hide();
        return;
    }
    m_deleteShield->setGeometry(m_viewport->rect());
    m_deleteShield->show();
    m_deleteShield->raise();
    // The button goes above the shield, so it still takes its own tap.
    if (m_deleteButton)
        m_deleteButton->raise();
}

void TableView::hideDeleteConfirmation()
{
    // The button goes even when no row is recorded as showing it.
    if (m_deleteButton) {
        m_deleteButton->hide();
        m_deleteButton->deleteLater();
        m_deleteButton = nullptr;
    }
    if (!m_editingRow)
        return;
    const IndexPath path = *m_editingRow;
    m_editingRow.reset();
    updateDeleteShield();
    // The row slides back to x 0 from its shifted place.
    if (TableViewCell* cell = cellForRowAtIndexPath(path))
        cell->move(0, cell->y());
}

void TableView::commitDelete()
{
    if (!m_editingRow)
        return;
    // Copied first, because hideDeleteConfirmation() clears m_editingRow.
    const IndexPath path = *m_editingRow;
    hideDeleteConfirmation();
    if (TableViewDataSource* source = m_dataSource.get())
        source->commitEditingStyle(this, TableViewDataSource::EditingStyle::Delete, path);
}

void TableView::deleteControlTapped()
{
    // The sender is the cell: its deleteControlTapped signal is connected in
    // placeEditingControls(). A tap on the control of the row already showing the button only puts
    // it away.
    auto* cell = qobject_cast<TableViewCell*>(sender());
    const std::optional<IndexPath> path = indexPathForCell(cell);
    const bool showingThere = path && m_editingRow && *m_editingRow == *path;
    hideDeleteConfirmation();
    if (path && !showingThere)
        showDeleteConfirmation(*path);
}

void TableView::placeEditingControls(TableViewCell* cell, const IndexPath& indexPath)
{
    TableViewDataSource* source = m_dataSource.get();
    // Controls are wanted only in editing mode and where the data source allows them. A cell that
    // never had controls is skipped; one that had them gets them hidden.
    const bool deletes = m_editing && source && source->canEditRowAtIndexPath(this, indexPath);
    const bool moves = m_editing && source && source->canMoveRowAtIndexPath(this, indexPath);
    if (!deletes && !moves && !cell->deleteControl() && !cell->reorderControl())
        return;
    cell->setEditingControls(deletes, moves);
    // UniqueConnection because this runs at every layout for every cell shown.
    connect(cell, &TableViewCell::deleteControlTapped, this, &TableView::deleteControlTapped, Qt::UniqueConnection);
}

void TableView::beginRowMove(const IndexPath& indexPath, int pressY)
{
    const QRect rect = rectForRowAtIndexPath(indexPath);
    if (rect.isNull())
        return;
    // grabDy is the finger's distance below the row's top in content coordinates. A press at
    // viewport y 100 with offset 200 on a row whose top is 280 gives 20, so the row keeps its
    // place under the finger.
    m_rowMove = RowMove{indexPath, pressY + m_offset.y() - rect.top(), rect.top()};
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->raise();
    layoutRows();
}

void TableView::dragRowTo(int y)
{
    const Section& section = m_sections[m_rowMove->from.section];
    const int height = section.rowHeights[m_rowMove->from.row];
    const int first = section.rowTops.first();
    // The dragged row stays inside its section. With three 44-high rows at tops 0, 44 and 88,
    // cellTop is held between 0 and 88 + 44 - 44 = 88. It needs a row move in progress.
    const int last = section.rowTops.last() + section.rowHeights.last() - height;
    m_rowMove->cellTop = qBound(first, y + m_offset.y() - m_rowMove->grabDy, last);
    layoutRows();
}

int TableView::rowMoveDestination() const
{
    const Section& section = m_sections[m_rowMove->from.section];
    // target is the dragged row's top relative to the section's first row; place p's top is the
    // sum of the heights of the first p other rows.
    const int target = m_rowMove->cellTop - section.rowTops.first();
    // The place whose top, the other rows closed up around it, is nearest.
    int best = 0;
    int bestDistance = qAbs(target);
    int top = 0;
    int place = 0;
    for (int r = 0; r < section.rowHeights.size(); ++r) {
        if (r == m_rowMove->from.row)
            continue;
        top += section.rowHeights[r];
        ++place;
        // Rows 44 high with row 0 dragged to target 50: place 1 is 6 away and place 2 is 38, so
        // the result is 1. Ties keep the earlier place.
        if (qAbs(top - target) < bestDistance) {
            bestDistance = qAbs(top - target);
            best = place;
        }
    }
    return best;
}

int TableView::shownRowTop(int section, int row) const
{
    const Section& rows = m_sections[section];
    if (!m_rowMove || m_rowMove->from.section != section)
        return rows.rowTops[row];
    const int from = m_rowMove->from.row;
    if (row == from)
        return m_rowMove->cellTop;
    // The rows between the old and the new place make room.
    const int to = rowMoveDestination();
    // Moving down from row 0 to place 2, rows 1 and 2 rise by the dragged row's height; moving up,
    // the rows between shift down by it.
    if (from < to && row > from && row <= to)
        return rows.rowTops[row] - rows.rowHeights[from];
    if (to < from && row >= to && row < from)
        return rows.rowTops[row] + rows.rowHeights[from];
    return rows.rowTops[row];
}

void TableView::endRowMove()
{
    // Copied before the reset, which the layout below needs so the rows drop back to their stored
    // tops.
    const RowMove move = *m_rowMove;
    const int to = rowMoveDestination();
    m_rowMove.reset();
    const int s = move.from.section;
    const int from = move.from.row;
    if (to == from) {
        layoutRows();
        return;
    }
    Section& section = m_sections[s];
    // The heights follow the moved row, and the tops are rebuilt from the section's first top.
    section.rowHeights.move(from, to);
    int y = section.rowTops.first();
    for (int r = 0; r < section.rowTops.size(); ++r) {
        section.rowTops[r] = y;
        y += section.rowHeights[r];
    }
    // The cells go with their rows.
    QHash<qint64, TableViewCell*> moved;
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        const IndexPath path{int(it.key() >> 32), int(quint32(it.key()))};
        int row = path.row;
        if (path.section == s) {
            // The cells on screen are re-keyed by the same rule shownRowTop() used, so each stays
            // with its row.
            if (row == from)
                row = to;
            else if (from < to && row > from && row <= to)
                --row;
            else if (to < from && row >= to && row < from)
                ++row;
        }
        moved.insert(keyOf({path.section, row}), it.value());
    }
    m_visible = moved;
    m_selected.reset();
    layoutRows();
    // The data source hears of the move only after the table has laid out the new order.
    if (TableViewDataSource* source = m_dataSource.get())
        source->moveRowAtIndexPath(this, move.from, IndexPath{s, to});
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const
{
    // A linear search over the cells on screen; a cell not shown gives no path.
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        if (it.value() == cell)
            return IndexPath{int(it.key() >> 32), int(quint32(it.key()))};
    }
    return std::nullopt;
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& identifier)
{
    auto found = m_reusable.find(identifier);
    if (found == m_reusable.end() || found->isEmpty())
        return nullptr;
    // The newest spare with that identifier comes back, prepared for reuse; none gives null.
    TableViewCell* cell = found->takeLast();
    cell->prepareForReuse();
    return cell;
}

void TableView::enqueue(TableViewCell* cell)
{
    if (!cell)
        return;
    // A spare stays a child of the viewport, hidden and deselected, until handed out again.
    cell->hide();
    cell->setSelected(false, false);
    m_reusable[cell->reuseIdentifier()].append(cell);
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const
{
    return m_visible.value(keyOf(indexPath), nullptr);
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const
{
    // Built in section and row order rather than the hash's order.
    QList<IndexPath> paths;
    for (int s = 0; s < m_sections.size(); ++s) {
        for (int r = 0; r < m_sections[s].rowTops.size(); ++r) {
            if (m_visible.contains(keyOf({s, r})))
                paths.append({s, r});
        }
    }
    return paths;
}

QList<TableViewCell*> TableView::visibleCells() const
{
    QList<TableViewCell*> cells;
    for (const IndexPath& path : indexPathsForVisibleRows())
        cells.append(cellForRowAtIndexPath(path));
    return cells;
}

QRect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const
{
    if (!isKnown(indexPath))
        return QRect();
    const Section& section = m_sections[indexPath.section];
    // In content coordinates, full width, at the row's stored top, without the shift of a row
    // being dragged.
    return QRect(0, section.rowTops[indexPath.row], width(), section.rowHeights[indexPath.row]);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPoint& contentPoint) const
{
    // A point left or right of the table is on no row. Header gaps and zero-height rows are never
    // matched either.
    if (contentPoint.x() < 0 || contentPoint.x() >= width())
        return std::nullopt;
    for (int s = 0; s < m_sections.size(); ++s) {
        const Section& section = m_sections[s];
        for (int r = 0; r < section.rowTops.size(); ++r) {
            if (contentPoint.y() >= section.rowTops[r] && contentPoint.y() < section.rowTops[r] + section.rowHeights[r])
                return IndexPath{s, r};
        }
    }
    return std::nullopt;
}

void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated)
{
    if (!isKnown(indexPath))
        return;
    // Only one row is selected at a time. A row without a cell is still recorded, and layoutRows()
    // marks its cell when it is made.
    if (m_selected && *m_selected != indexPath)
        deselectRowAtIndexPath(*m_selected, animated);
    m_selected = indexPath;
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated)
{
    if (m_selected && *m_selected == indexPath)
        m_selected.reset();
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false, animated);
}

int TableView::maxOffsetY() const
{
    // Content 1000 high in a 400-high table scrolls at most 600; content that fits does not
    // scroll.
    return qMax(0, m_contentHeight - height());
}

QPoint TableView::clamped(const QPoint& offset) const
{
    // The horizontal offset is always 0.
    return QPoint(0, qBound(0, offset.y(), maxOffsetY()));
}

void TableView::setContentOffset(const QPoint& offset, qint64 durationMs)
{
    // A running scroll animation is stopped so two never move the offset at once.
    Animation::stopAll(this);
    const QPoint target = clamped(offset);
    if (durationMs <= 0 || target == m_offset) {
        applyOffset(target);
        return;
    }
    const QPoint from = m_offset;
    QPointer<TableView> self(this);
    // A linear step from the start to the clamped target; the self guard keeps a step from
    // reaching a destroyed table.
    Animation::start(this, durationMs, [self, from, target](qreal progress) {
        if (self)
            self->applyOffset(from + (target - from) * progress);
    });
}

void TableView::applyOffset(const QPoint& offset)
{
    m_offset = offset;
    layoutRows();
}

void TableView::layoutRows()
{
    // A data source that reloads from inside cellForRow must not re-enter.
    if (m_inLayout)
        return;
    // Set here and cleared at the end; any nested call in between returns at once.
    m_inLayout = true;
    const int top = m_offset.y();
    const int bottom = top + height();

    QHash<qint64, TableViewCell*> keep;
    // First pass: a cell stays only while its shown rect meets the viewport, or while it is the
    // row being dragged. A path that no longer exists has an invalid rect, so its cell goes back
    // to the spares.
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        const IndexPath path{int(it.key() >> 32), int(quint32(it.key()))};
        QRect rect = rectForRowAtIndexPath(path);
        if (rect.isValid())
            rect.moveTop(shownRowTop(path.section, path.row));
        if (m_rowMove && m_rowMove->from == path)
            keep.insert(it.key(), it.value());
        else if (rect.isValid() && rect.bottom() >= top && rect.top() < bottom)
            keep.insert(it.key(), it.value());
        else
            enqueue(it.value());
    }
    m_visible = keep;

    for (int s = 0; s < m_sections.size(); ++s) {
        Section& section = m_sections[s];
        if (section.header) {
            // Headers scroll with the content and never stick at the top.
            section.header->setGeometry(0, section.top - top, width(), section.headerHeight);
            section.header->show();
        }
        for (int r = 0; r < section.rowTops.size(); ++r) {
            const int rowTop = shownRowTop(s, r);
            const int rowHeight = section.rowHeights[r];
            const bool dragged = m_rowMove && m_rowMove->from == IndexPath{s, r};
            // Rows out of view or with no height are skipped, but the dragged row is always
            // placed, even off screen.
            if (!dragged && (rowTop + rowHeight <= top || rowTop >= bottom || rowHeight == 0))
                continue;
            const qint64 key = keyOf({s, r});
            TableViewCell* cell = m_visible.value(key, nullptr);
            if (!cell) {
                TableViewDataSource* source = m_dataSource.get();
                // The data source supplies the cell, normally through
                // dequeueReusableCellWithIdentifier(). A null cell leaves the row empty.
                cell = source ? source->cellForRowAtIndexPath(this, {s, r}) : nullptr;
                if (!cell)
                    continue;
                cell->setParent(m_viewport);
                // A cell handed out again must not stay among the spares.
                for (auto& spares : m_reusable)
                    spares.removeAll(cell);
                // A new cell picks up the recorded selection.
                cell->setSelected(m_selected && *m_selected == IndexPath{s, r}, false);
                m_visible.insert(key, cell);
            }
            const bool editing = m_editingRow && *m_editingRow == IndexPath{s, r};
            // The row with a revealed delete button is shifted left by the button's width, and the
            // button fills the gap on the right.
            cell->setGeometry(editing ? -kDeleteButtonWidth : 0, rowTop - top, width(), rowHeight);
            placeEditingControls(cell, {s, r});
            cell->show();
            if (editing && m_deleteButton)
                m_deleteButton->setGeometry(width() - kDeleteButtonWidth, rowTop - top, kDeleteButtonWidth, rowHeight);
        }
    }
    if (m_footer) {
        m_footer->setGeometry(0, m_footerTop - top, width(), m_footerHeight);
        m_footer->setVisible(m_footerHeight > 0);
    }
    if (m_rowMove) {
        // The dragged cell goes over the rows it passes.
        if (TableViewCell* cell = cellForRowAtIndexPath(m_rowMove->from))
            cell->raise();
    }
    // Cells and headers placed anew come on top: the shield goes over them again.
    if (m_deleteShield->isVisible())
        updateDeleteShield();
    m_inLayout = false;
}

void TableView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_viewport->setGeometry(rect());
    // A resize re-clamps the offset: a taller table has a smaller maximum, and the rows are laid
    // out for the new height.
    applyOffset(clamped(m_offset));
}

void TableView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}

// Where the pointer is, from its place on the screen: a press or release
// that reaches the table from a row's control is otherwise placed by where
// that row is now, and a reload may have moved the row under the finger.
namespace {
namespace table_view {
QPoint pointerIn(const QWidget* view, const QMouseEvent* event)
{
    return view->mapFromGlobal(event->globalPosition()).toPoint();
}
} // namespace table_view
} // namespace

void TableView::mousePressEvent(QMouseEvent* event)
{
    // Other buttons are ignored so they reach the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A press stops any flick or scroll animation in progress.
    Animation::stopAll(this);
    if (m_editing) {
        // A press on a reorder handle drags its row, not the content.
        QWidget* target = m_viewport->childAt(table_view::pointerIn(this, event));
        // In editing mode only the nearest cell above the pressed widget counts. A press elsewhere
        // in it leaves the loop and becomes an ordinary press.
        for (QWidget* view = target; view && view != m_viewport; view = view->parentWidget()) {
            auto* cell = qobject_cast<TableViewCell*>(view);
            if (!cell)
                continue;
            QWidget* handle = cell->reorderControl();
            const std::optional<IndexPath> path = indexPathForCell(cell);
            if (handle && handle->isVisible() && (target == handle || handle->isAncestorOf(target)) && path) {
                hideDeleteConfirmation();
                beginRowMove(*path, table_view::pointerIn(this, event).y());
                event->accept();
                return;
            }
            break;
        }
    }
    // A touch beside a revealed delete button only puts it away.
    m_swallowTap = m_editingRow.has_value();
    // Set before hideDeleteConfirmation(), which updates the shield: with m_pressed and
    // m_swallowTap both true the shield stays up until this press is released.
    m_pressed = true;
    hideDeleteConfirmation();
    m_dragging = false;
    m_pressPos = table_view::pointerIn(this, event);
    m_pressOffset = m_offset;
    // Kept for the release, where tapped() asks whether a child of the row takes the tap.
    m_pressTarget = m_viewport->childAt(m_pressPos);
    // The press time tells a long press from a tap at release.
    m_pressTime = PlatformClock::instance().elapsedMs();
    m_dragTrail.clear();
    event->accept();
}

void TableView::mouseMoveEvent(QMouseEvent* event)
{
    // During a row move every move drags the row; the content does not scroll.
    if (m_rowMove) {
        dragRowTo(table_view::pointerIn(this, event).y());
        return;
    }
    if (!m_pressed)
        return;
    // Only a real move is checked this way. mouseReleaseEvent() also passes its release through
    // here, and a release is not a MouseMove.
    if (event->type() == QEvent::MouseMove && !(event->buttons() & Qt::LeftButton)) {
        // The finger is up, though its release went elsewhere (a tap that
        // reloads the rows hides the widget it lands on): the touch is over.
        m_pressed = false;
        m_dragging = false;
        m_swallowTap = false;
        updateDeleteShield();
        return;
    }
    const QPoint delta = table_view::pointerIn(this, event) - m_pressPos;
    // Movement of at most kDragSlop, counted as the Manhattan length, leaves the press a tap.
    if (!m_dragging && delta.manhattanLength() <= kDragSlop)
        return;
    if (!m_dragging) {
        m_dragging = true;
        // The delegate hears once per drag, when it starts.
        m_delegate.call(&TableViewDelegate::scrollViewWillBeginDragging, this);
    }
    m_dragTrail.add(table_view::pointerIn(this, event).y());
    // The offset moves against the finger from where the press began: a finger 30 pixels higher
    // scrolls 30 further down, clamped at both ends.
    applyOffset(clamped(m_pressOffset - QPoint(0, delta.y())));
}

void TableView::endDrag(int releaseY)
{
    // How far the finger went in the last moments before it let go.
    const int travel = m_dragTrail.recentTravel(releaseY);
    m_dragTrail.clear();
    // A slow release ends the drag where it stands.
    if (qAbs(travel) < DragTrail::kFlickMinDistance)
        return;
    m_delegate.call(&TableViewDelegate::scrollViewWillBeginDecelerating, this);
    // The flick carries on by twice the recent travel over kDecelerateMs; setContentOffset()
    // clamps the target.
    setContentOffset(m_offset - QPoint(0, travel * 2), kDecelerateMs);
}

void TableView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_rowMove && event->button() == Qt::LeftButton) {
        // The row is dragged to the release point first, so it lands where the finger let go.
        dragRowTo(table_view::pointerIn(this, event).y());
        endRowMove();
        return;
    }
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    // The release point counts as a last move, so a drag ends where the finger let go and a long
    // enough release turns the press into a drag.
    mouseMoveEvent(event);
    m_pressed = false;
    if (m_dragging)
        endDrag(table_view::pointerIn(this, event).y());
    else if (!m_swallowTap)
        tapped(table_view::pointerIn(this, event), m_pressTarget);
    m_swallowTap = false;
    m_dragging = false;
    // With both flags cleared the shield comes down, unless a delete button is still showing.
    updateDeleteShield();
}

void TableView::tapped(const QPoint& at, QWidget* pressed)
{
    const std::optional<IndexPath> path = indexPathForRowAtPoint(at + m_offset);
    // Taps on no row, and taps in editing mode, select nothing.
    if (!path || m_editing)
        return;
    TableViewCell* cell = cellForRowAtIndexPath(*path);
    const bool heldLong = PlatformClock::instance().elapsedMs() - m_pressTime >= GestureRecognizer::kLongPressMs;
    // The row's cell is the boundary of the search, or the viewport when the row has no cell.
    if (pressed && table_view::tapBelongsToAChild(pressed, cell ? static_cast<QWidget*>(cell) : m_viewport, heldLong))
        return;
    // The delegate hears the old row deselected before the new one is selected. A tap on the row
    // already selected reports the selection again.
    if (m_selected && *m_selected != *path) {
        const IndexPath previous = *m_selected;
        deselectRowAtIndexPath(previous, false);
        m_delegate.call(&TableViewDelegate::didDeselectRowAtIndexPath, this, previous);
    }
    selectRowAtIndexPath(*path, false);
    m_delegate.call(&TableViewDelegate::didSelectRowAtIndexPath, this, *path);
}

void TableView::wheelEvent(QWheelEvent* event)
{
    // Content that fits leaves the wheel to the parent.
    if (m_contentHeight <= height()) {
        QWidget::wheelEvent(event);
        return;
    }
    const QPoint pixels = event->pixelDelta();
    // A pixel delta is used when given; otherwise one 120-unit notch scrolls 40 pixels.
    const int dy = !pixels.isNull() ? pixels.y() : event->angleDelta().y() / 3;
    Animation::stopAll(this);
    applyOffset(clamped(m_offset - QPoint(0, dy)));
    event->accept();
}
