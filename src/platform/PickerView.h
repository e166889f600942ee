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
// selected row (the first until another is chosen).
class PickerView : public QWidget {
    Q_OBJECT
public:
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

private:
    void fillWheel(int component);

    PickerViewDataSource* m_dataSource = nullptr;
    PickerViewDelegate* m_delegate = nullptr;
    QList<QListWidget*> m_wheels;
};
