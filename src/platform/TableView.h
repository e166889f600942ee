#pragma once

#include "platform/DelegatePointer.h"
#include "platform/DragTrail.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

class GestureRecognizer;
class QLabel;
class QPushButton;
class TableView;

// A row of a table: its section and its place in that section.
struct IndexPath {
    int section = 0;
    int row = 0;

    friend bool operator==(const IndexPath& a, const IndexPath& b) { return a.section == b.section && a.row == b.row; }
    friend bool operator!=(const IndexPath& a, const IndexPath& b) { return !(a == b); }
};

// One row's view. A table keeps cells only for the rows on screen and hands
// cells that scrolled away back out by their reuse identifier, so whoever
// fills a cell sets everything it shows each time.
class TableViewCell : public QWidget {
    Q_OBJECT
public:
    // How a selected row looks: unchanged, or on a light grey ground.
    enum class SelectionStyle { None, Gray };

    explicit TableViewCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(const QString& identifier) { m_reuseIdentifier = identifier; }

    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style);

    // Where a cell's own views go; it fills the cell.
    QWidget* contentView() const { return m_contentView; }
    // The built-in text, 15 points in from the leading edge; made on first use.
    QLabel* textLabel();

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated);

    // Called when the table hands the cell out again.
    virtual void prepareForReuse() {}

    // In a table's editing mode: the delete control at the leading edge and
    // the reorder handle at the trailing edge, each where the row allows it.
    void setEditingControls(bool showsDelete, bool showsReorder);
    QPushButton* deleteControl() const { return m_deleteControl; }
    QWidget* reorderControl() const { return m_reorderControl; }

Q_SIGNALS:
    void deleteControlTapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_reuseIdentifier;
    SelectionStyle m_selectionStyle = SelectionStyle::Gray;
    QWidget* m_contentView = nullptr;
    QLabel* m_textLabel = nullptr;
    QPushButton* m_deleteControl = nullptr;
    QWidget* m_reorderControl = nullptr;
    bool m_selected = false;
};

// Where a table's rows come from.
class TableViewDataSource {
public:
    enum class EditingStyle { None, Delete };

    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView* tableView)
    {
        Q_UNUSED(tableView);
        return 1;
    }
    virtual int numberOfRowsInSection(TableView* tableView, int section) = 0;
    // A cell filled for the row; the table takes it over.
    virtual TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) = 0;
    // Whether a left swipe on the row reveals its delete button.
    virtual bool canEditRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
        return false;
    }
    // The revealed delete button was tapped. The row stays until the data
    // source drops it and calls deleteRowsAtIndexPaths.
    virtual void commitEditingStyle(TableView* tableView, EditingStyle editingStyle, const IndexPath& indexPath)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(editingStyle);
        Q_UNUSED(indexPath);
    }
    // Whether the row shows a reorder handle in editing mode.
    virtual bool canMoveRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
        return false;
    }
    // A row was dragged by its handle from one place to another of its
    // section; the table already shows it there. A data source that refuses
    // the move reloads the table.
    virtual void moveRowAtIndexPath(TableView* tableView, const IndexPath& sourceIndexPath,
                                    const IndexPath& destinationIndexPath)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(sourceIndexPath);
        Q_UNUSED(destinationIndexPath);
    }
};

// What a table tells, and asks about sizes.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    // The table's rowHeight() unless answered.
    virtual qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath);
    // 0 (no header) unless answered.
    virtual qreal heightForHeaderInSection(TableView* tableView, int section)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(section);
        return 0;
    }
    // The section's header view, made anew at each reload; the table takes it over.
    virtual QWidget* viewForHeaderInSection(TableView* tableView, int section)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(section);
        return nullptr;
    }
    // The title of the button a left swipe reveals.
    virtual QString titleForDeleteConfirmationButtonForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath);
    virtual void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
    }
    virtual void didDeselectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
    }
    // A drag of the content has begun (past the tap's slop).
    virtual void scrollViewWillBeginDragging(TableView* tableView) { Q_UNUSED(tableView); }
    // A drag was let go while moving fast (a flick): the content glides on.
    // A slow drag stops where it was let go, without this call.
    virtual void scrollViewWillBeginDecelerating(TableView* tableView) { Q_UNUSED(tableView); }
};

// A vertical list of rows in sections, without separator lines. Rows are
// laid out from the heights the delegate gives; only the rows on screen hold
// cells. A tap on a row selects it and tells the delegate; a tap that a
// gesture recogniser inside the row takes, or a button, does not. The
// content scrolls by dragging or with the wheel, and the offset can be set,
// at once or animated on the platform clock. A left swipe on a row the data
// source lets edit reveals a delete button at its right; the first touch
// anywhere else on the table only hides it again (no button, tap or selection
// in the rows hears it). In editing mode the rows show a delete control
// (a tap reveals the same delete button) and a reorder handle; a drag by the
// handle moves the row within its section, and taps select nothing.
class TableView : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kDefaultRowHeight = 44;
    // A press that moves further than this is a drag, not a tap.
    static constexpr int kDragSlop = 10;
    static constexpr int kDeleteButtonWidth = 74;
    static constexpr qint64 kRowSlideMs = 250;
    static constexpr qint64 kDecelerateMs = 400;
    // Widths of the editing controls at the two edges of a row.
    static constexpr int kDeleteControlWidth = 40;
    static constexpr int kReorderControlWidth = 50;

    enum class RowAnimation { None, Left, Automatic };

    explicit TableView(QWidget* parent = nullptr);
    ~TableView() override;

    void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
    void setDelegate(TableViewDelegate* delegate) { m_delegate = delegate; }

    qreal rowHeight() const { return m_rowHeight; }
    void setRowHeight(qreal height) { m_rowHeight = height; }

    // Asks the data source and delegate again for everything; the offset is
    // kept (within the new content) and the selection cleared.
    void reloadData();

    // Rows the data source has already dropped: their cells slide out (to the
    // left unless None) and the rows below close up at once.
    void deleteRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation);
    // Asks the data source again for these rows only; the others keep their cells.
    void reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation);
    // Asks again for these sections' headers and rows (a folded section
    // opening or closing); the rows of the others keep their cells.
    void reloadSections(const QList<int>& sections, RowAnimation animation);

    // A view below the last row (an empty one ends the list there); the
    // table takes it over. Its height is its minimum height, else its size hint.
    QWidget* tableFooterView() const { return m_footer; }
    void setTableFooterView(QWidget* view);

    bool isEditing() const { return m_editing; }
    void setEditing(bool editing);

    // The delete button a left swipe (or a delete control) revealed, and its row; null / none when hidden.
    QPushButton* deleteConfirmationButton() const { return m_deleteButton; }
    std::optional<IndexPath> indexPathForDeleteConfirmation() const { return m_editingRow; }

    // A cell set aside under the identifier, or null when none is.
    TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier);

    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfRowsInSection(int section) const;
    // The cell shown for a row; null when the row is off screen or unknown.
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath) const;
    QList<TableViewCell*> visibleCells() const;
    // The row a cell on screen shows.
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    // In content coordinates; empty for an unknown row.
    QRect rectForRowAtIndexPath(const IndexPath& indexPath) const;
    // The row at a point of the content.
    std::optional<IndexPath> indexPathForRowAtPoint(const QPoint& contentPoint) const;

    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    // Neither tells the delegate.
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);

    QSize contentSize() const { return QSize(width(), m_contentHeight); }
    QPoint contentOffset() const { return m_offset; }
    // Kept between 0 and the end of the content; durationMs > 0 animates.
    void setContentOffset(const QPoint& offset, qint64 durationMs = 0);

    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Section {
        int top = 0;
        int headerHeight = 0;
        QPointer<QWidget> header;
        QList<int> rowTops; // in content coordinates
        QList<int> rowHeights;
    };

    void measure();
    int maxOffsetY() const;
    QPoint clamped(const QPoint& offset) const;
    void applyOffset(const QPoint& offset);
    // Places the cells and headers of the rows on screen; cells of rows that
    // left it are set aside for reuse.
    void layoutRows();
    void enqueue(TableViewCell* cell);
    bool isKnown(const IndexPath& indexPath) const;
    void tapped(const QPoint& at, QWidget* pressed);
    void remeasure();
    void leftSwiped(const QPoint& at);
    void showDeleteConfirmation(const IndexPath& indexPath);
    void hideDeleteConfirmation();
    // Shows the layer over the rows while a delete button shows, and until
    // the release of the touch that put it away; hides it otherwise.
    void updateDeleteShield();
    // A drag let go at this y: a flick glides on and says so first.
    void endDrag(int releaseY);
    void commitDelete();
    void deleteControlTapped();
    void placeEditingControls(TableViewCell* cell, const IndexPath& indexPath);
    // A drag by a reorder handle: follows the finger, then settles the row.
    void beginRowMove(const IndexPath& indexPath, int pressY);
    void dragRowTo(int y);
    void endRowMove();
    // Where the dragged row would land, and the shown top of a row meanwhile.
    int rowMoveDestination() const;
    int shownRowTop(int section, int row) const;
    static qint64 keyOf(const IndexPath& indexPath) { return (qint64(indexPath.section) << 32) | quint32(indexPath.row); }

    DelegatePointer<TableViewDataSource> m_dataSource;
    DelegatePointer<TableViewDelegate> m_delegate;
    qreal m_rowHeight = kDefaultRowHeight;
    QList<Section> m_sections;
    int m_contentHeight = 0;
    QPoint m_offset;
    QWidget* m_viewport = nullptr;
    QHash<qint64, TableViewCell*> m_visible;
    QHash<QString, QList<TableViewCell*>> m_reusable;
    std::optional<IndexPath> m_selected;
    QColor m_background = Qt::white;
    bool m_inLayout = false;

    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressPos;
    QPoint m_pressOffset;
    QPointer<QWidget> m_pressTarget;
    bool m_swallowTap = false;
    qint64 m_pressTime = 0;
    // The last positions of a drag, for telling a flick.
    DragTrail m_dragTrail;

    QPointer<QWidget> m_footer;
    int m_footerTop = 0;
    int m_footerHeight = 0;
    QPushButton* m_deleteButton = nullptr;
    QWidget* m_deleteShield = nullptr;
    QPointer<GestureRecognizer> m_leftSwipe;
    std::optional<IndexPath> m_editingRow;
    bool m_editing = false;

    struct RowMove {
        IndexPath from;
        int grabDy = 0;   // from the row's top to the finger
        int cellTop = 0;  // in content coordinates
    };
    std::optional<RowMove> m_rowMove;
};
