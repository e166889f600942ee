#pragma once

#include "PublicClasses/Screens/MainScreenPages.h"

#include <QObject>

#include <memory>

// One main screen's pages and the features' entries, which reach each other
// through it: the composition root's maker makes each with this in hand
// (the entries on first use, the pages as the main screen builds their
// tabs). The main screen keeps it, a child of its own, for its life.
class MainScreenParts : public QObject {
    Q_OBJECT
public:
    MainScreenParts(MainScreenHost* host, std::shared_ptr<MainScreenPages> maker);
    ~MainScreenParts() override;

    // The parts of that main screen, or of the one AppScreens holds; null
    // before it has loaded.
    static MainScreenParts* of(const QObject* mainScreen);
    static MainScreenParts* current();

    // Null until made, and without a maker.
    MainScreenHomePage* home() const { return m_home.get(); }
    MainScreenAssessmentPage* assessment() const { return m_assessment.get(); }
    MainScreenPlanPage* plan() const { return m_plan.get(); }
    // Made on first use; null without their maker.
    MainScreenMeasureEntries* measure();
    MainScreenAccountEntries* account();
    MainScreenCoachEntries* coach();
    MainScreenSocialEntries* social();

    // The main screen builds its pages through these; the assessment and
    // plan content goes inside the given container.
    MainScreenPage* makeHomePage();
    MainScreenPage* makeAssessmentPage(QWidget* container);
    MainScreenPage* makePlanPage(QWidget* container);

    // Every part made so far, the pages first.
    QList<MainScreenPart*> made() const;

private:
    MainScreenHost* m_host = nullptr;
    std::shared_ptr<MainScreenPages> m_maker;
    // Made in this order and let go the other way round.
    std::unique_ptr<MainScreenHomePage> m_home;
    std::unique_ptr<MainScreenPlanPage> m_plan;
    std::unique_ptr<MainScreenAssessmentPage> m_assessment;
    std::unique_ptr<MainScreenMeasureEntries> m_measure;
    std::unique_ptr<MainScreenAccountEntries> m_account;
    std::unique_ptr<MainScreenCoachEntries> m_coach;
    std::unique_ptr<MainScreenSocialEntries> m_social;
};
