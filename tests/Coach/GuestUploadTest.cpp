/*
 * Drives the guest weighing screen with a simulated scale and a stubbed backend, and checks where
 * one measurement ends. Each test stores the guest profile, pushes the screen over the main
 * screen, links a scale of a set weight and lets it measure. It then compares the recorded upload
 * requests, the alerts, the result frames sent back to the scale, the closing voice prompt, the
 * local store and the result cards. Counters of requests, frames and sound plays are read just
 * before each weighing, so the checks see only what that weighing added.
 */
#include "GuestWeighFixture.h"

#include "Coach/CoachMainScreenEntries.h"
#include "Measure/MeasuringRoad.h"
#include "PublicClasses/Backend/BackendPaths.h"
#include "platform/Keychain.h"

#include <optional>
#include <vector>

// What a guest's measurement comes to: the weight rule, the fields sent,
// and each answer of the backend (the stub).
class GuestUpload : public GuestWeighFixture {
protected:
    // Returns an ISO birthday string: today on the platform clock, moved back the given years,
    // then by daysLater days. So yearsAgo(18, -10) turned 18 ten days ago, while yearsAgo(18, 1)
    // turns 18 tomorrow and is still 17.
    QString yearsAgo(int years, int daysLater = 0) const
    {
        return PlatformClock::instance().now().date().addYears(-years).addDays(daysLater).toString(Qt::ISODate);
    }
    // Gives a fixed placeholder for a null label, so a missing label fails as a text mismatch
    // rather than a crash.
    static QString shown(const QLabel* label) { return label ? label->text() : QStringLiteral("<none>"); }
    static HomeMainView* home(GuestWeighController* screen) { return qobject_cast<HomeMainView*>(screen->getHomeMainView()); }
};

TEST_F(GuestUpload, anAdultUnderThirtyKilogramsIsRefusedBeforeTheUpload)
{
    struct Row {
        const char* name;
        QString birthDay;
        float weight;
        bool uploaded;
    };
    // The rows sit on both sides of the limit: for an adult, 29.9 kg is refused and 30.0 kg
    // passes. A guest one day short of 18 uploads even at 20 kg, and an 18th birthday falling
    // today already counts as adult. The empty birthday is not a null QString, so storeGuest
    // stores it as given instead of the 1 January default.
    const std::vector<Row> rows{
        {"18 at 29.9 kg", yearsAgo(18, -10), 29.9f, false},
        {"18 at 30.0 kg", yearsAgo(18, -10), 30.0f, true},
        {"17 at 20.0 kg", yearsAgo(18, 1), 20.0f, true},
        {"18 today at 29.9 kg", yearsAgo(18), 29.9f, false},
        {"no birthday at 29.9 kg", QStringLiteral(""), 29.9f, false},
    };
    backend().on(kGuestUploadPath, StubReply::envelope(0, guestRecord(800, 18.0)));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Storing the guest again also deletes the guest's earlier results, and each row opens a
        // new screen, so no row sees another row's state.
        storeGuest(QStringLiteral("1"), 0, row.birthDay);
        GuestWeighController* screen = openGuestScreen();
        SimulatedScale* scale = linkScaleOf(row.weight);
        const int uploads = backend().countTo(kGuestUploadPath);
        const qsizetype frames = scale->receivedFrames().size() + 1;
        const qsizetype plays = SystemSound::recordedPlays().size();

        guestWeighs(screen, scale);

        // A refused weighing makes no request and shows the weight alert. It still sends a single
        // result frame of 0 to the scale and plays no closing prompt.
        EXPECT_EQ(backend().countTo(kGuestUploadPath) - uploads, row.uploaded ? 1 : 0);
        EXPECT_EQ(alertMessages(), row.uploaded ? QStringList() : QStringList{kWeightAlert});
        const QList<float> results = resultsShown(scale, frames);
        ASSERT_EQ(results.size(), 1);
        EXPECT_NEAR(results.first(), row.uploaded ? 18.01f : 0.0f, 0.001);
        EXPECT_EQ(closingPrompts(plays), row.uploaded ? QStringList{kEndPrompt} : QStringList());
        // Returns to the main screen without animation; the short advance lets the stack settle
        // before the next row pushes its screen.
        dismissAlerts();
        navigation()->popToRootViewControllerAnimated(false);
        advance(50);
    }
}

TEST_F(GuestUpload, theFifteenFieldsGoOutAndAnExpiredSessionRepeatsTheSameMeasurementOnce)
{
    // A stored phone number and RSA-encrypted password are what let the screen log in again after
    // the status 3 answer.
    setDefault(USER_LOGIN_TELNUMBER, QStringLiteral("13800000000"));
    Keychain::setItem(QString::fromLatin1(USER_LOGIN_PASSWORD), Unity::encrypt_rsa_stringNSString(QStringLiteral("abc123")));
    const QString loginPath = QString::fromLatin1(BackendPath::User_LoginExt);
    // Two answers are scripted for the same path and used in order: status 3 for the first upload,
    // then the record with id 801 for the repeat.
    backend().on(kGuestUploadPath, StubReply::envelope(3));
    backend().on(kGuestUploadPath, StubReply::envelope(0, guestRecord(801, 21.0)));
    // The new token from this login is what the repeated upload must carry.
    backend().on(loginPath, StubReply::json(loginAnswer(QStringLiteral("tok-new"))));
    storeGuest(QStringLiteral("2"), 28);
    // Gender 2, age 28 and height 170 produce the Height, Gender and Birthdate values expected
    // below; the birthdate is 1 January of the current year minus 28.
    GuestWeighController* screen = openGuestScreen(2, 28, 170.0f);
    SimulatedScale* scale = linkScaleOf(62.5f);
    const qsizetype frames = scale->receivedFrames().size() + 1;

    // Weighs by hand rather than through guestWeighs, which waits only for the overlay: here both
    // upload requests must have arrived before the overlay is awaited.
    scale->stepOn();
    advance(scale->config().measuringMs + 500);
    ASSERT_TRUE(backend().waitForRequestsTo(kGuestUploadPath, 2));
    ASSERT_TRUE(QTest::qWaitFor([screen] { return !uploadShown(screen); }, 10000));
    advance(10);

    const QList<RecordedRequest> uploads = backend().requestsTo(kGuestUploadPath);
    ASSERT_EQ(uploads.size(), 2);
    const ScaleMeasurement weighed = scale->measurement();
    // Ten impedance texts, five from each set; the R1 keys take the first five in order and the R2
    // keys the last five.
    const QStringList impedances = weighed.impedanceTexts(0) + weighed.impedanceTexts(1);
    // Four profile fields plus ten impedances make 14. With the token field that gives the 15
    // counted in each request, and no userid field may appear.
    QList<QPair<QString, QString>> expected{{QStringLiteral("Height"), QStringLiteral("170.000000")},
                                            {QStringLiteral("Weight"), QStringLiteral("62.500000")},
                                            {QStringLiteral("Gender"), QStringLiteral("2")},
                                            {QStringLiteral("Birthdate"),
                                             QStringLiteral("%1-01-01").arg(PlatformClock::instance().now().date().year() - 28)}};
    for (int i = 0; i < 5; ++i) {
        expected.append({QStringLiteral("R1%1").arg(i), impedances.at(i)});
        expected.append({QStringLiteral("R2%1").arg(i), impedances.at(5 + i)});
    }
    for (const RecordedRequest& upload : uploads) {
        EXPECT_EQ(upload.form.size(), 15);
        for (const auto& [key, value] : expected)
            EXPECT_EQ(upload.formValue(key), value) << key.toStdString();
        EXPECT_TRUE(upload.formValue(QStringLiteral("userid")).isNull());
    }
    // The first upload carries "0" and the repeat carries the token from the login answer; only
    // one login is made.
    EXPECT_EQ(uploads[0].formValue(QStringLiteral("ut")), QStringLiteral("0"));
    EXPECT_EQ(uploads[1].formValue(QStringLiteral("ut")), QStringLiteral("tok-new"));
    EXPECT_EQ(backend().countTo(loginPath), 1);
    const QList<float> results = resultsShown(scale, frames);
    // The failed first attempt sent no frame to the scale; only the repeat's result reaches it.
    ASSERT_EQ(results.size(), 1) << "nothing went to the scale before the repeat";
    EXPECT_NEAR(results.first(), 21.01f, 0.001);
    EXPECT_EQ(CoachMainScreenEntries::ofTheMainScreen()->vistorMeasureID(), QStringLiteral("801"));
    // The measuring road keeps the measurement it sent. Its weight text matches the one both
    // requests carried, so the repeat resends the same weighing.
    auto* road = screen->findChild<MeasuringRoad*>(QStringLiteral("measuringRoad"));
    ASSERT_NE(road, nullptr);
    ASSERT_TRUE(road->keptMeasurement().has_value());
    EXPECT_EQ(road->keptMeasurement()->weightText(), QStringLiteral("62.500000"));
}

TEST_F(GuestUpload, eachAnswerEndsWithItsCardAlertFramePromptAndStore)
{
    enum class Card { None, Success, Error };
    // Each row pairs one backend answer with its outcome: the alert text (empty for none) and the
    // result frame. A nullopt frame means nothing is sent at all, while 0 means a zero result is
    // sent. The row also gives the closing prompt, whether record 810 ends up in the store, and
    // which card opens.
    struct Row {
        const char* name;
        StubReply reply;
        QString alert;
        std::optional<float> shown; // the result frame; none: nothing sent
        QString prompt;
        bool stored;
        Card card;
    };
    // Record 810 has body fat 18.04 and weighs 61 kg, giving the 18.05 frame. Its muscle mass
    // 45.26, basal rate 1533.6 and physical age 28.6 appear on the home view rounded to 45.3, 1534
    // and 29.
    const QJsonObject good = guestRecord(810, 18.04, 61.0);
    const std::vector<Row> rows{
        {"status 0 with data", StubReply::envelope(0, good), QString(), 18.05f, kEndPrompt, true, Card::Success},
        // The stored result is an earlier guest's: the scale is told there is none.
        {"status 0 without data", StubReply::envelope(0), QString(), 0.0f, kEndPrompt, false, Card::None},
        {"status 0, data not an object", StubReply::envelope(0, QStringLiteral("ok")), QString(), 0.0f, kEndPrompt, false,
         Card::None},
        {"1420 with the record", StubReply::json(abnormalAnswer(guestRecord(811, 33.3))), QString(), 33.31f, kEndPrompt,
         false, Card::Error},
        {"1420 with a text", StubReply::json(abnormalAnswer(QStringLiteral("数据异常"))), QStringLiteral("数据异常"), 0.0f,
         kFailurePrompt, false, Card::None},
        {"1420 with an empty text", StubReply::json(abnormalAnswer(QString())), QStringLiteral("上传数据失败，请稍候再试！"),
         0.0f, kFailurePrompt, false, Card::None},
        {"1002, which the home road acts on",
         StubReply::json(QJsonObject{{QStringLiteral("status"), 1}, {QStringLiteral("error"), 1002},
                                     {QStringLiteral("error_message"), QStringLiteral("用户不存在")}}),
         QStringLiteral("用户不存在"), 0.0f, kFailurePrompt, false, Card::None},
        {"another code without a message",
         StubReply::json(QJsonObject{{QStringLiteral("status"), 1}, {QStringLiteral("error"), 1001}}),
         QStringLiteral("上传数据失败，请稍候再试！"), 0.0f, kFailurePrompt, false, Card::None},
        {"HTTP 500", StubReply::json(QJsonObject{{QStringLiteral("status"), 0}}, 500), kNetworkAlert, std::nullopt,
         kFailurePrompt, false, Card::None},
        {"a body that is not JSON", StubReply::raw(200, "application/json", "<html>oops</html>"), kNetworkAlert,
         std::nullopt, kFailurePrompt, false, Card::None},
        {"a dropped connection", StubReply::dropConnection(), kNetworkAlert, std::nullopt, kFailurePrompt, false, Card::None},
    };

    // One guest, screen and scale serve all rows, so each row resets the state it checks before
    // weighing.
    storeGuest(QStringLiteral("1"), 30);
    GuestWeighController* screen = openGuestScreen();
    SimulatedScale* scale = linkScaleOf(61.0f);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An earlier guest's result, and the id of the last kept weighing.
        UserBodyTestInfoModel earlier;
        earlier.setUser_id(kGuest);
        earlier.setUser_testid(QStringLiteral("1"));
        earlier.setUser_bodyfatrate(QStringLiteral("25.0"));
        // The guest's results are cleared each row. An earlier result with test id 1 is put back
        // only in rows that must not store, to prove it survives their answer.
        CoreDataManager::manager()->deleteUserBodyTestAccording(kGuest);
        if (!row.stored)
            CoreDataManager::manager()->addTestDataIntoDataSourve(earlier);
        // Refreshing the bar with that store in place fixes the state that a non-storing row must
        // leave unchanged.
        screen->nextStepView()->refreshTheButtonState();
        const bool barBefore = nextButton(screen)->isEnabled();
        // A known visitor measure id that only a stored answer may replace.
        CoachMainScreenEntries::ofTheMainScreen()->setVistorMeasureID(QStringLiteral("5"));
        backend().clearScripts();
        backend().on(kGuestUploadPath, row.reply);
        const qsizetype frames = scale->receivedFrames().size() + 1;
        const qsizetype plays = SystemSound::recordedPlays().size();

        guestWeighs(screen, scale);

        EXPECT_EQ(alertMessages(), row.alert.isEmpty() ? QStringList() : QStringList{row.alert});
        const QList<float> results = resultsShown(scale, frames);
        ASSERT_EQ(results.size(), row.shown ? 1 : 0);
        if (row.shown) {
            EXPECT_NEAR(results.first(), *row.shown, 0.001);
        }
        EXPECT_EQ(closingPrompts(plays), QStringList{row.prompt});
        // Every outcome, failures included, sets the player's sound type back to 1.
        EXPECT_EQ(player(screen)->sound_type(), 1u) << "ready for the next time";
        const auto stored = CoreDataManager::manager()->queryUserTestDataModel(kGuest);
        // Every row ends with some stored result: the new record when it is stored, the earlier
        // one otherwise. The else branch relies on this when it dereferences stored.
        ASSERT_TRUE(stored.has_value() || row.stored);
        if (row.stored) {
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(stored->user_testid(), QStringLiteral("810"));
            EXPECT_EQ(stored->user_id(), kGuest);
            EXPECT_EQ(CoreDataManager::manager()->queryUserDetailModel(kGuest)->user_weight(), QStringLiteral("61"));
            EXPECT_EQ(CoachMainScreenEntries::ofTheMainScreen()->vistorMeasureID(), QStringLiteral("810"));
            EXPECT_TRUE(nextButton(screen)->isEnabled());
            EXPECT_EQ(shown(home(screen)->firstLabel), QStringLiteral("18.0"));
            EXPECT_EQ(shown(home(screen)->secondLabel), QStringLiteral("45.3"));
            EXPECT_EQ(shown(home(screen)->thirdLabel), QStringLiteral("1534"));
            EXPECT_EQ(shown(home(screen)->fourLabel), QStringLiteral("29"));
            ASSERT_FALSE(home(screen)->personDetailInfoArr.isEmpty());
            EXPECT_EQ(home(screen)->personDetailInfoArr.first().user_weight(), QStringLiteral("61"));
        } else {
            EXPECT_EQ(stored->user_testid(), QStringLiteral("1"));
            EXPECT_EQ(CoachMainScreenEntries::ofTheMainScreen()->vistorMeasureID(), QStringLiteral("5"));
            EXPECT_EQ(nextButton(screen)->isEnabled(), barBefore);
        }
        const QList<QWidget*> cards = guestCards(screen);
        // The success card selects the stored record 810. The error card selects 811, the record
        // inside the 1420 answer, even though that record is not stored.
        ASSERT_EQ(cards.size(), row.card == Card::None ? 0 : 1);
        if (row.card != Card::None) {
            EXPECT_EQ(ViewTags::tag(cards.first()), row.card == Card::Success ? MeasuringRoad::kSuccessCardBackdropTag
                                                                              : MeasuringRoad::kErrorCardBackdropTag);
            EXPECT_EQ(screen->getSelectedTestID(), row.card == Card::Success ? QStringLiteral("810") : QStringLiteral("811"));
        }
        // Both the screen's upload overlay and the window's weighing overlay must be gone after
        // every answer.
        EXPECT_FALSE(uploadShown(screen));
        EXPECT_TRUE(weighingOverlay().isEmpty());
        dismissAlerts();
    }
}
