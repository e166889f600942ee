#pragma once

#include "PublicClasses/Screens/MainScreenPages.h"

#include <QObject>
#include <QPointer>

// The main screen's coach entries: the settings row, the home view's coach
// entry, and the client list fetched once after a verification.
class CoachMainScreenEntries : public QObject, public MainScreenCoachEntries {
    Q_OBJECT
public:
    explicit CoachMainScreenEntries(AllControlViewController* host);

    // The coach's client management, or another account's coach.
    void managerTheUser() override;
    void gotoTheAddNewWaistLinesData() override;
    // The new coach's clients, fetched once after a verification.
    void fetchTheClientList() override;
    void openTheClientList(const QList<UserInfoDetailModel>& users) override;

private:
    QPointer<AllControlViewController> m_host;
};
