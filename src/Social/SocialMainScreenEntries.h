#pragma once

#include "PublicClasses/Screens/MainScreenPages.h"
#include "PublicClasses/Screens/PrintAndShareMainViewDelegate.h"

#include <QObject>
#include <QPointer>

// The main screen's social entries: the settings page's weekly reminder
// (its texts, switch and schedule) and the share sheet of the home,
// assessment and plan pages.
class SocialMainScreenEntries : public QObject,
                                public MainScreenSocialEntries,
                                public PrintAndShareByChannelDelegate {
    Q_OBJECT
public:
    SocialMainScreenEntries(MainScreenHost* host, MainScreenParts& parts);

    void refreshTheSettingView() override;
    void newRefreshRemindSettingView() override;
    // The reminders on or off as the (already flipped) switch shows.
    void weightRemindSwitchBtnClicked(bool on) override;

    // The sheet (not on the plan page while no goal is set), its print item
    // by the visible page, and the share of the visible page.
    void presentPrintAndShareView() override;
    void printBtnClicked() override;
    void shareVersion_2_5() override;
    QString getSharedPrintURL() const override;
    void printBtnClicked(QObject*) override { printBtnClicked(); }

private:
    QPointer<MainScreenHost> m_host;
    MainScreenParts& m_parts;
};
