#pragma once

#include "PublicClasses/Screens/MainScreenPages.h"

#include <QObject>
#include <QPointer>

// The main screen's coach entries: the settings row, the home view's coach
// entry, the client list fetched once after a verification, and the guest
// weighing's record for the later guest screens.
class CoachMainScreenEntries : public QObject, public MainScreenCoachEntries {
    Q_OBJECT
public:
    CoachMainScreenEntries(MainScreenHost* host, MainScreenParts& parts);

    // The entries of the main screen AppScreens holds; null without one.
    static CoachMainScreenEntries* ofTheMainScreen();

    // After a verification: the client list on the next appearance.
    void screenDidAppear() override;

    // The coach's client management, or another account's coach.
    void managerTheUser() override;
    void gotoTheAddNewWaistLinesData() override;
    // The new coach's clients, fetched once after a verification.
    void fetchTheClientList() override;
    void openTheClientList(const QList<UserInfoDetailModel>& users) override;
    qint32 isGotoTheUserManagerController() const override { return m_isGotoTheUserManagerController; }
    void setIsGotoTheUserManagerController(qint32 value) override { m_isGotoTheUserManagerController = value; }
    // The backend record id of the guest's last kept measurement; empty until set.
    QString vistorMeasureID() const { return m_vistorMeasureID; }
    void setVistorMeasureID(const QString& value) { m_vistorMeasureID = value; }

private:
    QPointer<MainScreenHost> m_host;
    MainScreenParts& m_parts;
    qint32 m_isGotoTheUserManagerController = 0;
    QString m_vistorMeasureID;
};
