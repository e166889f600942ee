/*
 * Sets up the shared world for the chart screen tests on top of the UI backend test case. Setup
 * runs the base first, then the time zone, a manual clock and stored login credentials. Teardown
 * runs the other way round: open alerts are dismissed, the base is torn down and the zone comes
 * last. Holding the zone in an optional ties its lifetime to these two calls, not to the fixture
 * object. Alerts are read and dismissed through the platform's list of visible alert views.
 */
#pragma once

#include "support/BackendTestCase.h"
#include "support/ScopedTimeZone.h"

#include <optional>

#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AlertView.h"
#include "platform/Keychain.h"
#include "platform/PlatformClock.h"
#include "platform/UserDefaults.h"

#include <ctime>

// A chart screen's world: Asia/Shanghai, noon of Monday 7 March 2016 on the
// manual clock, the silent re-login's credentials stored, the stub backend.
class ChartScreenFixture : public UiBackendTestCase {
protected:
    void SetUp() override
    {
        UiBackendTestCase::SetUp();
        m_zone.emplace("Asia/Shanghai");
        PlatformClock::instance().setManual(false);
        PlatformClock::instance().setManual(true, QDateTime(QDate(2016, 3, 7), QTime(12, 0)));
        UserDefaults::standard().setObject(QStringLiteral("13800000000"), QString::fromLatin1(USER_LOGIN_TELNUMBER));
        Keychain::setItem(QString::fromLatin1(USER_LOGIN_PASSWORD), Unity::encrypt_rsa_stringNSString(QStringLiteral("abc123")));
    }
    void TearDown() override
    {
        // Dismissed before the base teardown, so that no alert outlives the screen that raised it.
        dismissAlerts();
        UiBackendTestCase::TearDown();
        m_zone.reset();
    }
    static QStringList alerts()
    {
        QStringList messages;
        for (AlertView* alert : AlertView::visibleAlerts())
            messages << alert->message();
        return messages;
    }
    static void dismissAlerts()
    {
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->clickButtonAtIndex(0);
    }

private:
    std::optional<ScopedTimeZone> m_zone;
};
