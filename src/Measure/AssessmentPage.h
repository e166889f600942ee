#pragma once

#include "Measure/BodyAssessmentMainView.h"
#include "PublicClasses/Screens/MainScreenPages.h"

#include <QPointer>

// The main screen's health-assessment page: a BodyAssessmentMainView whose
// actions go to the main screen that hosts it.
class AssessmentPage : public QObject, public MainScreenAssessmentPage, public BodyAssessmentMainViewDelegate {
    Q_OBJECT
public:
    AssessmentPage(AllControlViewController* host, QWidget* container);

    QWidget* view() const override { return m_view; }
    void showTheUser(const QString& name, const QString& headImage) override;
    void showTheResult(const UserBodyTestInfoModel& result) override;
    void showNoResult() override;
    ScrollView* getMyScrollView() const override { return m_view ? m_view->getMyScrollView() : nullptr; }

    void goToTheDetailUserViewController(QObject* sender) override;
    void itemsViewsClicked(QWidget* sender) override;
    void gotoTheTestChart(QObject* sender) override;

private:
    QPointer<AllControlViewController> m_host;
    QPointer<BodyAssessmentMainView> m_view;
};
