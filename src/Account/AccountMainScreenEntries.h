#pragma once

#include "PublicClasses/Screens/MainScreenPages.h"

#include <QObject>
#include <QPointer>

// The main screen's account entries: the ways into a profile page (the
// settings row, the home pager's head image, the assessment's user strip)
// and the family group's loads.
class AccountMainScreenEntries : public QObject, public MainScreenAccountEntries {
    Q_OBJECT
public:
    AccountMainScreenEntries(MainScreenHost* host, MainScreenParts& parts);

    void changeTheUserInfo() override;
    // The reads before a profile page, then the page: the account's own
    // (isSelf) or the viewed user's (AppDelegate.currentID).
    void getTwoItemsUserTestData(bool isSelf) override;
    // The family group's profiles into the store: once with a loading view
    // when the screen is built (then the pager and the assessment), and
    // quietly when the home tab comes back, which prunes the selection.
    void getFamilyDataUseLoading() override;
    void reloadFamily() override;
    // Drops from the confirmed family selection every id none of the
    // members has; when one went, the shorter list is stored and the pager
    // starts again at the account's own page.
    void deleteFamilyUser(const QList<UserInfoDetailModel>& members) override;

private:
    QPointer<MainScreenHost> m_host;
    MainScreenParts& m_parts;
    bool isSelfChangeInfo = false;
};
