#include "StandinFixture.h"

#include "Coach/CoashManageViewController.h"
#include "Coach/ModifyRemarkViewController.h"
#include "Coach/MoveSectionMainView.h"
#include "Coach/MoveSectionViewController.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/UserAccountManageCell.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/GestureRecognizer.h"
#include "platform/NavigationController.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

constexpr char kCoachPhone[] = "13800000002";
const QString kAdvisor = QStringLiteral("YH20161205");
const QString kPin = QStringLiteral("880512");

// The coach demo: the advisor account, the demo coach with three groups and
// twelve clients, the demo account among them.
class CoachRoutes : public StandinFixture {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        ASSERT_TRUE(backend().seedCoachDemo(demoCoach(demoId())));
    }
    // Each login replaces the session, so the requests that follow run as that account.
    void asCoach() { ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kCoachPhone), QString::fromLatin1(kPassword))), 0); }
    void asDemo() { ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0); }
    QJsonArray groups()
    {
        const QJsonObject answer = get("/CoachGroup/Get", {});
        EXPECT_EQ(ReplyEnvelope::status(answer), 0);
        return answer.value(QStringLiteral("data")).toArray();
    }
    // The ids of the coach's clients in group order.
    QList<qint64> clientIds()
    {
        QList<qint64> ids;
        for (const QJsonValue& group : groups()) {
            for (const QJsonValue& user : group[QStringLiteral("users")].toArray())
                ids.append(user[QStringLiteral("id")].toInteger());
        }
        return ids;
    }
    static QString id(qint64 value) { return QString::number(value); }
    // Reads the numeric error field; QJsonValue::toInt gives 0 when it is missing.
    static int error(const QJsonObject& answer) { return answer.value(QStringLiteral("error")).toInt(); }
};

TEST_F(CoachRoutes, theDemoUserSeesItsCoachAndBecomesACoachWithThePrintedPin)
{
    asDemo();
    // Before verification, the demo account has the seeded demo coach.
    QJsonObject coach = get("/User/GetCustomerCoach", {});
    ASSERT_EQ(ReplyEnvelope::status(coach), 0);
    EXPECT_EQ(coach[QStringLiteral("data")][QStringLiteral("username")].toString(), QStringLiteral("演示教练"));

    // A wrong PIN comes first: status 1 with a non-empty message.
    const QVariantMap wrong{{QStringLiteral("userid"), id(demoId())}, {QStringLiteral("spid"), kAdvisor},
                            {QStringLiteral("pin"), QStringLiteral("000000")}};
    const QJsonObject refused = post("/user/checkcoach", wrong);
    EXPECT_EQ(ReplyEnvelope::status(refused), 1);
    EXPECT_FALSE(refused.value(QStringLiteral("error_message")).toString().isEmpty());
    // Somebody this account may not view.
    QVariantMap stranger = wrong;
    stranger.insert(QStringLiteral("userid"), QStringLiteral("999999"));
    stranger.insert(QStringLiteral("pin"), kPin);
    // Another user's id is refused with 1002 even though the PIN is right.
    EXPECT_EQ(error(post("/user/checkcoach", stranger)), 1002);

    QVariantMap right = wrong;
    right.insert(QStringLiteral("pin"), kPin);
    EXPECT_EQ(ReplyEnvelope::status(post("/user/checkcoach", right)), 0);
    // No console line may contain the PIN text.
    for (const QString& line : console())
        EXPECT_FALSE(line.contains(kPin)) << line.toStdString();
    // After verification the account's usertype is 1, it has no coach of its own, and DeleteCoach
    // returns status 1.
    EXPECT_EQ(get("/User/GetById", {{QStringLiteral("Id"), id(demoId())}})[QStringLiteral("data")][QStringLiteral("usertype")].toInt(), 1);
    EXPECT_TRUE(get("/User/GetCustomerCoach", {})[QStringLiteral("data")].isNull());
    EXPECT_EQ(ReplyEnvelope::status(post("/User/DeleteCoach", {})), 1);
    // The new coach gets only a default group, holding the advisor account's six clients.
    const QJsonArray own = groups();
    ASSERT_EQ(own.size(), 1);
    EXPECT_EQ(own[0][QStringLiteral("groupname")].toString(), QStringLiteral("默认分组"));
    // The advisor account's six clients are this account's now.
    EXPECT_EQ(own[0][QStringLiteral("users")].toArray().size(), 6);
    EXPECT_EQ(get("/coach/getcustomer", {{QStringLiteral("userid"), id(demoId())}})[QStringLiteral("data")].toArray().size(), 6);
    // getcustomer refuses a non-numeric or missing userid with 1001.
    EXPECT_EQ(error(get("/coach/getcustomer", {{QStringLiteral("userid"), QStringLiteral("abc")}})), 1001);
    EXPECT_EQ(error(get("/coach/getcustomer", {})), 1001);

    asCoach();
    // The demo coach has lost this client: eleven of the twelve remain.
    EXPECT_FALSE(clientIds().contains(demoId()));
    EXPECT_EQ(clientIds().size(), 11);
}

TEST_F(CoachRoutes, theCoachWorksOnlyItsOwnClientsAndGroupsAndBadFieldsChangeNothing)
{
    asCoach();
    const QJsonArray before = groups();
    ASSERT_EQ(before.size(), 3);
    EXPECT_EQ(before[0][QStringLiteral("groupname")].toString(), QStringLiteral("默认分组"));
    const QList<qint64> ids = clientIds();
    ASSERT_EQ(ids.size(), 12);
    EXPECT_TRUE(ids.contains(demoId()));
    // The last client of the last group, following clientIds' order.
    const qint64 client = ids.last();
    const QString lastGroup = id(before[2][QStringLiteral("groupid")].toInteger());
    const QString firstGroup = id(before[0][QStringLiteral("groupid")].toInteger());

    // A client's data is the coach's to read.
    EXPECT_EQ(ReplyEnvelope::status(get("/User/GetById", {{QStringLiteral("Id"), id(client)}})), 0);
    EXPECT_EQ(ReplyEnvelope::status(get("/measurerecord/getpagelist",
                                        {{QStringLiteral("userid"), id(client)}, {QStringLiteral("pagesize"), QStringLiteral("10")},
                                         {QStringLiteral("currentpage"), QStringLiteral("1")}})),
              0);

    EXPECT_EQ(ReplyEnvelope::status(post("/Coach/UpdateRemark", {{QStringLiteral("customerId"), id(client)},
                                                                 {QStringLiteral("content"), QStringLiteral("老客户")}})),
              0);
    // A 51-character remark gets status 1.
    EXPECT_EQ(ReplyEnvelope::status(post("/Coach/UpdateRemark", {{QStringLiteral("customerId"), id(client)},
                                                                 {QStringLiteral("content"), QString(51, QChar(u'长'))}})),
              1);
    // The client moves to the default group; the check below finds it last there.
    EXPECT_EQ(ReplyEnvelope::status(post("/CoachGroup/ChangeCoachGroup",
                                         {{QStringLiteral("customerId"), id(client)}, {QStringLiteral("coachGroupId"), firstGroup}})),
              0);
    // Eleven characters are refused and ten accepted, which adds a fourth group before the
    // snapshot.
    EXPECT_EQ(ReplyEnvelope::status(post("/CoachGroup/Add", {{QStringLiteral("name"), QString(11, QChar(u'组'))}})), 1);
    EXPECT_EQ(ReplyEnvelope::status(post("/CoachGroup/Add", {{QStringLiteral("name"), QString(10, QChar(u'组'))}})), 0);

    // Refused, nothing changed: missing and non-numeric fields, somebody else's client or group.
    const struct {
        const char* path;
        QVariantMap fields;
    } refusals[] = {
        {"/Coach/UpdateRemark", {{QStringLiteral("content"), QStringLiteral("x")}}},
        {"/Coach/UpdateRemark", {{QStringLiteral("customerId"), QStringLiteral("abc")}, {QStringLiteral("content"), QStringLiteral("x")}}},
        {"/Coach/UpdateRemark", {{QStringLiteral("customerId"), id(demoId() + 1)}, {QStringLiteral("content"), QStringLiteral("x")}}},
        {"/CoachGroup/ChangeCoachGroup", {{QStringLiteral("customerId"), id(client)}, {QStringLiteral("coachGroupId"), QStringLiteral("9999")}}},
        {"/CoachGroup/ChangeCoachGroup", {{QStringLiteral("customerId"), id(client)}}},
        {"/CoachGroup/DeleteUserMapping", {{QStringLiteral("customerId"), QStringLiteral("1 OR 1=1")}}},
        {"/CoachGroup/Add", {}},
    };
    // Snapshot of the groups before the refusals.
    const QJsonArray middle = groups();
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.path);
        EXPECT_NE(ReplyEnvelope::status(post(r.path, r.fields)), 0);
    }
    EXPECT_EQ(groups(), middle);
    // The moved client is last in the default group and keeps its remark.
    const QJsonArray moved = middle[0][QStringLiteral("users")].toArray();
    EXPECT_EQ(moved.last()[QStringLiteral("id")].toInteger(), client);
    EXPECT_EQ(moved.last()[QStringLiteral("coachremark")].toString(), QStringLiteral("老客户"));
    Q_UNUSED(lastGroup);

    // A former client is nobody the coach may read.
    EXPECT_EQ(ReplyEnvelope::status(post("/CoachGroup/DeleteUserMapping", {{QStringLiteral("customerId"), id(client)}})), 0);
    // After the mapping is removed, reading the former client gives 2002, and eleven clients
    // remain.
    EXPECT_EQ(error(get("/User/GetById", {{QStringLiteral("Id"), id(client)}})), 2002);
    EXPECT_EQ(clientIds().size(), 11);
}

// The app's workspace against the stand-in ------------------------------------------------

TEST_F(CoachRoutes, theDemoCoachPicksRemarksMovesAndDeletesInTheWorkspace)
{
    asCoach();
    Session* app = Session::instance();
    // The stored home selection is keyed by this id.
    const QString coachId = app->currentLoginID();
    auto* home = new ViewController;
    NavigationController* navigation = showRoot(home);
    auto* workspace = new CoashManageViewController;
    navigation->pushViewController(workspace, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->groups().size() == 3; }, kAnswerWaitMs));
    TableView* list = workspace->getMainView()->userTableVeiw;
    // Deferred deletes are flushed first, because reloads replace the headers and a header waiting
    // for deletion could still match the name.
    const auto headerOf = [&](int section) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return list->findChild<QWidget*>(QStringLiteral("groupHeader%1").arg(section));
    };
    // Clicking header 1 opens that group so its rows exist.
    QTest::mouseClick(headerOf(1), Qt::LeftButton, Qt::NoModifier, QPoint(100, 25));
    const auto cell = [&](int r) { return qobject_cast<UserAccountManageCell*>(list->cellForRowAtIndexPath({1, r})); };
    ASSERT_NE(cell(0), nullptr);
    const QString first = workspace->groups()[1].users[0].user_id();
    const QString second = workspace->groups()[1].users[1].user_id();

    // Pick two and save.
    QTest::mouseClick(cell(1)->checkButton(), Qt::LeftButton);
    QTest::mouseClick(cell(0)->checkButton(), Qt::LeftButton);
    QTest::mouseClick(workspace->findChild<QPushButton*>(QStringLiteral("rightBtn")), Qt::LeftButton);
    EXPECT_EQ(app->selectedUserIdArr(), (QStringList{second, first}));
    EXPECT_EQ(Session::storedHomeSelection(coachId), (QStringList{second, first}));

    // A second workspace is opened the same way; list and headerOf now point at it.
    workspace = new CoashManageViewController;
    navigation->pushViewController(workspace, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->groups().size() == 3; }, kAnswerWaitMs));
    list = workspace->getMainView()->userTableVeiw;
    QTest::mouseClick(headerOf(1), Qt::LeftButton, Qt::NoModifier, QPoint(100, 25));
    // Fires every long-press recognizer on the cell; in the action sheet, index 0 gives the
    // remark, 1 the move and 2 the delete.
    const auto longPress = [&](int r) {
        for (GestureRecognizer* recognizer : GestureRecognizer::recognizersOf(cell(r))) {
            if (recognizer->kind() == GestureRecognizer::Kind::LongPress)
                recognizer->trigger();
        }
    };

    // A remark.
    longPress(0);
    ActionSheet::lastSheet()->clickButtonAtIndex(0);
    ModifyRemarkViewController* editor = workspace->getRemarkEditor();
    ASSERT_NE(editor, nullptr);
    editor->getMainView()->nameTextField->setText(QStringLiteral("重点客户"));
    QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("rightBtn")), Qt::LeftButton);
    // value() returns defaults when out of range, so polling during a reload does not index past
    // the end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->groups().value(1).users.value(0).user_remarkName() == QStringLiteral("重点客户"); },
                                kAnswerWaitMs));

    // A move into the first group.
    longPress(0);
    ActionSheet::lastSheet()->clickButtonAtIndex(1);
    auto* move = qobject_cast<MoveSectionViewController*>(navigation->topViewController());
    ASSERT_NE(move, nullptr);
    // The move screen highlights the client's current group, index 1.
    EXPECT_EQ(move->getHighLightIndex(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return move->groups().size() == 3; }, kAnswerWaitMs));

    // A new group of eleven characters, sent as typed: the stand-in refuses it and says why.
    MoveSectionMainView* panel = move->getMainView();
    QTest::mouseClick(panel->topView, Qt::LeftButton);
    advance(400);
    panel->sectionNameTf->setText(QStringLiteral("一二三四五六七八九十一"));
    QTest::mouseClick(panel->panelConfirmBtn, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return AlertView::lastAlert() != nullptr; }, kAnswerWaitMs));
    EXPECT_TRUE(AlertView::lastAlert()->message().contains(QStringLiteral("分组名称")));
    EXPECT_TRUE(AlertView::lastAlert()->message().contains(QStringLiteral("10")));
    AlertView::lastAlert()->clickButtonAtIndex(0);
    EXPECT_EQ(groups().size(), 3);
    EXPECT_EQ(navigation->topViewController(), move);

    // Choosing row 0 moves the client into the first group and returns to the workspace.
    move->didSelectRowAtIndexPath(move->getMainView()->sectionsTableView, {0, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigation->topViewController() == workspace; }, kAnswerWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const UserInfoDetailModel& user : workspace->groups().value(0).users) {
            if (user.user_id() == first)
                return true;
        }
        return false;
    }, kAnswerWaitMs));

    // A delete of the other picked client: off the home pager at once. The
    // group is still open: fold states outlive the reloads.
    EXPECT_TRUE(workspace->isOpen(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell(0) != nullptr; }, kAnswerWaitMs));
    // Once the first client has moved out, the second picked client is row 0 of group 1.
    ASSERT_EQ(workspace->groups()[1].users[0].user_id(), second);
    longPress(0);
    ActionSheet::lastSheet()->clickButtonAtIndex(2);
    // Button 1 of the confirmation alert carries out the delete.
    AlertView::lastAlert()->clickButtonAtIndex(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app->selectedUserIdArr().contains(second); }, kAnswerWaitMs));
    // The stored selection keeps only the moved client.
    EXPECT_EQ(Session::storedHomeSelection(coachId), QStringList{first});
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->groups().value(1).users.size() == 3; }, kAnswerWaitMs));
}

// The PIN is the advisor account's lasting secret: five wrong ones within
// an hour lock it, the right one included, until an hour after the last.
TEST_F(CoachRoutes, fiveWrongPinsLockTheAdvisorAccountForAnHour)
{
    asDemo();
    const auto verify = [this](const QString& pin) {
        return post("/user/checkcoach", {{QStringLiteral("userid"), id(demoId())}, {QStringLiteral("spid"), kAdvisor},
                                         {QStringLiteral("pin"), pin}});
    };
    const QString wrongText = QStringLiteral("营养顾问账号或密码错误！");
    // Each of the five wrong PINs gets the plain wrong-PIN message; none of them is locked yet.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ReplyEnvelope::errorMessage(verify(QStringLiteral("00000%1").arg(i))), wrongText) << i;
    // The right PIN is refused with 2010 and the lock message, and the account does not become a
    // coach.
    const QJsonObject locked = verify(kPin);
    EXPECT_EQ(error(locked), 2010);
    EXPECT_EQ(ReplyEnvelope::errorMessage(locked), QStringLiteral("密码错误次数过多，请一小时后再试！"));
    EXPECT_FALSE(backend().store().isCoach(demoId()));

    // At 3599 s the lock still holds; 2 s later (3601 s in all) the right PIN is accepted.
    advance(3599 * 1000);
    asDemo();
    EXPECT_EQ(error(verify(kPin)), 2010);
    advance(2 * 1000);
    EXPECT_EQ(ReplyEnvelope::status(verify(kPin)), 0);
    EXPECT_TRUE(backend().store().isCoach(demoId()));
    // The right PIN wipes the slate: four more wrong ones still leave it open.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ReplyEnvelope::errorMessage(verify(QStringLiteral("00000%1").arg(i))), wrongText) << i;
    EXPECT_EQ(ReplyEnvelope::status(verify(kPin)), 0);
}

// Wrong PINs count by the account that makes them: a stranger's lock out
// leaves the owner free, and one account gets a few wrong PINs an hour
// whatever advisor ids it tries.
TEST_F(CoachRoutes, wrongPinsLockOnlyTheAccountThatMadeThem)
{
    const QString strangerPhone = QStringLiteral("13800000001");
    // A second account seeded with the demo profile; 0 would mean seeding failed.
    const qint64 stranger = backend().seedAccount(strangerPhone, kPassword, demoProfile());
    ASSERT_NE(stranger, 0);
    const auto verify = [this](qint64 user, const QString& advisor, const QString& pin) {
        return post("/user/checkcoach", {{QStringLiteral("userid"), id(user)}, {QStringLiteral("spid"), advisor},
                                         {QStringLiteral("pin"), pin}});
    };
    ASSERT_EQ(ReplyEnvelope::status(login(strangerPhone, QString::fromLatin1(kPassword))), 0);
    // Every wrong PIN here carries error 2010; only the message tells a wrong PIN from the lock.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(error(verify(stranger, kAdvisor, QStringLiteral("00000%1").arg(i))), 2010) << i;
    EXPECT_EQ(ReplyEnvelope::errorMessage(verify(stranger, kAdvisor, kPin)), QStringLiteral("密码错误次数过多，请一小时后再试！"));

    // The owner's right PIN still works.
    asDemo();
    // The demo account, using the same advisor id, is not affected by the other account's lock.
    EXPECT_EQ(ReplyEnvelope::status(verify(demoId(), kAdvisor, kPin)), 0);

    // Five more wrong ones at ids that are nobody's use up the stranger's
    // hour: then not even a right PIN of a fresh advisor id is taken.
    AdvisorAccount fresh = *backend().store().advisor(kAdvisor);
    fresh.spid = QStringLiteral("YH20990101");
    ASSERT_TRUE(backend().store().storeAdvisor(fresh));
    ASSERT_EQ(ReplyEnvelope::status(login(strangerPhone, QString::fromLatin1(kPassword))), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ReplyEnvelope::errorMessage(verify(stranger, QStringLiteral("YH0000000%1").arg(i), kPin)),
                  QStringLiteral("营养顾问账号或密码错误！"))
            << i;
    // After five tries at unused ids, even the fresh id with the right PIN gets the lock message,
    // and the other account stays a non-coach.
    EXPECT_EQ(ReplyEnvelope::errorMessage(verify(stranger, fresh.spid, kPin)), QStringLiteral("密码错误次数过多，请一小时后再试！"));
    EXPECT_FALSE(backend().store().isCoach(stranger));
}

} // namespace
