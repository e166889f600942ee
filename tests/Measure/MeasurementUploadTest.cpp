/*
 * Drives measurements from a simulated scale on the main screen against a stubbed backend and
 * checks what each outcome leaves behind. For each case the test stores a profile, scripts the
 * upload answer, links a scale at a given weight and weighs. It then compares the number of
 * uploads, the alerts, the result frames sent back to the scale, the closing sound, the stored
 * latest result and the result card. Further tests cover a renewed session that uploads the same
 * form again, members removed from the account, and weights that are not finite numbers.
 */
#include "WeighingOnMainScreen.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/SaveFileManager.h"
#include "platform/Keychain.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>

#include <limits>
#include <optional>
#include <vector>

namespace {

// The logged-in user's id; it is also the key of the stored user lists.
const QString kMe = QStringLiteral("1024");
// Sound file expected after a measurement that got an answer back.
const QString kEndPrompt = QStringLiteral("measuring-over-ding.mp3");
// Sound file expected after a measurement that failed.
const QString kFailurePrompt = QStringLiteral("measuring-failed-ding.mp3");
const QString kWeightAlert = QStringLiteral("您的体重异常，请重新称量！");
const QString kNetworkAlert = QStringLiteral("网络请求失败，请检查您的网络设置！");

QJsonObject answer(const QJsonObject& members)
{
    // Returns its argument unchanged; naming the type lets a nested brace list become a
    // QJsonObject inside the StubReply::json calls.
    return members;
}

} // namespace

// What a measurement on the main screen comes to, for each answer of the
// backend (the stub) and each refusal before the upload.
class MeasurementUpload : public WeighingOnMainScreen {
protected:
    // Gives an ISO date yearsAgo years before today, moved daysLater days on; today(18, 1) is a
    // birthday that makes the user 18 only tomorrow, so the user is still 17.
    QString today(int yearsAgo, int daysLater = 0) const
    {
        return PlatformClock::instance().now().date().addYears(-yearsAgo).addDays(daysLater).toString(Qt::ISODate);
    }
};

TEST_F(MeasurementUpload, eachAnswerEndsWithItsAlertFramePromptAndStore)
{
    enum class Card { None, Success, Error };
    struct Row {
        const char* name;
        float weight;
        QString birthDay;
        bool currentUser;
        // Rows without a reply expect no upload at all, and the count check below relies on that.
        std::optional<StubReply> reply; // none: nothing is uploaded
        QString alert;
        QList<float> shown; // result frames: a value + 0.01, or 0 (the null result)
        QString prompt;
        bool stored; // the answer's record (id 700) became the stored latest result
        Card card;
    };
    // A birthday 40 years back, well past the age limits tested below.
    const QString adult = today(40);
    const QJsonObject good = record(700, kMe, 22.5);
    // For an adult the weight limit falls between 34.99 and 35.0 kg. At 30 kg the upload goes out
    // only for a 17-year-old, not on the 18th birthday or with no birthday. A refused weighing
    // sends one null frame. With no current user nothing is sent to the scale.
    const std::vector<Row> rows{
        {"adult at 34.99 kg", 34.99f, adult, true, std::nullopt, kWeightAlert, {0.0f}, QString(), false, Card::None},
        {"adult at 35.0 kg", 35.0f, adult, true, StubReply::envelope(0, good), QString(), {22.51f}, kEndPrompt, true,
         Card::Success},
        {"30 kg at 17", 30.0f, today(18, 1), true, StubReply::envelope(0, good), QString(), {22.51f}, kEndPrompt, true,
         Card::Success},
        {"30 kg on the 18th birthday", 30.0f, today(18), true, std::nullopt, kWeightAlert, {0.0f}, QString(), false,
         Card::None},
        {"30 kg without a birthday", 30.0f, QString(), true, std::nullopt, kWeightAlert, {0.0f}, QString(), false,
         Card::None},
        {"no current user", 62.5f, adult, false, std::nullopt, QStringLiteral("程序数据异常！请退出程序再试！"), {},
         QString(), false, Card::None},
        {"status 0 with data", 62.5f, adult, true, StubReply::envelope(0, record(700, kMe, 18.0)), QString(), {18.01f},
         kEndPrompt, true, Card::Success},
        {"status 0 without data", 62.5f, adult, true, StubReply::envelope(0), QString(), {}, kEndPrompt, false, Card::None},
        {"status 0, data not an object", 62.5f, adult, true, StubReply::envelope(0, QStringLiteral("ok")), QString(), {},
         kEndPrompt, false, Card::None},
        {"no status", 62.5f, adult, true, StubReply::json(answer({{QStringLiteral("data"), good}})), QString(), {22.51f},
         kEndPrompt, true, Card::Success},
        {"1420 with the record", 62.5f, adult, true,
         StubReply::json(answer({{QStringLiteral("status"), 1},
                                 {QStringLiteral("error"), 1420},
                                 {QStringLiteral("error_message"), record(700, kMe, 33.3)}})),
         QString(), {33.31f}, kEndPrompt, false, Card::Error},
        {"1420 with a text", 62.5f, adult, true,
         StubReply::json(answer({{QStringLiteral("status"), 1},
                                 {QStringLiteral("error"), 1420},
                                 {QStringLiteral("error_message"), QStringLiteral("数据异常")}})),
         QStringLiteral("数据异常"), {0.0f}, kFailurePrompt, false, Card::None},
        {"another code with a message", 62.5f, adult, true,
         StubReply::json(answer({{QStringLiteral("status"), 1},
                                 {QStringLiteral("error"), 1001},
                                 {QStringLiteral("error_message"), QStringLiteral("参数错误")}})),
         QStringLiteral("参数错误"), {0.0f}, kFailurePrompt, false, Card::None},
        {"another code without a message", 62.5f, adult, true,
         StubReply::json(answer({{QStringLiteral("status"), 1}, {QStringLiteral("error"), 1001}})),
         QStringLiteral("上传数据失败，请稍候再试！"), {0.0f}, kFailurePrompt, false, Card::None},
        {"HTTP 500", 62.5f, adult, true, StubReply::json(answer({{QStringLiteral("status"), 0}}), 500), kNetworkAlert,
         {0.0f}, kFailurePrompt, false, Card::None},
        {"a body that is not JSON", 62.5f, adult, true, StubReply::raw(200, "application/json", "<html>oops</html>"),
         kNetworkAlert, {0.0f}, kFailurePrompt, false, Card::None},
        {"a dropped connection", 62.5f, adult, true, StubReply::dropConnection(), kNetworkAlert, {0.0f}, kFailurePrompt,
         false, Card::None},
    };

    // A baseline result with test id "1", so the stored-result check can tell whether record 700
    // replaced it.
    UserBodyTestInfoModel previous;
    previous.setUser_id(kMe);
    previous.setUser_testid(QStringLiteral("1"));
    previous.setUser_bodyfatrate(QStringLiteral("25.0"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Added again on every row because a successful row replaces it with record 700.
        CoreDataManager::manager()->addTestDataIntoDataSourve(previous);
        storeProfile(kMe, QStringLiteral("张三"), QStringLiteral("2"), row.birthDay);
        // Drops the previous row's script so a refused row meets no leftover answer.
        backend().clearScripts();
        if (row.reply)
            backend().on(kUploadPath, *row.reply);
        SimulatedScale* scale = linkScaleOf(row.weight);
        Session::instance()->setCurrentID(row.currentUser ? kMe : QString());
        // Upload count and sound count are read before weighing so each row checks only its own
        // change.
        const int uploads = backend().countTo(kUploadPath);
        const qsizetype frames = scale->receivedFrames().size() + 1; // after the profile frame
        const qsizetype plays = SystemSound::recordedPlays().size();

        stepOnAndWeigh(scale);

        // Exactly one upload for each row with a scripted reply, and none for rows refused before
        // the upload.
        EXPECT_EQ(backend().countTo(kUploadPath) - uploads, row.reply ? 1 : 0);
        EXPECT_EQ(alertMessages(), row.alert.isEmpty() ? QStringList() : QStringList{row.alert});
        const QList<float> shown = resultsShown(scale, frames);
        // The sizes are asserted first so the element loop never indexes past either list.
        ASSERT_EQ(shown.size(), row.shown.size());
        for (qsizetype i = 0; i < shown.size(); ++i)
            EXPECT_NEAR(shown[i], row.shown[i], 0.001);
        EXPECT_EQ(closingPrompts(plays), row.prompt.isEmpty() ? QStringList() : QStringList{row.prompt});
        EXPECT_EQ(CoreDataManager::manager()->queryUserTestDataModel(kMe)->user_testid(),
                  row.stored ? QStringLiteral("700") : QStringLiteral("1"));
        const QList<QWidget*> cards = cardBackdrops();
        ASSERT_EQ(cards.size(), row.card == Card::None ? 0 : 1);
        if (row.card != Card::None) {
            EXPECT_EQ(ViewTags::tag(cards.first()), row.card == Card::Success
                                                        ? MeasuringRoad::kSuccessCardBackdropTag
                                                        : MeasuringRoad::kErrorCardBackdropTag);
            // The error card of the 1420 row also selects id 700, the id of the record in its
            // message.
            EXPECT_EQ(homePage()->measuringRoad()->getSelectedTestID(), QStringLiteral("700"));
        }
        // The upload overlay is expected to be closed in every row, whatever the outcome.
        EXPECT_FALSE(uploadOverlayShown());
        dismissAlerts();
        // Restores the current user, which the "no current user" row cleared.
        Session::instance()->setCurrentID(kMe);
        // The next weighing clears the card.
    }
}

// The first upload is answered with status 3. The test then expects one login with the stored
// phone number and encrypted password, and a second upload with the same measurement and the new
// token.
TEST_F(MeasurementUpload, anExpiredSessionIsRenewedAndTheSameMeasurementUploadedAgain)
{
    setDefault(USER_LOGIN_TELNUMBER, QStringLiteral("13800000000"));
    Keychain::setItem(QString::fromLatin1(USER_LOGIN_PASSWORD), Unity::encrypt_rsa_stringNSString(QStringLiteral("abc123")));
    const QString loginPath = QString::fromLatin1(BackendPath::User_LoginExt);
    // The two scripts for the upload path are expected to answer the first and the second request
    // in that order.
    backend().on(kUploadPath, StubReply::envelope(3));
    backend().on(kUploadPath, StubReply::envelope(0, record(701, kMe, 21.0)));
    backend().on(loginPath, StubReply::json(loginAnswer(QStringLiteral("tok-new"))));
    SimulatedScale* scale = linkScaleOf(62.5f);
    const qsizetype frames = scale->receivedFrames().size() + 1;

    scale->stepOn();
    // Runs the clock 500 ms past the scale's measuring time so the measurement completes and the
    // upload starts.
    advance(scale->config().measuringMs + 500);
    ASSERT_TRUE(backend().waitForRequestsTo(kUploadPath, 2));
    waitForTheAnswer();

    const QList<RecordedRequest> uploads = backend().requestsTo(kUploadPath);
    ASSERT_EQ(uploads.size(), 2);
    // Thirteen form keys: user id, weight, ten impedances in two groups of five, and the token.
    const QStringList keys{QStringLiteral("userid"), QStringLiteral("Weight"), QStringLiteral("R10"), QStringLiteral("R11"),
                           QStringLiteral("R12"),  QStringLiteral("R13"),    QStringLiteral("R14"), QStringLiteral("R20"),
                           QStringLiteral("R21"),  QStringLiteral("R22"),    QStringLiteral("R23"), QStringLiteral("R24"),
                           QStringLiteral("ut")};
    // The form must hold these keys and no others.
    ASSERT_EQ(uploads[0].form.size(), keys.size());
    const ScaleMeasurement weighed = scale->measurement();
    QStringList impedances = weighed.impedanceTexts(0) + weighed.impedanceTexts(1);
    // The weight is sent with six decimals (62.5 becomes "62.500000"), followed by the ten
    // impedance texts of the two groups.
    const QStringList expected = QStringList{kMe, QStringLiteral("62.500000")} + impedances;
    // Only the first twelve keys are compared here because the token differs between the two
    // requests.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(uploads[0].formValue(keys[i]), expected[i]) << keys[i].toStdString();
        EXPECT_EQ(uploads[1].formValue(keys[i]), expected[i]) << keys[i].toStdString();
    }
    // The first request carries "0" as its token; the repeat carries the new token both in the
    // form and in the "ut" header.
    EXPECT_EQ(uploads[0].formValue(QStringLiteral("ut")), QStringLiteral("0"));
    EXPECT_EQ(uploads[1].formValue(QStringLiteral("ut")), QStringLiteral("tok-new"));
    EXPECT_EQ(uploads[1].header("ut"), QByteArray("tok-new"));
    EXPECT_EQ(backend().countTo(loginPath), 1);

    // One frame for the measurement: the repeat's result.
    const QList<float> shown = resultsShown(scale, frames);
    // The failed first answer sends no frame, so the single frame is the repeat's record 21.0 plus
    // 0.01.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_NEAR(shown[0], 21.01f, 0.001);
    EXPECT_EQ(CoreDataManager::manager()->queryUserTestDataModel(kMe)->user_testid(), QStringLiteral("701"));
    EXPECT_EQ(cardBackdrops().size(), 1);
    EXPECT_TRUE(alertMessages().isEmpty());
}

// Errors 1002, 2002 and 2003: the measured user is gone or no longer under
// this account; the scale gets the null result and the failure prompt. The
// notice names the user by the stored name, by the id where the phone keeps
// none (never "(null)").
TEST_F(MeasurementUpload, aUserNoLongerUnderTheAccountIsCleanedUpLocally)
{
    // The member being weighed; id "88" stays in every list.
    const QString member = QStringLiteral("77");
    const QString lisi = QStringLiteral("李四");
    struct Row {
        const char* name;
        QString storedName;
        int error;
        bool coach;
        QString alert;
        QString currentAfter;
        QString fileName;
        QString fileList; // the ids kept in the file, joined by ","
    };
    // Codes 1002 and 2002 clear the current user back to the logged-in one and edit the
    // selected-users file; 2003 keeps the member current and edits the family file. Names
    // "<null>", "(null)" or empty are replaced by the id 77 in the alert.
    const std::vector<Row> rows{
        {"1002, a family member's account is gone", lisi, 1002, false, QStringLiteral("账户：李四 已经注销！"), kMe,
         QStringLiteral("USER_SELECT_LOW_USERS_PATH1024"), QStringLiteral("88")},
        {"2002, a coach's former client", lisi, 2002, true, QStringLiteral("账户：李四 已经不是您的客户！"), kMe,
         QStringLiteral("USER_SELECT_LOW_USERS_PATH1024"), QStringLiteral("88")},
        {"2003, a former family member", lisi, 2003, false, QStringLiteral("账户：李四 已经不是您的家庭成员！"), member,
         QStringLiteral("USER_FAMILY_USERS_PATH1024"), QStringLiteral("88")},
        {"1002, a gone member whose name came as null", QStringLiteral("<null>"), 1002, false,
         QStringLiteral("账户：77 已经注销！"), kMe, QStringLiteral("USER_SELECT_LOW_USERS_PATH1024"), QStringLiteral("88")},
        {"2002, a former client whose name was missing", QStringLiteral("(null)"), 2002, true,
         QStringLiteral("账户：77 已经不是您的客户！"), kMe, QStringLiteral("USER_SELECT_LOW_USERS_PATH1024"),
         QStringLiteral("88")},
        {"2003, a former family member without a name", QString(), 2003, false,
         QStringLiteral("账户：77 已经不是您的家庭成员！"), member, QStringLiteral("USER_FAMILY_USERS_PATH1024"),
         QStringLiteral("88")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        storeProfile(member, row.storedName, QStringLiteral("1"), QStringLiteral("1980-01-01"));
        Session::instance()->setIsHaveAdminister(row.coach);
        // The member is listed twice, so the expected "88" shows that each occurrence is removed.
        Session::instance()->setSelectedUserIdArr({member, QStringLiteral("88"), member});
        Session::instance()->setFamilyUserIdArr({member, QStringLiteral("88")});
        Session::instance()->setCurrentID(member);
        // Starts on page 2 so the reset to page 0 for a coach or for 1002 can be seen.
        homePage()->setRealCurrentPage(2);
        backend().clearScripts();
        backend().on(kUploadPath, StubReply::json({{QStringLiteral("status"), 1},
                                                   {QStringLiteral("error"), row.error},
                                                   {QStringLiteral("error_message"), QStringLiteral("不在账户下")}}));
        SimulatedScale* scale = linkScaleOf(70.0f);
        const qsizetype frames = scale->receivedFrames().size() + 1;
        const qsizetype plays = SystemSound::recordedPlays().size();

        stepOnAndWeigh(scale);

        ASSERT_EQ(alertMessages(), QStringList{row.alert});
        EXPECT_EQ(AlertView::lastAlert()->tag(), AllControlViewController::kBackToHomeAlertTag);
        EXPECT_EQ(Session::instance()->currentID(), row.currentAfter);
        const auto file = SaveFileManager::getDataDictionaryFromDocumentPath(row.fileName);
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(file->value(kMe).toStringList().join(u','), row.fileList);
        // Only the 2003 row of a non-coach keeps page 2.
        EXPECT_EQ(homePage()->homeMainView()->realCurrentPage(), row.coach || row.error == 1002 ? 0 : 2);
        EXPECT_EQ(resultsShown(scale, frames), QList<float>{0.0f});
        EXPECT_EQ(closingPrompts(plays), QStringList{kFailurePrompt});
        // Writes an empty dictionary so the next row starts from a fresh file.
        SaveFileManager::writeDictToLocalDocumentPath({}, row.fileName);

        // "确认" returns to the home tab (the assessment page's refresh answered first).
        backend().on(QStringLiteral("/MeasureRecord/GetLastByUserId"),
                     StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("忙")));
        QTest::mouseClick(mainScreen()->getTabBar()->itemButton(1), Qt::LeftButton);
        waitForAnswer();
        // Button 0 of the back-to-home alert is expected to show the home tab.
        AlertView::lastAlert()->clickButtonAtIndex(0);
        EXPECT_TRUE(homePage()->view()->isVisible());
        // The home tab's quiet family reload lands before the next row.
        waitUntilAnswered();
        dismissAlerts();
    }
}

// The scale sends its weight as four raw bytes: one that is no number reads
// as no weight, which no adult (nor anyone of unknown age) has.
TEST_F(MeasurementUpload, aMeasurementWhoseWeightIsNoNumberIsRefused)
{
    // NaN and both infinities; each must be refused like too low a weight.
    const QList<float> broken{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity()};
    QList<float> shown;
    for (const float weight : broken) {
        SCOPED_TRACE(weight);
        SimulatedScale* scale = linkScaleOf(weight);
        // Counted without skipping the profile frame, unlike the tests above.
        const qsizetype frames = scale->receivedFrames().size();
        stepOnAndWeigh(scale);
        EXPECT_EQ(alertMessages(), QStringList{kWeightAlert});
        dismissAlerts();
        shown += resultsShown(scale, frames);
    }
    // Lets 100 ms pass so any late upload would be counted before the check for zero.
    advance(100);
    EXPECT_EQ(backend().countTo(kUploadPath), 0);
    // One null frame for each of the three refused weights.
    EXPECT_EQ(shown, QList<float>(broken.size(), 0.0f));
}
