#pragma once

#include "platform/DelegatePointer.h"

#include <QWidget>

class QLabel;
class QPushButton;
class ScaleErrorAlertView;
class Switch;

class ScaleErrorAlertViewDelegate {
public:
    virtual ~ScaleErrorAlertViewDelegate() = default;
    virtual void saveData_ScaleErrorAlert(ScaleErrorAlertView* sender) = 0;
    virtual void rescale_ScaleErrorAlert(ScaleErrorAlertView* sender) = 0;
};

// The card of an abnormal result: tips for a correct weighing, the
// menstrual-period switch, and two ways out (keep the record anyway, or weigh
// again). It shows no value of the measurement. Its content is the layout
// "ScaleErrorAlertView_2x" (tag 103).
class ScaleErrorAlertView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 388;
    // Without the period row.
    static constexpr int kHeightForAMan = 330;

    explicit ScaleErrorAlertView(QWidget* parent = nullptr);

    void setDelegate(ScaleErrorAlertViewDelegate* delegate) { m_delegate = delegate; }
    ScaleErrorAlertViewDelegate* delegate() const { return m_delegate.get(); }

    // Outlets.
    QLabel* titilLabel = nullptr;
    Switch* periodSwitch = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* rescaleButton = nullptr;

    // Button actions.
    void saveDataBtn();
    void rescaleBtn();

private:
    DelegatePointer<ScaleErrorAlertViewDelegate> m_delegate;
};
