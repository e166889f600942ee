#include "platform/PickerView.h"

#include "platform/Animation.h"
#include "platform/DragTrail.h"
#include "platform/PlatformClock.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <functional>

namespace {
namespace picker_view {

const QColor kBandColour(0xe6, 0xe6, 0xe6);
// A flick glides on this many times the distance the finger went in its last moments.
constexpr int kGlideReach = 2;

// One wheel. It scrolls half its height past either end, so that any row,
// the first and the last and the one row of a unit wheel too, can sit in the
// middle as on a phone's picker. It follows the mouse wheel and the finger
// itself and, once they let go, comes to rest on a whole row in the middle:
// that row is what it reports as picked.
class PickerWheel : public QListWidget {
public:
    using Picked = std::function<void(PickerWheel* wheel, int row)>;

    PickerWheel(QWidget* parent, Picked picked)
        : QListWidget(parent)
        , m_picked(std::move(picked))
        , m_rest(this)
    {
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The band shows the pick; rows are never highlighted, nor focused.
        setSelectionMode(QAbstractItemView::NoSelection);
        setFocusPolicy(Qt::NoFocus);
        setAutoScroll(false);
        QObject::connect(&m_rest, &PlatformTimer::timeout, this, [this] { settle(offset(), PickerView::kSettleMs); });
    }

    int pitch() const { return count() > 0 ? item(0)->sizeHint().height() : 0; }
    // The empty space above the first row when it sits in the middle.
    int margin() const { return qMax(0, (viewport()->height() - pitch()) / 2); }
    QRect band() const { return QRect(0, margin(), viewport()->width(), pitch()); }

    void showRowInTheMiddle(int row)
    {
        stopTurning();
        // The rows may have changed since the range was last set.
        updateGeometries();
        if (row >= 0 && row < count())
            setOffset(offsetOf(row));
    }
    void centreTheCurrentRow() { showRowInTheMiddle(currentRow()); }

    // Ends a glide or a wheel's rest where the wheel is, without a pick.
    void stopTurning()
    {
        m_rest.stop();
        if (m_glide)
            m_glide->cancel();
        m_glide = nullptr;
    }

protected:
    void updateGeometries() override
    {
        // The list's own range starts at 0 and would pull a first row in the
        // middle back to the top.
        const int kept = offset();
        QListWidget::updateGeometries();
        // Every row of a wheel is equally high.
        verticalScrollBar()->setRange(offsetOf(0), offsetOf(qMax(0, count() - 1)));
        setOffset(kept);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QListWidget::resizeEvent(event);
        centreTheCurrentRow();
    }
    void scrollContentsBy(int dx, int dy) override
    {
        QListWidget::scrollContentsBy(dx, dy);
        // The band stays where it is while the rows move under it.
        viewport()->update();
    }
    void paintEvent(QPaintEvent* event) override
    {
        {
            QPainter painter(viewport());
            painter.fillRect(band(), kBandColour);
        }
        QListWidget::paintEvent(event);
    }

    void wheelEvent(QWheelEvent* event) override
    {
        const QPoint pixels = event->pixelDelta();
        // A notch (120) turns the wheel by one row.
        const int dy = !pixels.isNull() ? pixels.y() : qRound(event->angleDelta().y() * pitch() / 120.0);
        if (dy == 0 || count() == 0) {
            event->ignore();
            return;
        }
        if (m_glide)
            m_glide->cancel();
        m_glide = nullptr;
        setOffset(offset() - dy);
        m_rest.start(PickerView::kWheelRestMs, false);
        event->accept();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        // A finger catches a turning wheel where it is.
        stopTurning();
        m_pressed = true;
        m_dragging = false;
        m_pressY = event->position().toPoint().y();
        m_pressOffset = offset();
        m_trail.clear();
        event->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_pressed)
            return;
        const int y = event->position().toPoint().y();
        if (!m_dragging && qAbs(y - m_pressY) <= PickerView::kDragSlop)
            return;
        m_dragging = true;
        m_trail.add(y);
        setOffset(m_pressOffset - (y - m_pressY));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!m_pressed || event->button() != Qt::LeftButton)
            return;
        mouseMoveEvent(event);
        m_pressed = false;
        const int y = event->position().toPoint().y();
        if (m_dragging) {
            m_dragging = false;
            const int travel = m_trail.recentTravel(y);
            m_trail.clear();
            if (qAbs(travel) >= DragTrail::kFlickMinDistance)
                settle(offset() - travel * kGlideReach, PickerView::kGlideMs);
            else
                settle(offset(), PickerView::kSettleMs);
            return;
        }
        if (QListWidgetItem* tapped = itemAt(event->position().toPoint())) {
            settle(offsetOf(row(tapped)), PickerView::kSettleMs);
            return;
        }
        // A tap beside the rows leaves a wheel caught between two where it lands.
        if (offset() != offsetOf(nearestRowTo(offset())))
            settle(offset(), PickerView::kSettleMs);
    }

private:
    int offset() const { return verticalScrollBar()->value(); }
    // The offset that shows the row in the middle.
    int offsetOf(int row) const { return row * pitch() - margin(); }
    void setOffset(int value) { verticalScrollBar()->setValue(value); }
    int nearestRowTo(int at) const
    {
        const int step = pitch();
        if (count() == 0 || step <= 0)
            return -1;
        return qBound(0, qRound(qreal(at + margin()) / step), count() - 1);
    }

    // Glides to the row nearest the offset `towards`, then picks it.
    void settle(int towards, qint64 durationMs)
    {
        stopTurning();
        const int row = nearestRowTo(towards);
        if (row < 0)
            return;
        const int from = offset();
        const int to = offsetOf(row);
        QPointer<PickerWheel> self(this);
        m_glide = Animation::start(
            this, from == to ? 0 : durationMs,
            [self, from, to](qreal progress) {
                if (self)
                    self->setOffset(from + qRound((to - from) * progress));
            },
            [self, row](bool) {
                if (!self)
                    return;
                self->m_glide = nullptr;
                self->m_picked(self, row);
            },
            QEasingCurve::OutCubic);
    }

    Picked m_picked;
    PlatformTimer m_rest;
    QPointer<Animation> m_glide;
    bool m_pressed = false;
    bool m_dragging = false;
    int m_pressY = 0;
    int m_pressOffset = 0;
    DragTrail m_trail;
};

PickerWheel* asWheel(QListWidget* list)
{
    return static_cast<PickerWheel*>(list);
}

} // namespace picker_view
} // namespace

PickerView::PickerView(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
}

void PickerView::reloadAllComponents()
{
    using picker_view::PickerWheel;
    const int count = m_dataSource ? qMax(0, m_dataSource->numberOfComponents(this)) : 0;
    // A wheel may be telling its pick right now: it goes once that is over.
    while (m_wheels.size() > count) {
        QListWidget* gone = m_wheels.takeLast();
        picker_view::asWheel(gone)->stopTurning();
        gone->hide();
        gone->setObjectName(QString());
        layout()->removeWidget(gone);
        gone->deleteLater();
    }
    while (m_wheels.size() < count) {
        auto* wheel = new PickerWheel(this, [this](PickerWheel* turned, int row) {
            pickRow(row, int(m_wheels.indexOf(turned)));
        });
        wheel->setObjectName(QStringLiteral("pickerWheel%1").arg(m_wheels.size()));
        static_cast<QHBoxLayout*>(layout())->addWidget(wheel);
        m_wheels.append(wheel);
    }
    for (int component = 0; component < count; ++component)
        fillWheel(component);
}

void PickerView::reloadComponent(int component)
{
    if (component >= 0 && component < m_wheels.size())
        fillWheel(component);
}

void PickerView::fillWheel(int component)
{
    QListWidget* wheel = m_wheels.at(component);
    const int previous = wheel->currentRow();
    const QSignalBlocker blocker(wheel);
    picker_view::asWheel(wheel)->stopTurning();
    wheel->clear();
    const int rows = m_dataSource ? qMax(0, m_dataSource->numberOfRows(this, component)) : 0;
    const int height = m_delegate ? m_delegate->rowHeightForComponent(this, component) : 36;
    for (int row = 0; row < rows; ++row) {
        auto* item = new QListWidgetItem(m_delegate ? m_delegate->titleForRow(this, row, component) : QString());
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(0, height));
        wheel->addItem(item);
    }
    if (rows > 0) {
        wheel->setCurrentRow(qBound(0, previous, rows - 1));
        picker_view::asWheel(wheel)->centreTheCurrentRow();
    }
}

int PickerView::numberOfRowsInComponent(int component) const
{
    return component >= 0 && component < m_wheels.size() ? m_wheels.at(component)->count() : 0;
}

int PickerView::selectedRowInComponent(int component) const
{
    return component >= 0 && component < m_wheels.size() ? m_wheels.at(component)->currentRow() : -1;
}

void PickerView::selectRow(int row, int component, bool animated)
{
    Q_UNUSED(animated);
    if (component < 0 || component >= m_wheels.size())
        return;
    QListWidget* wheel = m_wheels.at(component);
    if (row < 0 || row >= wheel->count())
        return;
    const QSignalBlocker blocker(wheel);
    wheel->setCurrentRow(row);
    picker_view::asWheel(wheel)->showRowInTheMiddle(row);
}

void PickerView::pickRow(int row, int component)
{
    selectRow(row, component, true);
    if (m_delegate && selectedRowInComponent(component) == row)
        m_delegate->didSelectRow(this, row, component);
}

QListWidget* PickerView::wheel(int component) const
{
    return component >= 0 && component < m_wheels.size() ? m_wheels.at(component) : nullptr;
}

int PickerView::rowHeight(int component) const
{
    const QListWidget* list = wheel(component);
    return list && list->count() > 0 ? list->item(0)->sizeHint().height() : 0;
}

QRect PickerView::centreBand(int component) const
{
    QListWidget* list = wheel(component);
    return list ? picker_view::asWheel(list)->band() : QRect();
}
