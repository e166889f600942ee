#pragma once

#include "PublicClasses/Screens/MainScreenPages.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>

// The main screen's measuring entries besides its pages: the viewed
// person's latest result for the assessment and home pages, the index and
// girth charts and the weight-goal editor.
class MeasureMainScreenEntries : public QObject, public MainScreenMeasureEntries {
    Q_OBJECT
public:
    MeasureMainScreenEntries(MainScreenHost* host, MainScreenParts& parts);

    // The viewed person's latest result from the backend, kept as the stored
    // one; runs whether or not the page is shown.
    void refreshTheBodyAssessmentView() override;
    // The page and the home values from the stored result.
    void refreshLocalData() override;
    // NO until the push client id has been bound after the first assessment refresh.
    bool isFirstUsing() const { return m_isFirstUsing; }
    void openTheIndexChart(int index) override;
    // The health assessment's history-chart button: the viewed person's
    // latest girth record on the record screen.
    void gotoTheMoreMeasureHistory() override;
    void setWeightReduceObjcet() override;
    void setFinalWeightNew() override;
    void openTheWeightEditor(bool markHome) override;

private:
    void answerTheAssessmentRefresh(const QString& userId, const QJsonObject& answer);
    // The push client id goes to the backend once per main screen.
    void bindTheClientIdOnce();
    // The viewed user's profile fetched and stored, then the goal editor;
    // `retry` repeats the opener after a silent re-login.
    void fetchTheProfileThenOpenTheEditor(void (MeasureMainScreenEntries::*retry)(), bool markHome);

    QPointer<MainScreenHost> m_host;
    MainScreenParts& m_parts;
    bool m_isFirstUsing = false;
};
