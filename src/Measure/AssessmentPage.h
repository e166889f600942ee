#pragma once

#include "Measure/BodyAssessmentMainView.h"
#include "PublicClasses/Screens/MainScreenPages.h"

#include <QPointer>

// The main screen's health-assessment page: a BodyAssessmentMainView whose
// actions go to the features' entries of the main screen that hosts it.
class AssessmentPage : public QObject, public MainScreenAssessmentPage, public BodyAssessmentMainViewDelegate {
    Q_OBJECT
public:
    AssessmentPage(QWidget* container, MainScreenParts& parts);

    QWidget* view() const override { return m_view; }
    // Its tab chosen: the viewed person's latest result is asked for.
    void shown() override;
    void showTheUser(const QString& name, const QString& headImage) override;
    void showTheResult(const UserBodyTestInfoModel& result) override;
    void showNoResult() override;
    ScrollView* getMyScrollView() const override { return m_view ? m_view->getMyScrollView() : nullptr; }

    void goToTheDetailUserViewController(QObject* sender) override;
    void itemsViewsClicked(QWidget* sender) override;
    void gotoTheTestChart(QObject* sender) override;

private:
    MainScreenParts& m_parts;
    QPointer<BodyAssessmentMainView> m_view;
};
