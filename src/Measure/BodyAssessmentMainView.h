#pragma once

#include "platform/DelegatePointer.h"

#include <QWidget>

class BodyAssessmentMainViewDelegate {
public:
    virtual ~BodyAssessmentMainViewDelegate() = default;
    virtual void goToTheDetailUserViewController(QObject* sender) = 0;
    virtual void itemsViewsClicked(QWidget* sender) = 0;
    virtual void gotoTheTestChart(QObject* sender) = 0;
};

// The health-assessment content of page 2; empty until the assessment page
// is built.
class BodyAssessmentMainView : public QWidget {
    Q_OBJECT
public:
    explicit BodyAssessmentMainView(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }
    void setDelegate(BodyAssessmentMainViewDelegate* delegate) { m_delegate = delegate; }

private:
    DelegatePointer<BodyAssessmentMainViewDelegate> m_delegate;
};
