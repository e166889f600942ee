#include "platform/PickerView.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// A wheel scrolls half its height past either end, so that any row, the
// first and the last and the one row of a unit wheel too, can sit in the
// middle as on a phone's picker.
class PickerWheel : public QListWidget {
public:
    using QListWidget::QListWidget;

    void centreTheCurrentRow()
    {
        if (QListWidgetItem* item = currentItem())
            scrollToItem(item, QAbstractItemView::PositionAtCenter);
    }

protected:
    void updateGeometries() override
    {
        QListWidget::updateGeometries();
        const int rowHeight = count() > 0 ? item(0)->sizeHint().height() : 0;
        const int margin = qMax(0, (viewport()->height() - rowHeight) / 2);
        // Every row of a wheel is equally high.
        const int lastRowTop = qMax(0, count() - 1) * rowHeight;
        verticalScrollBar()->setRange(-margin, lastRowTop - margin);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QListWidget::resizeEvent(event);
        centreTheCurrentRow();
    }
};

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
    const int count = m_dataSource ? qMax(0, m_dataSource->numberOfComponents(this)) : 0;
    while (m_wheels.size() > count)
        delete m_wheels.takeLast();
    while (m_wheels.size() < count) {
        auto* wheel = new PickerWheel(this);
        wheel->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        const int component = int(m_wheels.size());
        wheel->setObjectName(QStringLiteral("pickerWheel%1").arg(component));
        wheel->setFrameShape(QFrame::NoFrame);
        wheel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        wheel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        wheel->setStyleSheet(QStringLiteral("QListWidget::item:selected { color: black; background: #e6e6e6; }"));
        connect(wheel, &QListWidget::itemClicked, this, [this, wheel](QListWidgetItem* item) {
            pickRow(wheel->row(item), int(m_wheels.indexOf(wheel)));
        });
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
    wheel->clear();
    const int rows = m_dataSource ? qMax(0, m_dataSource->numberOfRows(this, component)) : 0;
    const int height = m_delegate ? m_delegate->rowHeightForComponent(this, component) : 36;
    for (int row = 0; row < rows; ++row) {
        auto* item = new QListWidgetItem(m_delegate ? m_delegate->titleForRow(this, row, component) : QString());
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(0, height));
        wheel->addItem(item);
    }
    if (rows > 0)
        wheel->setCurrentRow(qBound(0, previous, rows - 1));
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
    wheel->scrollToItem(wheel->item(row), QAbstractItemView::PositionAtCenter);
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
