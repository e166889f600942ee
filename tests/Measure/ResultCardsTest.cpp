/*
 * Drives the result cards that the measuring flow shows over the main screen after a weighing: the
 * error card for an abnormal record and the success card, each with a period switch that is shown
 * only for a woman's profile (gender "2"). The fixture stores record 500 for user 1024 with period
 * mark "0", then opens a card through the home page's measuring road after setting the selected
 * record id. Each test presses a card button, lets the backdrop fade, and checks three things:
 * what the backend stub received on the record-status path, the alert shown, and what the local
 * store holds afterwards.
 */
#include "WeighingOnMainScreen.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "platform/Keychain.h"
#include "Measure/ResultCardParts.h"
#include "platform/ViewStyle.h"

#include <QFontMetrics>

#include <vector>

namespace {

// User id of the logged-in profile; the records and profiles below are all stored under it.
const QString kMe = QStringLiteral("1024");
// Alert text that every accepted confirmation is expected to show; tests compare alertMessages()
// against it.
const QString kSubmitted = QStringLiteral("数据上传成功！");

} // namespace

// The two result cards over the main screen, and the confirmation of their
// record at the backend (the stub).
class ResultCards : public WeighingOnMainScreen {
protected:
    // Runs after the base setup, so the main screen exists; the stored record is written last so
    // that queryUserTestDataModel finds record 500 with period mark "0" until a test's
    // confirmation replaces it.
    void SetUp() override
    {
        WeighingOnMainScreen::SetUp();
        // Login credentials are stored before each test, the password only in RSA-encrypted form
        // in the keychain.
        setDefault(USER_LOGIN_TELNUMBER, QStringLiteral("13800000000"));
        Keychain::setItem(QString::fromLatin1(USER_LOGIN_PASSWORD),
                          Unity::encrypt_rsa_stringNSString(QStringLiteral("abc123")));
        // Reset first so that a field left from an earlier test cannot leak into the record.
        stored = UserBodyTestInfoModel();
        stored.setUser_id(kMe);
        stored.setUser_testid(QStringLiteral("500"));
        stored.setUser_ismenstruation(QStringLiteral("0"));
        CoreDataManager::manager()->addTestDataIntoDataSourve(stored);
    }

    // Replaces the stored profile of user 1024; only the gender varies, "2" for a woman and "1"
    // for a man as the rows name them.
    void beA(const QString& gender)
    {
        storeProfile(kMe, QStringLiteral("张三"), gender, QStringLiteral("1985-06-15"));
    }

    // The abnormal answer's record, as the upload leaves it for its card.
    ScaleErrorAlertView* openErrorCard()
    {
        // Record 600 differs from the stored 500, so a test can tell from the stored id whether
        // keeping the abnormal record replaced it.
        UserBodyTestInfoModel abnormal;
        abnormal.setUser_id(kMe);
        abnormal.setUser_testid(QStringLiteral("600"));
        abnormal.setUser_weight(QStringLiteral("62.5"));
        abnormal.setUser_ismenstruation(QStringLiteral("0"));
        abnormal.setUser_testTime(QStringLiteral("2024-05-02T09:00:00"));
        homePage()->measuringRoad()->setErrorTestModel(abnormal);
        homePage()->measuringRoad()->setSelectedTestID(QStringLiteral("600"));
        homePage()->measuringRoad()->showScaleErrorView();
        return openCard<ScaleErrorAlertView>();
    }
    // The default id matches the stored record; an empty id covers the case where no request may
    // go out.
    ScaleSuccessAlertView* openSuccessCard(const QString& recordId = QStringLiteral("500"))
    {
        homePage()->measuringRoad()->setSelectedTestID(recordId);
        homePage()->measuringRoad()->showScaleSuccessView();
        return openCard<ScaleSuccessAlertView>();
    }

    // Asserts that the widget exists and is visible, so a hidden period switch fails the test
    // instead of being clicked; since this is a helper, a failed ASSERT only returns from tap.
    static void tap(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible());
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    // Taps a card's button and lets the card leave.
    void press(QWidget* card, const char* button)
    {
        // Advancing by the fade time lets the backdrop finish leaving before the next check.
        tap(child<QPushButton>(card, QString::fromLatin1(button)));
        advance(MeasuringRoad::kBackdropFadeMs);
    }
    // requests is the total count on the record-status path, not the new ones, so a loop passes
    // its running count; once the stub has seen that many, waitForTheAnswer lets the reply be
    // handled.
    void waitForTheConfirmation(int requests)
    {
        ASSERT_TRUE(backend().waitForRequestsTo(kRecordStatusPath, requests));
        waitForTheAnswer();
    }

    // The record written in SetUp; aConfirmationStoresOnlyWhatTheBackendAccepted writes it again
    // before each answer, so every iteration starts from id 500 and mark "0".
    UserBodyTestInfoModel stored;
};

// Both cards are 250 wide, and a woman's cards are taller by the period row: 388−330 = 58 points
// on the error card and 320−251 = 69 on the success card.
TEST_F(ResultCards, eachCardIsCentredAtItsHeightWithThePeriodRowOnlyForAWoman)
{
    struct Row {
        const char* name;
        bool error;
        QString gender;
        int height;
    };
    const std::vector<Row> rows{
        {"error_woman", true, QStringLiteral("2"), 388},
        {"error_man", true, QStringLiteral("1"), 330},
        {"success_woman", false, QStringLiteral("2"), 320},
        {"success_man", false, QStringLiteral("1"), 251},
    };
    // beA runs per row so each card is built for that row's profile; each row closes its card
    // before the next one opens.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        beA(row.gender);
        // The cast lets both card types share one pointer for the layout checks.
        QWidget* card = row.error ? static_cast<QWidget*>(openErrorCard()) : openSuccessCard();
        ASSERT_NE(card, nullptr);
        QWidget* backdrop = card->parentWidget();
        EXPECT_EQ(ViewTags::tag(backdrop), row.error ? MeasuringRoad::kErrorCardBackdropTag
                                                     : MeasuringRoad::kSuccessCardBackdropTag);
        EXPECT_EQ(backdrop->geometry(), mainScreen()->rect());
        // Alpha 153 of 255 gives a black backdrop at 60% opacity.
        EXPECT_EQ(backdrop->property("_backgroundColor").value<QColor>(), QColor(0, 0, 0, 153));
        EXPECT_EQ(card->size(), QSize(250, row.height));
        // Centres are compared in backdrop coordinates, which match the main screen's since the
        // backdrop fills it.
        EXPECT_EQ(card->geometry().center(), backdrop->rect().center());
        EXPECT_EQ(ViewStyle::cornerRadius(card), 3.0);
        EXPECT_EQ(ViewTags::viewWithTag(card, 103)->geometry(), card->rect());
        auto* periodSwitch = child<Switch>(card, QStringLiteral("periodSwitch"));
        ASSERT_NE(periodSwitch, nullptr);
        EXPECT_FALSE(periodSwitch->isOn());
        // The switch exists on every card and is off by default; only its visibility depends on
        // gender.
        EXPECT_EQ(periodSwitch->isVisible(), row.gender == QLatin1String("2"));
        saveScreenshot(QStringLiteral("result_card_%1").arg(QString::fromLatin1(row.name)));
        if (row.error) {
            // The tips read as four lines, each within the card.
            auto* tips = static_cast<ScaleErrorAlertView*>(card)->titilLabel;
            const QStringList lines = tips->text().split(QLatin1Char('\n'));
            EXPECT_EQ(lines, (QStringList{QStringLiteral("本次测量数据异常，建议重新测量~"),
                                          QStringLiteral("1.手脚干湿适宜，如洗手后测量"),
                                          QStringLiteral("2.双手紧握电极，手掌与电极接触"),
                                          QStringLiteral("3.双手与身体躯干呈15度夹角")}));
            // Each line's advance width must fit within the label's contents rect, so no line
            // wraps into a fifth.
            for (const QString& line : lines)
                EXPECT_LE(QFontMetrics(tips->font()).horizontalAdvance(line), tips->contentsRect().width());
            // They begin at the top of the body, right under the title band,
            // with no empty band above them.
            const QImage picture = card->grab().toImage();
            // grab() may render at the device pixel ratio, so scale maps card points to image
            // pixels: a 250-point card grabbed as a 500-pixel image gives 2, and point (10, 40)
            // reads pixel (20, 80).
            const qreal scale = picture.width() / qreal(card->width());
            int firstInk = -1;
            // Scans rows from the bottom of the title band down and stops at the first row holding
            // any pixel darker than lightness 110; firstInk stays -1 if none does, which fails the
            // next check.
            for (int y = ResultCardParts::kTitleHeight; y < card->height() && firstInk < 0; ++y) {
                for (int x = 0; x < card->width() && firstInk < 0; ++x) {
                    if (picture.pixelColor(QPointF(x * scale, y * scale).toPoint()).lightness() < 110)
                        firstInk = y;
                }
            }
            EXPECT_GE(firstInk, ResultCardParts::kTitleHeight);
            // Allows up to 20 points of margin between the title band and the first line of tips.
            EXPECT_LE(firstInk, ResultCardParts::kTitleHeight + 20) << "the tips start " << firstInk << " points down";
            // Rescaling on the error card and confirming with the switch off on the success card
            // are both expected to close the card without a request.
            press(card, "rescaleBtn");
        } else {
            press(card, "confirmBtn");
        }
        // Closed backdrops go through deferred deletion, and flushing those events lets
        // cardBackdrops() see them gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(cardBackdrops().isEmpty());
    }
    // Weighing again and confirming without the period send nothing.
    EXPECT_EQ(backend().countTo(kRecordStatusPath), 0);
}

// Only the last row sends. A man's hidden switch turned on in code, a woman's switch left off, and
// an empty record id each close the card with no request and no alert.
TEST_F(ResultCards, theSuccessCardSendsThePeriodMarkOnlyForAWomanWhoSwitchedItOn)
{
    struct Row {
        const char* name;
        QString gender;
        bool switchOn;
        QString recordId;
        bool sends;
    };
    const std::vector<Row> rows{
        {"a man", QStringLiteral("1"), true, QStringLiteral("500"), false},
        {"a woman, switch off", QStringLiteral("2"), false, QStringLiteral("500"), false},
        {"a woman, no record id", QStringLiteral("2"), true, QString(), false},
        {"a woman, switch on", QStringLiteral("2"), true, QStringLiteral("500"), true},
    };
    // Registered once for all rows, although only one row reaches the stub.
    backend().on(kRecordStatusPath, StubReply::envelope(0, QStringLiteral("操作成功")));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        beA(row.gender);
        ScaleSuccessAlertView* card = openSuccessCard(row.recordId);
        ASSERT_NE(card, nullptr);
        if (row.switchOn) {
            // tap asserts visibility, so a hidden switch is set directly; this checks that a man's
            // card ignores it.
            if (card->periodSwitch->isVisible()) {
                tap(card->periodSwitch);
                saveScreenshot(QStringLiteral("result_card_success_period_on"));
            } else {
                card->periodSwitch->setOn(true);
            }
        }
        press(card, "confirmBtn");
        EXPECT_TRUE(cardBackdrops().isEmpty());
        if (!row.sends) {
            // 100 ms gives a late request time to appear before the count of zero is checked.
            advance(100);
            EXPECT_EQ(backend().countTo(kRecordStatusPath), 0);
            EXPECT_TRUE(alertMessages().isEmpty());
            continue;
        }
        // A count of 1 holds because no earlier row sent anything.
        waitForTheConfirmation(1);
        const RecordedRequest sent = backend().requestsTo(kRecordStatusPath).constLast();
        // The form carries mark "1", isValid "1" and the stored record's id 500.
        EXPECT_EQ(sent.form, (RecordedRequest::Pairs{{QStringLiteral("isMenstruation"), QStringLiteral("1")},
                                                     {QStringLiteral("isValid"), QStringLiteral("1")},
                                                     {QStringLiteral("recordId"), QStringLiteral("500")}}));
        EXPECT_EQ(alertMessages(), QStringList{kSubmitted});
        // The stored record carries the mark the backend now keeps.
        EXPECT_EQ(CoreDataManager::manager()->queryUserTestDataModel(kMe)->user_ismenstruation(), QStringLiteral("1"));
    }
}

// Unlike the success card, saving an abnormal record always sends. It sends the switch as it
// stands, even for a man, whose switch is hidden.
TEST_F(ResultCards, keepingAnAbnormalRecordSendsTheSwitchAsItStands)
{
    struct Row {
        const char* name;
        QString gender;
        bool switchOn;
        QString sent;
    };
    const std::vector<Row> rows{
        {"switch on", QStringLiteral("2"), true, QStringLiteral("1")},
        {"switch off", QStringLiteral("2"), false, QStringLiteral("0")},
        {"a man, the hidden switch on", QStringLiteral("1"), true, QStringLiteral("1")},
        {"a man, the hidden switch off", QStringLiteral("1"), false, QStringLiteral("0")},
    };
    backend().on(kRecordStatusPath, StubReply::envelope(0, QStringLiteral("操作成功")));
    // Running total for waitForTheConfirmation, since each row adds one request.
    int requests = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        beA(row.gender);
        ScaleErrorAlertView* card = openErrorCard();
        ASSERT_NE(card, nullptr);
        // setOn is used rather than tap because a man's switch is hidden.
        card->periodSwitch->setOn(row.switchOn);
        press(card, "saveDataBtn");
        waitForTheConfirmation(++requests);
        const RecordedRequest sent = backend().requestsTo(kRecordStatusPath).constLast();
        EXPECT_EQ(sent.formValue(QStringLiteral("recordId")), QStringLiteral("600"));
        EXPECT_EQ(sent.formValue(QStringLiteral("isValid")), QStringLiteral("1"));
        EXPECT_EQ(sent.formValue(QStringLiteral("isMenstruation")), row.sent);
        EXPECT_EQ(alertMessages(), QStringList{kSubmitted});
        const auto kept = CoreDataManager::manager()->queryUserTestDataModel(kMe);
        // Keeping replaces the stored record with 600 and the sent mark.
        EXPECT_EQ(kept->user_testid(), QStringLiteral("600"));
        EXPECT_EQ(kept->user_ismenstruation(), row.sent);
        // Clears this row's alert so that the next row's alertMessages() holds only its own.
        dismissAlerts();
    }
}

// Each card, kept or confirmed, meets four backend answers, and the store changes only when the
// answer is accepted. For status 3 the stub answers the login and the repeated request gets status
// 0, so two requests arrive with identical forms.
TEST_F(ResultCards, aConfirmationStoresOnlyWhatTheBackendAccepted)
{
    const QString loginPath = QString::fromLatin1(BackendPath::User_LoginExt);
    backend().on(loginPath, StubReply::json(loginAnswer(QStringLiteral("tok-new"))));
    struct Answer {
        const char* name;
        std::vector<StubReply> replies;
        QString alert;
        bool accepted;
    };
    const std::vector<Answer> answers{
        {"status 0", {StubReply::envelope(0)}, kSubmitted, true},
        {"status 3, then 0 after the re-login", {StubReply::envelope(3), StubReply::envelope(0)}, kSubmitted, true},
        {"another status", {StubReply::envelope(7, QJsonValue::Undefined, QStringLiteral("记录不存在！"))},
         QStringLiteral("记录不存在！"), false},
        {"no answer", {StubReply::dropConnection()}, QStringLiteral("网络请求失败，请检查您的网络设置！"), false},
    };
    beA(QStringLiteral("2"));
    for (const bool keep : {true, false}) {
        for (const Answer& answer : answers) {
            SCOPED_TRACE(std::string(keep ? "keeping, " : "confirming, ") + answer.name);
            // Writing record 500 again undoes whatever an accepted answer in the previous
            // iteration stored.
            CoreDataManager::manager()->addTestDataIntoDataSourve(stored);
            // clearScripts drops the login reply too, so it is registered again before the
            // answers.
            backend().clearScripts();
            backend().on(loginPath, StubReply::json(loginAnswer(QStringLiteral("tok-new"))));
            // Replies queue in order on the same path; the status-3 answer takes two of them.
            for (const StubReply& reply : answer.replies)
                backend().on(kRecordStatusPath, reply);
            // Requests from earlier iterations stay counted, so the checks work from the offset
            // before.
            const int before = backend().countTo(kRecordStatusPath);
            QWidget* card = keep ? static_cast<QWidget*>(openErrorCard()) : openSuccessCard();
            ASSERT_NE(card, nullptr);
            // The woman's profile shows the switch, so tapping it turns the mark on for both
            // cards.
            tap(child<Switch>(card, QStringLiteral("periodSwitch")));
            press(card, keep ? "saveDataBtn" : "confirmBtn");
            waitForTheConfirmation(before + int(answer.replies.size()));

            const QList<RecordedRequest> sent = backend().requestsTo(kRecordStatusPath).mid(before);
            ASSERT_EQ(sent.size(), qsizetype(answer.replies.size()));
            // With one reply, first and last are the same request; with two, this checks that the
            // retry repeats the form.
            EXPECT_EQ(sent.constFirst().form, sent.constLast().form) << "a repeat sends the same";
            EXPECT_EQ(alertMessages(), QStringList{answer.alert});
            const auto latest = CoreDataManager::manager()->queryUserTestDataModel(kMe);
            // Only keeping together with acceptance gives 600. Confirming with status 0 keeps 500
            // but with mark "1", and a failed answer leaves 500 with "0".
            EXPECT_EQ(latest->user_testid(), keep && answer.accepted ? QStringLiteral("600") : QStringLiteral("500"));
            EXPECT_EQ(latest->user_ismenstruation(), answer.accepted ? QStringLiteral("1") : QStringLiteral("0"));
            dismissAlerts();
        }
    }
}

// The upload never answers, so the new weighing opens no card of its own while the check runs.
TEST_F(ResultCards, aNewWeighingRemovesTheOpenCardsWithoutARequest)
{
    SimulatedScale* scale = linkScaleOf(62.5f);
    backend().on(kUploadPath, StubReply::neverAnswer());
    openErrorCard();
    // Two success cards are stacked so that more than one card of the same kind must be removed,
    // three backdrops in all.
    openSuccessCard();
    openSuccessCard();
    ASSERT_EQ(cardBackdrops().size(), 3);

    scale->stepOn();
    advance(100);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(cardBackdrops().isEmpty());
    EXPECT_EQ(mainScreen()->findChildren<ScaleSuccessAlertView*>().size(), 0);
    EXPECT_EQ(mainScreen()->findChildren<ScaleErrorAlertView*>().size(), 0);
    // Waiting 5000 ms more shows that no request is sent later either.
    advance(5000);
    EXPECT_EQ(backend().countTo(kRecordStatusPath), 0);
}
