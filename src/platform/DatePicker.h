#pragma once

#include "platform/PickerView.h"

#include <QDate>

// A date wheel on PickerView: year, month and day side by side, labelled
// "1990年", "1月", "20日". The date stays between the minimum and the maximum;
// a pick or a setting outside them is moved to the nearest end.
class DatePicker : public PickerView, private PickerViewDataSource, private PickerViewDelegate {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    QDate date() const { return m_date; }
    void setDate(const QDate& date);
    QDate minimumDate() const { return m_minimum; }
    void setMinimumDate(const QDate& date);
    QDate maximumDate() const { return m_maximum; }
    void setMaximumDate(const QDate& date);

Q_SIGNALS:
    void dateChanged(const QDate& date);

private:
    int numberOfComponents(PickerView* picker) override;
    int numberOfRows(PickerView* picker, int component) override;
    QString titleForRow(PickerView* picker, int row, int component) override;
    void didSelectRow(PickerView* picker, int row, int component) override;

    QDate clamped(const QDate& date) const;
    int firstYear() const;
    // Fills the wheels and turns them to m_date.
    void showDate();

    QDate m_date;
    QDate m_minimum{1900, 1, 1};
    QDate m_maximum{2100, 12, 31};
};
