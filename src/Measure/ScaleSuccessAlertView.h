#pragma once

#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "platform/DelegatePointer.h"

class QPushButton;
class ScaleSuccessAlertView;
class Switch;

class ScaleSuccessAlertViewDelegate {
public:
    virtual ~ScaleSuccessAlertViewDelegate() = default;
    virtual void confirm_ScaleSuccessAlert(ScaleSuccessAlertView* sender) = 0;
};

// The card of a good result: the menstrual-period switch and a confirm
// button. The values themselves are on the home and assessment tabs. Its
// content is the layout "ScaleSuccessAlertView"; make it with create<>().
class ScaleSuccessAlertView : public MyBaseMainView {
    Q_OBJECT
public:
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 320;
    // Without the period row.
    static constexpr int kHeightForAMan = 251;

    explicit ScaleSuccessAlertView(QWidget* parent = nullptr);

    void setDelegate(ScaleSuccessAlertViewDelegate* delegate) { m_delegate = delegate; }
    ScaleSuccessAlertViewDelegate* delegate() const { return m_delegate.get(); }

    // Outlets.
    Switch* periodSwitch = nullptr;
    QPushButton* confirmButton = nullptr;

    // Button action.
    void confirmBtnClicked();

private:
    DelegatePointer<ScaleSuccessAlertViewDelegate> m_delegate;
};
