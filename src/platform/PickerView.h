#pragma once

#include <QList>
#include <QWidget>

class PickerView;
class QListWidget;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponents(PickerView* picker) = 0;
    virtual int numberOfRows(PickerView* picker, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual QString titleForRow(PickerView* picker, int row, int component) = 0;
    // Points; every row of a wheel is this high.
    virtual int rowHeightForComponent(PickerView* picker, int component)
    {
        Q_UNUSED(picker);
        Q_UNUSED(component);
        return 36;
    }
    virtual void didSelectRow(PickerView* picker, int row, int component)
    {
        Q_UNUSED(picker);
        Q_UNUSED(row);
        Q_UNUSED(component);
    }
};

// A picker of one or more wheels side by side; each wheel has rows and one
// selected row (the first until another is chosen). A person turns a wheel
// with the mouse wheel, a drag or a flick; it comes to rest with the nearest
// row in the grey band across its middle, which is then the selected row, and
// the delegate is told. A tap on a row turns that row to the middle.
class PickerView : public QWidget {
    Q_OBJECT
public:
    // A turn of the mouse wheel rests this long before the wheel settles.
    static constexpr qint64 kWheelRestMs = 150;
    static constexpr qint64 kSettleMs = 200;
    static constexpr qint64 kGlideMs = 400;
    // A press that moves further than this turns the wheel; less is a tap.
    static constexpr int kDragSlop = 6;

    explicit PickerView(QWidget* parent = nullptr);

    void setDataSource(PickerViewDataSource* dataSource) { m_dataSource = dataSource; }
    void setDelegate(PickerViewDelegate* delegate) { m_delegate = delegate; }

    void reloadAllComponents();
    void reloadComponent(int component);
    int numberOfComponents() const { return int(m_wheels.size()); }
    int numberOfRowsInComponent(int component) const;
    // -1 when the wheel has no rows.
    int selectedRowInComponent(int component) const;
    // Turns the wheel to the row (shown in the middle) without telling the delegate.
    void selectRow(int row, int component, bool animated);

    // What a person's pick does: selects the row and tells the delegate.
    void pickRow(int row, int component);

    QListWidget* wheel(int component) const;
    // The height of the wheel's rows, in points.
    int rowHeight(int component) const;
    // The band across the wheel's middle that the selected row rests in, in
    // the coordinates of the wheel's viewport.
    QRect centreBand(int component) const;

private:
    void fillWheel(int component);

    PickerViewDataSource* m_dataSource = nullptr;
    PickerViewDelegate* m_delegate = nullptr;
    QList<QListWidget*> m_wheels;
};
