/*
 * Tests the result card and the abnormal-result card that the guest weighing screen opens after a
 * weighing, using GuestWeighFixture and a stubbed backend. A test stores a guest and opens the
 * guest screen. weighedWith then answers the upload path with a chosen reply, which opens one of
 * the two cards, and press taps one of its buttons. Afterwards the test checks the requests
 * recorded at the record status path, the alerts shown, the locally stored test data and the
 * visitor measure id. Rows share one fixture, so each row resets or pops what it changed before
 * the next one runs.
 */
#include "GuestWeighFixture.h"

#include "Coach/CoachMainScreenEntries.h"
#include "PublicClasses/Backend/BackendPaths.h"
#include "platform/Keychain.h"
#include "platform/Switch.h"
#include "platform/ViewStyle.h"

#include <vector>

// The result and abnormal-result cards over the guest weighing screen, and
// the marking of their record at the backend (the stub).
class GuestCards : public GuestWeighFixture {
protected:
    // Alert text expected after every successful mark; it is compared exactly against
    // alertMessages.
    static inline const QString kSubmitted = QStringLiteral("数据上传成功！");

    void SetUp() override
    {
        // After base setup, the stored phone number, the keychain password and a login answer
        // carrying tok-new let the screen renew its session. The status 3 row of the last test
        // relies on this.
        GuestWeighFixture::SetUp();
        setDefault(USER_LOGIN_TELNUMBER, QStringLiteral("13800000000"));
        Keychain::setItem(QString::fromLatin1(USER_LOGIN_PASSWORD), Unity::encrypt_rsa_stringNSString(QStringLiteral("abc123")));
        backend().on(QString::fromLatin1(BackendPath::User_LoginExt), StubReply::json(loginAnswer(QStringLiteral("tok-new"))));
    }

    // The guest weighed once with this answer; the card it opened.
    template <typename Card>
    Card* weighedWith(GuestWeighController* screen, const StubReply& reply)
    {
        // This uses replace rather than on, so each weighing's upload gets only this reply and not
        // one queued by an earlier weighing.
        backend().replace(kGuestUploadPath, reply);
        // The scale is linked only when none is linked yet, so later calls reuse the same
        // simulated scale, which reads 62.5.
        if (!ScaleLinkAccess::isScaleLinked())
            m_scale = linkScaleOf(62.5f);
        guestWeighs(screen, m_scale);
        return guestCard<Card>(screen);
    }
    ScaleSuccessAlertView* successCard(GuestWeighController* screen, const QJsonObject& record = guestRecord(900, 24.0))
    {
        // Envelope status 0 carrying the record is the success answer. The record defaults to id
        // 900 with 24.0.
        return weighedWith<ScaleSuccessAlertView>(screen, StubReply::envelope(0, record));
    }
    ScaleErrorAlertView* errorCard(GuestWeighController* screen)
    {
        // The abnormal answer carries record 901, whose 58.0 is what the keeping test later finds
        // stored as weight "58".
        return weighedWith<ScaleErrorAlertView>(screen, StubReply::json(abnormalAnswer(guestRecord(901, 33.3, 58.0))));
    }
    // Taps a card's button (its period switch first, when asked) and lets the card leave.
    static void press(QWidget* card, const char* button, bool periodOn = false)
    {
        // ASSERT macros in a void helper only return from press, so the calling test keeps running
        // after a failure here.
        ASSERT_NE(card, nullptr);
        auto* periodSwitch = card->findChild<Switch*>(QStringLiteral("periodSwitch"));
        ASSERT_NE(periodSwitch, nullptr);
        // A visible switch is clicked as a user would click it. A hidden one, as on a man's card,
        // is forced on with setOn, so tests can show that it is still ignored.
        if (periodOn && periodSwitch->isVisible())
            QTest::mouseClick(periodSwitch, Qt::LeftButton);
        else if (periodOn)
            periodSwitch->setOn(true);
        auto* pushed = card->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(pushed, nullptr);
        QTest::mouseClick(pushed, Qt::LeftButton);
        // Waiting out the backdrop fade and then flushing deferred deletes ensures the card is
        // really gone before callers check guestCards.
        advance(MeasuringRoad::kBackdropFadeMs);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Returns every recorded request to the record status path in arrival order; callers slice it
    // by a count taken before pressing.
    QList<RecordedRequest> marks() { return backend().requestsTo(kRecordStatusPath); }

    SimulatedScale* m_scale = nullptr;
};

// For each sex and card type, checks that the backdrop fills the screen and that the card is 250
// wide with the row's height, centred, and has corner radius 3. The period switch must be visible
// only for gender 2. For example, error_woman expects 250 by 388.
TEST_F(GuestCards, eachCardHasItsHeightByTheGuestsSex)
{
    struct Row {
        const char* name;
        bool error;
        int gender;
        int height;
    };
    const std::vector<Row> rows{
        {"success_man", false, 1, 251},
        {"error_man", true, 1, 330},
        {"success_woman", false, 2, 320},
        {"error_woman", true, 2, 388},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        storeGuest(QString::number(row.gender));
        GuestWeighController* screen = openGuestScreen(row.gender);
        QWidget* card = row.error ? static_cast<QWidget*>(errorCard(screen)) : successCard(screen);
        ASSERT_NE(card, nullptr);
        QWidget* backdrop = card->parentWidget();
        EXPECT_EQ(ViewTags::tag(backdrop), row.error ? 99278 : 99279);
        EXPECT_EQ(backdrop->geometry(), screen->rect());
        EXPECT_EQ(card->size(), QSize(250, row.height));
        EXPECT_EQ(card->geometry().center(), backdrop->rect().center());
        EXPECT_EQ(ViewStyle::cornerRadius(card), 3.0);
        EXPECT_EQ(card->findChild<Switch*>(QStringLiteral("periodSwitch"))->isVisible(), row.gender == 2);
        saveScreenshot(QStringLiteral("guest_card_%1_568").arg(QString::fromLatin1(row.name)));
        // Popping to root and advancing 50 ms removes the screen, so the next row opens a fresh
        // one.
        navigation()->popToRootViewControllerAnimated(false);
        advance(50);
    }
}

// Only the last row may send a mark. A man, a switched-off woman and a record without an id must
// leave the stored flag at "0".
TEST_F(GuestCards, confirmingMarksThePeriodOnlyForAWomanWhoSwitchedItOn)
{
    struct Row {
        const char* name;
        int gender;
        bool periodOn;
        bool noRecordId;
        bool sends;
    };
    const std::vector<Row> rows{
        {"a man", 1, true, false, false},
        {"a woman, switch off", 2, false, false, false},
        {"a woman, no record id", 2, true, true, false},
        {"a woman, switch on", 2, true, false, true},
    };
    backend().on(kRecordStatusPath, StubReply::envelope(0, QStringLiteral("操作成功")));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        storeGuest(QString::number(row.gender));
        GuestWeighController* screen = openGuestScreen(row.gender);
        QJsonObject record = guestRecord(900, 24.0);
        // An empty id string stands in for a record without an id, while the switch is still
        // turned on.
        if (row.noRecordId)
            record.insert(QStringLiteral("id"), QString());
        ScaleSuccessAlertView* card = successCard(screen, record);
        // Counted after the card opened, so only requests caused by the press are compared.
        const int before = backend().countTo(kRecordStatusPath);
        press(card, "confirmBtn", row.periodOn);
        EXPECT_TRUE(guestCards(screen).isEmpty());
        if (!row.sends) {
            advance(100);
            EXPECT_EQ(backend().countTo(kRecordStatusPath), before);
            EXPECT_EQ(CoreDataManager::manager()->queryUserTestDataModel(kGuest)->user_ismenstruation(), QStringLiteral("0"));
        } else {
            // One new request must arrive; waitForTheMark then lets its reply be handled before
            // the form, alert and stored flag are checked.
            ASSERT_TRUE(backend().waitForRequestsTo(kRecordStatusPath, before + 1));
            waitForTheMark(screen);
            // For record 900 with the switch on, the form is isMenstruation 1, isValid 1, recordId
            // 900.
            EXPECT_EQ(marks().constLast().form, (RecordedRequest::Pairs{{QStringLiteral("isMenstruation"), QStringLiteral("1")},
                                                                        {QStringLiteral("isValid"), QStringLiteral("1")},
                                                                        {QStringLiteral("recordId"), QStringLiteral("900")}}));
            EXPECT_EQ(alertMessages(), QStringList{kSubmitted});
            EXPECT_EQ(CoreDataManager::manager()->queryUserTestDataModel(kGuest)->user_ismenstruation(), QStringLiteral("1"));
        }
        dismissAlerts();
        navigation()->popToRootViewControllerAnimated(false);
        advance(50);
    }
}

TEST_F(GuestCards, keepingTheAbnormalRecordStoresItWithTheSwitchAndWeighingAgainChangesNothing)
{
    // The status reply returns id 901, matching the abnormal record.
    backend().on(kRecordStatusPath, StubReply::envelope(0, QJsonObject{{QStringLiteral("id"), 901}}));
    storeGuest(QStringLiteral("2"));
    GuestWeighController* screen = openGuestScreen(2);
    // Setting the visitor measure id to 5 makes any later change to it observable.
    CoachMainScreenEntries::ofTheMainScreen()->setVistorMeasureID(QStringLiteral("5"));

    // Weighing again: nothing stored, sent or changed.
    press(errorCard(screen), "rescaleBtn");
    // After rescaleBtn nothing is sent or stored, next stays disabled and the id stays 5.
    advance(100);
    EXPECT_EQ(backend().countTo(kRecordStatusPath), 0);
    EXPECT_FALSE(CoreDataManager::manager()->queryUserTestDataModel(kGuest).has_value());
    EXPECT_FALSE(nextButton(screen)->isEnabled());
    EXPECT_EQ(CoachMainScreenEntries::ofTheMainScreen()->vistorMeasureID(), QStringLiteral("5"));

    // The record is kept first with the switch off and then on. Each pass sends one mark whose
    // isMenstruation follows the switch ("0", then "1").
    for (const bool periodOn : {false, true}) {
        SCOPED_TRACE(periodOn ? "switch on" : "switch off");
        const int before = backend().countTo(kRecordStatusPath);
        press(errorCard(screen), "saveDataBtn", periodOn);
        ASSERT_TRUE(backend().waitForRequestsTo(kRecordStatusPath, before + 1));
        waitForTheMark(screen);
        const QString mark = periodOn ? QStringLiteral("1") : QStringLiteral("0");
        EXPECT_EQ(marks().constLast().form, (RecordedRequest::Pairs{{QStringLiteral("isMenstruation"), mark},
                                                                    {QStringLiteral("isValid"), QStringLiteral("1")},
                                                                    {QStringLiteral("recordId"), QStringLiteral("901")}}));
        EXPECT_EQ(alertMessages(), QStringList{kSubmitted});
        const auto stored = CoreDataManager::manager()->queryUserTestDataModel(kGuest);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->user_testid(), QStringLiteral("901"));
        EXPECT_EQ(stored->user_id(), kGuest);
        EXPECT_EQ(stored->user_ismenstruation(), mark);
        EXPECT_EQ(CoreDataManager::manager()->queryUserDetailModel(kGuest)->user_weight(), QStringLiteral("58"));
        // Keeping the record moves the visitor measure id to 901 and enables the next button.
        EXPECT_EQ(CoachMainScreenEntries::ofTheMainScreen()->vistorMeasureID(), QStringLiteral("901"));
        EXPECT_TRUE(nextButton(screen)->isEnabled());
        dismissAlerts();
    }
}

// Each row runs twice: keeping an abnormal record with saveDataBtn (record 901) and confirming a
// result with confirmBtn (record 900). The switch is on in both cases.
TEST_F(GuestCards, bothMarksRepeatAfterARenewedSessionAndFailuresChangeNothing)
{
    struct Row {
        const char* name;
        QList<StubReply> replies;
        QString alert;
        bool kept;
    };
    const std::vector<Row> rows{
        {"3, renewed, then 0",
         {StubReply::envelope(3), StubReply::envelope(0, QJsonObject{{QStringLiteral("id"), 901}})},
         kSubmitted, true},
        {"another status", {StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("记录不存在！"))},
         QStringLiteral("记录不存在！"), false},
        {"another status without a text", {StubReply::envelope(1)}, QStringLiteral("请求失败，请稍候再试！"), false},
        {"a dropped connection", {StubReply::dropConnection()}, kNetworkAlert, false},
    };
    storeGuest(QStringLiteral("2"));
    GuestWeighController* screen = openGuestScreen(2);
    for (const bool keep : {true, false}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(keep ? "keep, " : "confirm, ") + row.name);
            // Stored test data is deleted and the id is reset to 5 each time, so the checks
            // reflect only this row.
            CoreDataManager::manager()->deleteUserBodyTestAccording(kGuest);
            CoachMainScreenEntries::ofTheMainScreen()->setVistorMeasureID(QStringLiteral("5"));
            QWidget* card = keep ? static_cast<QWidget*>(errorCard(screen)) : successCard(screen);
            // The first reply replaces any earlier one and the rest are queued. In the first row
            // the mark gets status 3, the session is renewed through the login stub, and the
            // repeated mark gets 0, giving two requests with the same form.
            backend().replace(kRecordStatusPath, row.replies.first());
            for (qsizetype i = 1; i < row.replies.size(); ++i)
                backend().on(kRecordStatusPath, row.replies.at(i));
            const int before = backend().countTo(kRecordStatusPath);
            press(card, keep ? "saveDataBtn" : "confirmBtn", true);
            // Waits for one request per reply: two in the first row and one in the others.
            ASSERT_TRUE(backend().waitForRequestsTo(kRecordStatusPath, before + int(row.replies.size())));
            waitForTheMark(screen);
            const QList<RecordedRequest> sent = marks().mid(before);
            ASSERT_EQ(sent.size(), row.replies.size());
            for (const RecordedRequest& request : sent) {
                EXPECT_EQ(request.formValue(QStringLiteral("recordId")), keep ? QStringLiteral("901") : QStringLiteral("900"));
                EXPECT_EQ(request.formValue(QStringLiteral("isMenstruation")), QStringLiteral("1"));
                // No ut field is sent, so its form value is null.
                EXPECT_TRUE(request.formValue(QStringLiteral("ut")).isNull());
            }
            EXPECT_EQ(alertMessages(), QStringList{row.alert});
            const auto stored = CoreDataManager::manager()->queryUserTestDataModel(kGuest);
            // When keeping, the record is stored and the id becomes 901 only for the first row;
            // otherwise the id stays 5. When confirming, a stored record still exists, but its
            // flag becomes "1" only after the successful mark.
            if (keep) {
                EXPECT_EQ(stored.has_value(), row.kept);
                EXPECT_EQ(CoachMainScreenEntries::ofTheMainScreen()->vistorMeasureID(), row.kept ? QStringLiteral("901") : QStringLiteral("5"));
            } else {
                ASSERT_TRUE(stored.has_value());
                EXPECT_EQ(stored->user_ismenstruation(), row.kept ? QStringLiteral("1") : QStringLiteral("0"));
            }
            dismissAlerts();
        }
    }
}
