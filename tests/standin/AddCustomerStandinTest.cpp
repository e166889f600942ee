#include "StandinFixture.h"

#include "Coach/AddOffLineViewController.h"
#include "Coach/CoashManageViewController.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "platform/ActionSheet.h"
#include "platform/AddressBook.h"
#include "platform/AlertView.h"
#include "platform/DeviceScreen.h"
#include "platform/NavigationController.h"
#include "platform/PeoplePicker.h"
#include "platform/TableView.h"

#include <QFile>
#include <QJsonArray>
#include <QPushButton>
#include <QTest>

namespace {

// Login of the seeded coach; like every account here it logs in with kPassword through as().
constexpr char kCoachPhone[] = "13800000002";
const QString kFirstFree = QStringLiteral("13900000011");
const QString kSecondFree = QStringLiteral("13900000012");
const QString kDeclined = QStringLiteral("对方已删除您的邀请，请明天再试！");

// The coach demo and the two accounts without a coach, as `--demo` seeds them.
class AddCustomerStandin : public StandinFixture {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        ASSERT_TRUE(backend().seedCoachDemo(demoCoach(demoId())));
        // seedAccountsWithoutCoach must return exactly these two phones in this order, since later
        // steps address the accounts only by these constants.
        ASSERT_EQ(backend().seedAccountsWithoutCoach(kPassword), (QStringList{kFirstFree, kSecondFree}));
    }
    // ASSERT_EQ in a void helper returns only from the helper, so a failed login marks the test
    // failed but the caller keeps running under the previous session.
    void as(const QString& phone) { ASSERT_EQ(ReplyEnvelope::status(login(phone, QString::fromLatin1(kPassword))), 0); }
    QJsonObject add(const QVariantMap& fields) { return post("/coach/addcustomer", fields); }
    // Shorthand for a body holding only the phone; the map overload lets a test send malformed or
    // missing fields.
    QJsonObject add(const QString& phone) { return add({{QStringLiteral("phone"), phone}}); }
    // The session account's messages, newest first.
    QJsonArray messages()
    {
        // Only page 1 is fetched (pi=1), so every count asserted on messages() is a count of that
        // page.
        return get("/Message/GetPager", {{QStringLiteral("pi"), QStringLiteral("1")}})[QStringLiteral("data")]
            [QStringLiteral("items")].toArray();
    }
    QJsonObject accept(const QJsonValue& message)
    {
        // Sends the message's numeric messageid back as a decimal string with confirmStatus 1, the
        // value read back as confirmstatus after a successful accept.
        return post("/Message/UpdateConfirmStatus",
                    {{QStringLiteral("messageId"), QString::number(message[QStringLiteral("messageid")].toInteger())},
                     {QStringLiteral("confirmStatus"), QStringLiteral("1")}});
    }
    // The phones of the session coach's default group.
    QStringList defaultGroupPhones()
    {
        QStringList phones;
        // Takes the first group as the default one and needs the list to be non-empty, so it is
        // called only in a coach's session.
        const QJsonArray groups = get("/CoachGroup/Get", {})[QStringLiteral("data")].toArray();
        for (const QJsonValue& user : groups.first()[QStringLiteral("users")].toArray())
            phones.append(user[QStringLiteral("phone")].toString());
        return phones;
    }
};

TEST_F(AddCustomerStandin, anAddIsARequestThatMakesAClientOnlyWhenThePersonAcceptsIt)
{
    // The reply to a request sent to a registered person; the re-add after the person leaves
    // expects this same text again.
    const QString sent = QStringLiteral("已向该用户发送邀请，对方同意后即成为您的客户！");
    as(QString::fromLatin1(kCoachPhone));
    const QJsonObject added = add(kFirstFree);
    ASSERT_EQ(ReplyEnvelope::status(added), 0);
    EXPECT_EQ(added[QStringLiteral("data")].toString(), sent);
    // Asked, not taken: the coach reads nothing of the person yet.
    EXPECT_FALSE(defaultGroupPhones().contains(kFirstFree));
    const qint64 person = backend().store().accountByPhone(kFirstFree)->id;
    EXPECT_EQ(ReplyEnvelope::error(get("/User/GetById", {{QStringLiteral("Id"), QString::number(person)}})), 2002);
    // A second add while the first is open asks nothing more.
    const QJsonObject again = add(kFirstFree);
    ASSERT_EQ(ReplyEnvelope::status(again), 0);
    // Only the phrase is checked here; that no second message was sent is proven later, where two
    // messages remain rather than three.
    EXPECT_TRUE(again[QStringLiteral("data")].toString().contains(QStringLiteral("对方同意后")));

    as(kFirstFree);
    const QJsonArray requests = messages();
    ASSERT_EQ(requests.size(), 1);
    // An open request reads confirmstatus 0, and its content names the coach by user name.
    EXPECT_EQ(requests[0][QStringLiteral("confirmstatus")].toInt(), 0);
    EXPECT_TRUE(requests[0][QStringLiteral("content")].toString().contains(QStringLiteral("演示教练")));
    const QJsonObject accepted = accept(requests[0]);
    ASSERT_EQ(ReplyEnvelope::status(accepted), 0);
    // Accepting turns the same message to 1 and makes the coach the person's coach, as
    // GetCustomerCoach then reports.
    EXPECT_EQ(messages()[0][QStringLiteral("confirmstatus")].toInt(), 1);
    EXPECT_EQ(get("/User/GetCustomerCoach", {})[QStringLiteral("data")][QStringLiteral("username")].toString(),
              QStringLiteral("演示教练"));
    as(QString::fromLatin1(kCoachPhone));
    EXPECT_TRUE(defaultGroupPhones().contains(kFirstFree));

    // Once it has left, a new add is a new request, not a way back in.
    as(kFirstFree);
    // DeleteCoach, called in the person's session, ends the link, so the coach's next add is a
    // fresh request and the person stays out of the group until accepting again.
    ASSERT_EQ(ReplyEnvelope::status(post("/User/DeleteCoach", {})), 0);
    as(QString::fromLatin1(kCoachPhone));
    EXPECT_EQ(add(kFirstFree)[QStringLiteral("data")].toString(), sent);
    EXPECT_FALSE(defaultGroupPhones().contains(kFirstFree));
    as(kFirstFree);
    // The first request plus the one sent after the person left; a message from the duplicate add
    // would have made it three.
    EXPECT_EQ(messages().size(), 2);

    // An unregistered mobile gets an invitation, printed like the SMS codes.
    as(QString::fromLatin1(kCoachPhone));
    const QJsonObject invited = add(QStringLiteral("13700000099"));
    ASSERT_EQ(ReplyEnvelope::status(invited), 0);
    EXPECT_TRUE(invited[QStringLiteral("data")].toString().contains(QStringLiteral("邀请")));
    // Exactly one console line for this number shows the invitation SMS was printed once.
    EXPECT_EQ(console().filter(QStringLiteral("客户邀请短信（13700000099）")).size(), 1);

    // Status 1 with a message: this coach's client already, a coach, itself.
    for (const QString& phone : {QString::fromLatin1(kDemoPhone), QString::fromLatin1(kCoachPhone)}) {
        SCOPED_TRACE(phone.toStdString());
        const QJsonObject refused = add(phone);
        EXPECT_EQ(ReplyEnvelope::status(refused), 1);
        EXPECT_FALSE(ReplyEnvelope::errorMessage(refused).isEmpty());
    }
    // Not a mainland mobile, or none: 1001, nothing changes.
    const QStringList before = defaultGroupPhones();
    // The rejected bodies are a "+86" prefix, ten digits, a leading 2, inner spaces, and no phone
    // at all; each must give 1001 and leave the group as it was.
    for (const QVariantMap& fields : {QVariantMap{{QStringLiteral("phone"), QStringLiteral("+8613900000012")}},
                                      QVariantMap{{QStringLiteral("phone"), QStringLiteral("1390000001")}},
                                      QVariantMap{{QStringLiteral("phone"), QStringLiteral("23900000012")}},
                                      QVariantMap{{QStringLiteral("phone"), QStringLiteral("139 0000 0012")}},
                                      QVariantMap{}}) {
        SCOPED_TRACE(fields.value(QStringLiteral("phone")).toString().toStdString());
        EXPECT_EQ(ReplyEnvelope::error(add(fields)), 1001);
    }
    EXPECT_EQ(defaultGroupPhones(), before);
    // An account that is no coach adds nobody.
    as(kSecondFree);
    // The second free account is no coach, so even an add of an unregistered number is refused
    // with status 1.
    EXPECT_EQ(ReplyEnvelope::status(add(QStringLiteral("13700000098"))), 1);

    // Seeding again frees both, and takes back what is still open.
    ASSERT_EQ(backend().seedAccountsWithoutCoach(kPassword).size(), 2);
    as(kFirstFree);
    EXPECT_EQ(messages().size(), 1);
    as(QString::fromLatin1(kCoachPhone));
    EXPECT_FALSE(defaultGroupPhones().contains(kFirstFree));
}

// Two coaches ask the same person: the first accepted wins, the other stays
// open until the person is free again; a request of a coach that is none any
// more cannot be accepted.
TEST_F(AddCustomerStandin, aRequestIsCarriedOutOnlyWhileItStillCanBe)
{
    as(QString::fromLatin1(kCoachPhone));
    ASSERT_EQ(ReplyEnvelope::status(add(kFirstFree)), 0);
    // The second person's open request is used later, when the demo coach's account is deleted.
    ASSERT_EQ(ReplyEnvelope::status(add(kSecondFree)), 0);
    // The demo account becomes a second coach and asks the first person too.
    as(QString::fromLatin1(kDemoPhone));
    ASSERT_EQ(ReplyEnvelope::status(post("/user/checkcoach", {{QStringLiteral("userid"), QString::number(demoId())},
                                                              {QStringLiteral("spid"), QStringLiteral("YH20161205")},
                                                              {QStringLiteral("pin"), QStringLiteral("880512")}})),
              0);
    ASSERT_EQ(ReplyEnvelope::status(add(kFirstFree)), 0);

    as(kFirstFree);
    QJsonArray requests = messages();
    ASSERT_EQ(requests.size(), 2);
    // Newest first: the demo account's, then the demo coach's.
    ASSERT_EQ(ReplyEnvelope::status(accept(requests[1])), 0);
    const QJsonObject taken = accept(requests[0]);
    // The demo account's request is refused while the person has a coach, and its message stays at
    // confirmstatus 0 so it can still be accepted after DeleteCoach.
    EXPECT_EQ(ReplyEnvelope::status(taken), 1);
    EXPECT_EQ(ReplyEnvelope::errorMessage(taken), QStringLiteral("您已有营养顾问，请先解除绑定！"));
    EXPECT_EQ(messages()[0][QStringLiteral("confirmstatus")].toInt(), 0);
    ASSERT_EQ(ReplyEnvelope::status(post("/User/DeleteCoach", {})), 0);
    // requests still holds the array read before; accepting that same message again now succeeds
    // and makes the demo account the coach.
    ASSERT_EQ(ReplyEnvelope::status(accept(requests[0])), 0);
    EXPECT_EQ(backend().store().coachOf(backend().store().accountByPhone(kFirstFree)->id), demoId());

    // The demo coach's account is gone: its open request closes when accepted.
    ASSERT_TRUE(backend().store().deleteAccount(backend().store().accountByPhone(QString::fromLatin1(kCoachPhone))->id));
    as(kSecondFree);
    requests = messages();
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject stale = accept(requests[0]);
    EXPECT_EQ(ReplyEnvelope::errorMessage(stale), QStringLiteral("该邀请已失效！"));
    // This failed accept closes the message with confirmstatus 2, unlike the refusal in the
    // previous step, which left it at 0; the person gets no coach.
    EXPECT_EQ(messages()[0][QStringLiteral("confirmstatus")].toInt(), 2);
    EXPECT_FALSE(backend().store().coachOf(backend().store().accountByPhone(kSecondFree)->id));
}

// The person's no: deleting a coach's open request keeps that coach from
// asking again for a day, with the stand-in's own refusal.
TEST_F(AddCustomerStandin, aCoachWhoseRequestThePersonDeletedAsksAgainOnlyADayLater)
{
    as(QString::fromLatin1(kCoachPhone));
    ASSERT_EQ(ReplyEnvelope::status(add(kFirstFree)), 0);
    ASSERT_EQ(ReplyEnvelope::status(add(kSecondFree)), 0);
    as(kFirstFree);
    ASSERT_EQ(messages().size(), 1);
    // Deleting the open request message counts as the person's refusal and blocks only the coach
    // who sent it.
    const QJsonObject deleted = post("/Message/DeleteById", {{QStringLiteral("messageId"),
                                                             QString::number(messages()[0][QStringLiteral("messageid")].toInteger())}});
    ASSERT_EQ(ReplyEnvelope::status(deleted), 0);

    as(QString::fromLatin1(kCoachPhone));
    const QJsonObject refused = add(kFirstFree);
    EXPECT_EQ(ReplyEnvelope::status(refused), 1);
    // Status 1 and error 2015 come together, with kDeclined as the message.
    EXPECT_EQ(ReplyEnvelope::error(refused), 2015);
    EXPECT_EQ(ReplyEnvelope::errorMessage(refused), kDeclined);
    // Another coach asks as before.
    as(QString::fromLatin1(kDemoPhone));
    ASSERT_EQ(ReplyEnvelope::status(post("/user/checkcoach", {{QStringLiteral("userid"), QString::number(demoId())},
                                                              {QStringLiteral("spid"), QStringLiteral("YH20161205")},
                                                              {QStringLiteral("pin"), QStringLiteral("880512")}})),
              0);
    EXPECT_EQ(ReplyEnvelope::status(add(kFirstFree)), 0);
    as(kFirstFree);
    // The deleted request is gone, so the one message left is the demo account's.
    EXPECT_EQ(messages().size(), 1) << "the other coach's request only";

    // Within the day still no; then a new request arrives.
    advance(24 * 3600 * 1000 - 1000);
    as(QString::fromLatin1(kCoachPhone));
    EXPECT_EQ(ReplyEnvelope::error(add(kFirstFree)), 2015);
    advance(2000);
    as(QString::fromLatin1(kCoachPhone));
    EXPECT_EQ(ReplyEnvelope::status(add(kFirstFree)), 0);
    as(kFirstFree);
    // The demo account's request plus the coach's new one.
    EXPECT_EQ(messages().size(), 2);
}

// The coach reads the refusal on 新增客户 as the stand-in words it.
class AddCustomerScreen : public AddCustomerStandin, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // The height is set before the base SetUp, so seeding and every screen are built at this
        // height; a failure here stops the test before seeding.
        ASSERT_TRUE(DeviceScreen::setHeight(GetParam()));
        AddCustomerStandin::SetUp();
    }
    void TearDown() override
    {
        AddCustomerStandin::TearDown();
        // Restores the tall height after teardown, so later tests see it whichever height this run
        // used.
        DeviceScreen::setHeight(DeviceScreen::kTallHeight);
    }
};

TEST_P(AddCustomerScreen, theCoachReadsThatThePersonDeletedTheRequest)
{
    as(QString::fromLatin1(kCoachPhone));
    ASSERT_EQ(ReplyEnvelope::status(add(kFirstFree)), 0);
    as(kFirstFree);
    ASSERT_EQ(ReplyEnvelope::status(post("/Message/DeleteById", {{QStringLiteral("messageId"),
                                                                 QString::number(messages()[0][QStringLiteral("messageid")].toInteger())}})),
              0);
    as(QString::fromLatin1(kCoachPhone));

    // A bare root is enough: the add screen is pushed directly onto it, and the test types the
    // phone and taps invite there.
    NavigationController* navigation = showRoot(new ViewController);
    auto* screen = new AddOffLineViewController;
    navigation->pushViewController(screen, false);
    QTest::keyClicks(screen->getMainView()->getTelTextField(), kFirstFree);
    tapThroughWindow(screen->getMainView()->getInviteBtn());
    ASSERT_TRUE(QTest::qWaitFor([] { return AlertView::lastAlert() != nullptr; }, kAnswerWaitMs));
    EXPECT_EQ(AlertView::lastAlert()->message(), kDeclined);
    // The file name carries the height, so the two runs keep separate screenshots.
    saveScreenshot(QStringLiteral("add-client-declined-%1").arg(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(BothHeights, AddCustomerScreen,
                         ::testing::Values(int(DeviceScreen::kShortHeight), int(DeviceScreen::kTallHeight)));

// The demo coach adds both accounts from the address book `scripts/run.sh` writes.
TEST_F(AddCustomerStandin, theDemoCoachAddsClientsFromTheAddressBook)
{
    // Written where AddressBook reads it, before any screen opens. The first card has one mobile
    // with "+86", a space and dashes. The second has a work landline, a "+86" mobile without
    // spaces and a home number.
    QFile book(AddressBook::filePath());
    ASSERT_TRUE(book.open(QIODevice::WriteOnly));
    book.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:林;小雨;;;\r\nFN:林小雨\r\nTEL;TYPE=CELL:+86 139-0000-0011\r\nEND:VCARD\r\n"
               "BEGIN:VCARD\r\nVERSION:3.0\r\nN:黄;大伟;;;\r\nFN:黄大伟\r\nTEL;TYPE=WORK:010-6552-8888\r\n"
               "TEL;TYPE=CELL:+8613900000012\r\nTEL;TYPE=HOME:137 0000 0099\r\nEND:VCARD\r\n");
    book.close();
    as(QString::fromLatin1(kCoachPhone));
    NavigationController* navigation = showRoot(new ViewController);
    auto* workspace = new CoashManageViewController;
    navigation->pushViewController(workspace, false);
    // Three groups mean the workspace has its answer; only then is the top item clicked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->groups().size() == 3; }, kAnswerWaitMs));
    // Item 1 opens the add screen, which the cast below checks.
    workspace->topItemsClicked_CoashManage(1);
    advance(1000);
    auto* screen = qobject_cast<AddOffLineViewController*>(navigation->topViewController());
    ASSERT_NE(screen, nullptr);

    // person is the picker row and number the button in the number sheet; expected is what the
    // phone field must show after the pick.
    const auto pickAndAdd = [&](int person, int number, const QString& expected) {
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("rightBtn")), Qt::LeftButton);
        advance(1000);
        ASSERT_FALSE(PeoplePicker::visiblePickers().isEmpty());
        auto* picker = PeoplePicker::visiblePickers().last()->findChild<TableView*>(QStringLiteral("peoplePickerTable"));
        QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, picker->rectForRowAtIndexPath({0, person}).center());
        // The number sheet appears only after this delay.
        advance(AddOffLineViewController::kNumberSheetDelayMs);
        ASSERT_NE(ActionSheet::lastSheet(), nullptr);
        ActionSheet::lastSheet()->clickButtonAtIndex(number);
        ASSERT_EQ(screen->getMainView()->getTelNumber(), expected);
        QTest::mouseClick(screen->getMainView()->getInviteBtn(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([] { return AlertView::lastAlert() != nullptr; }, kAnswerWaitMs));
        EXPECT_EQ(AlertView::lastAlert()->message(), QStringLiteral("已向该用户发送邀请，对方同意后即成为您的客户！"));
        // Button 0 closes the alert, so the next pick starts with none open.
        AlertView::lastAlert()->clickButtonAtIndex(0);
    };
    // "+86 139-0000-0011" must arrive in the field as the bare eleven digits of kFirstFree.
    pickAndAdd(0, 0, kFirstFree);
    // The second card's mobile written with "+86" in front.
    pickAndAdd(1, 1, kSecondFree);
    // Both free phones begin with this prefix, so an empty result shows neither joined the group
    // before accepting.
    EXPECT_TRUE(defaultGroupPhones().filter(QStringLiteral("1390000001")).isEmpty());
    // Each accepts in its message centre.
    for (const QString& phone : {kFirstFree, kSecondFree}) {
        as(phone);
        // Each account received only this coach's request in this test, so its first message is
        // that request.
        ASSERT_EQ(ReplyEnvelope::status(accept(messages().first())), 0);
    }
    as(QString::fromLatin1(kCoachPhone));
    const QStringList phones = defaultGroupPhones();
    EXPECT_TRUE(phones.contains(kFirstFree));
    EXPECT_TRUE(phones.contains(kSecondFree));
}

} // namespace
