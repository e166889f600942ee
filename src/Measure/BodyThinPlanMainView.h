#pragma once

#include "platform/DelegatePointer.h"

#include <QWidget>

class BodyThinPlanMainViewDelegate {
public:
    virtual ~BodyThinPlanMainViewDelegate() = default;
};

// The shaping-plan content of page 3; empty until the plan page is built.
class BodyThinPlanMainView : public QWidget {
    Q_OBJECT
public:
    explicit BodyThinPlanMainView(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }
    void setDelegate(BodyThinPlanMainViewDelegate* delegate) { m_delegate = delegate; }

private:
    DelegatePointer<BodyThinPlanMainViewDelegate> m_delegate;
};
