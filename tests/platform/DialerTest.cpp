/*
 * Checks that a telprompt address with a plain number shows a prompt titled with the number and
 * dials only through its second button. Any other address, or a number with spaces, separators,
 * escapes or full-width digits, is refused without a prompt.
 */
#include "support/UiTestCase.h"

#include "platform/AlertView.h"
#include "platform/Dialer.h"
#include "platform/PhoneApplication.h"

class DialerTest : public UiTestCase {};

TEST_F(DialerTest, aTelpromptAsksWithTheNumberAndOnlyCallDials)
{
    PhoneApplication& phone = PhoneApplication::shared();
    ASSERT_TRUE(phone.openURL(QStringLiteral("telprompt:400-820-8820")));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    AlertView* prompt = AlertView::lastAlert();
    EXPECT_EQ(prompt->title(), QStringLiteral("400-820-8820"));
    EXPECT_EQ(prompt->buttonTitles(), (QStringList{QStringLiteral("取消"), QStringLiteral("呼叫")}));
    EXPECT_TRUE(Dialer::dialledNumbers().isEmpty());
    // The first button cancels: nothing is dialled.
    prompt->clickButtonAtIndex(0);
    EXPECT_TRUE(Dialer::dialledNumbers().isEmpty());

    // The scheme is matched regardless of case, and a leading plus is kept in the dialled number.
    ASSERT_TRUE(phone.openURL(QStringLiteral("TELPROMPT:+864008208820")));
    AlertView::lastAlert()->clickButtonAtIndex(1);
    EXPECT_EQ(Dialer::dialledNumbers(), QStringList{QStringLiteral("+864008208820")});
}

TEST_F(DialerTest, whatIsNotANumberToDialIsRefusedWithoutAsking)
{
    const char* refused[] = {"telprompt:", "telprompt:400 820", "telprompt:4008208820;x", "telprompt:4008%0A",
                             "telprompt:４００８", "tel:4008208820", "http://example.invalid/", "4008208820"};
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(PhoneApplication::shared().openURL(QString::fromUtf8(url)));
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    }
    EXPECT_TRUE(Dialer::dialledNumbers().isEmpty());
}
