#pragma once

#include "platform/DelegatePointer.h"

#include <QWidget>

class PickerView;
class QLabel;
class QPushButton;

class ShowSelectPickerViewDelegate {
public:
    virtual ~ShowSelectPickerViewDelegate() = default;
    virtual void confirmBtnClicked(QObject* sender) = 0;
    virtual void cancleBtnClicked(QObject* sender) = 0;
};

// A panel with a title, a picker and confirm / cancel buttons. The caller
// places it, feeds the picker and removes the panel on either answer.
class ShowSelectPickerView : public QWidget {
    Q_OBJECT
public:
    explicit ShowSelectPickerView(QWidget* parent = nullptr);

    void setTitleLable(const QString& text);
    PickerView* myPickerView() const { return m_picker; }
    void setMyPickerView(PickerView* picker);

    ShowSelectPickerViewDelegate* delegate() const;
    void setDelegate(ShowSelectPickerViewDelegate* delegate);

    void confirmBtn();
    void cancleBtn();

    QLabel* titleLabel = nullptr;
    QPushButton* confirmButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    PickerView* m_picker = nullptr;
    DelegatePointer<ShowSelectPickerViewDelegate> m_delegate;
};
