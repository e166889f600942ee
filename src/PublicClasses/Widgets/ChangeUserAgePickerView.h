#pragma once

#include "platform/DelegatePointer.h"

#include <QWidget>

class DatePicker;
class QDate;
class QLabel;
class QPushButton;

class ChangeUserAgePickerViewDelegate {
public:
    virtual ~ChangeUserAgePickerViewDelegate() = default;
    virtual void dateConfirmBtnClicked(QObject* sender) = 0;
    virtual void dateCancleBtnClicked(QObject* sender) = 0;
};

// The birthday sheet: a title, the date wheel and confirm / cancel. It only
// reports the buttons; its host slides it (BottomSheet) and reads the date.
class ChangeUserAgePickerView : public QWidget {
    Q_OBJECT
public:
    explicit ChangeUserAgePickerView(QWidget* parent = nullptr);

    void setTitleLable(const QString& text);
    DatePicker* myPickerView() const { return m_picker; }
    // What every host sets once: the day, and from 1 January a hundred years
    // back to 1 January six years back from `today`'s year.
    void configureBirthdayRange(const QDate& initial, const QDate& today);

    void setDelegate(ChangeUserAgePickerViewDelegate* delegate) { m_delegate = delegate; }
    ChangeUserAgePickerViewDelegate* delegate() const { return m_delegate.get(); }

    void confirmBtn();
    void cancleBtn();

    QLabel* titleLabel = nullptr;
    QPushButton* confirmButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    friend struct ChangeUserAgePickerViewLayout;
    DatePicker* m_picker = nullptr;
    DelegatePointer<ChangeUserAgePickerViewDelegate> m_delegate;
};
