#include "StandinFixture.h"

#include "Coach/CoashManageViewController.h"
#include "Coach/ModifyRemarkViewController.h"
#include "Coach/SectionsManageViewController.h"
#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Backend/RequestManager.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/NavigationController.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace {

// Phone of the seeded demo coach, used with the fixture's shared password.
constexpr char kCoachPhone[] = "13800000002";

// The coach demo: three groups (默认分组 with the demo account, 减脂班, 增肌班).
class CoachGroupsStandin : public StandinFixture {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(backend().seedCoachDemo(demoCoach(demoId())));
    }
    // Status 0 is what these tests treat as success throughout.
    void asCoach() { ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kCoachPhone), QString::fromLatin1(kPassword))), 0); }
    QJsonArray groups()
    {
        // Groups of whoever is logged in; each entry carries the groupid, groupname and users that
        // the helpers below read.
        const QJsonObject answer = get("/CoachGroup/Get", {});
        EXPECT_EQ(ReplyEnvelope::status(answer), 0);
        return answer.value(QStringLiteral("data")).toArray();
    }
    QStringList names()
    {
        QStringList list;
        // Names come back in the returned order, so a list comparison also checks the order.
        for (const QJsonValue& group : groups())
            list.append(group[QStringLiteral("groupname")].toString());
        return list;
    }
    // The groupid arrives as a JSON number and is sent back as text.
    static QString id(const QJsonValue& group) { return QString::number(group[QStringLiteral("groupid")].toInteger()); }
    // The order post as the app sends it: one `groupIds` field per group.
    QJsonObject sort(const QStringList& ids)
    {
        // Fields is a list rather than a map, so the same key can repeat once per id while keeping
        // the order of the ids.
        RequestManager::Fields fields;
        for (const QString& groupId : ids)
            fields.append({QStringLiteral("groupIds"), groupId});
        QJsonObject answer;
        bool done = false;
        // Built by hand instead of with post() so that groupIds can repeat; the call posts to the
        // base URL with the request manager's viewed-user headers.
        RequestManager::formPOST(
            BackendSettings::baseURL() + QStringLiteral("/CoachGroup/UpdateSort"), fields, RequestManager::viewedUserHeaders(),
            [&](RequestTask*, const QByteArray& body) {
                // The callbacks write through references into this frame, which the wait below
                // keeps alive until one of them sets done.
                answer = ReplyEnvelope::objectFromBody(body);
                done = true;
            },
            [&](RequestTask*, const RequestError&) { done = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kAnswerWaitMs));
        return answer;
    }
};

TEST_F(CoachGroupsStandin, theCoachRenamesOrdersAndDeletesItsOwnGroupsButNeverTheDefaultOne)
{
    asCoach();
    const QJsonArray start = groups();
    // Three groups are seeded, and the default group comes first.
    ASSERT_EQ(start.size(), 3);
    const QString fixed = id(start[0]);
    const QString slim = id(start[1]);
    const QString bulk = id(start[2]);
    // The client counts are kept so the delete step can check that the default group receives the
    // deleted group's clients.
    const qsizetype defaultClients = start[0][QStringLiteral("users")].toArray().size();
    const qsizetype bulkClients = start[2][QStringLiteral("users")].toArray().size();
    // A group without clients would make that check pass trivially.
    ASSERT_GT(bulkClients, 0);

    // A ten-character name is accepted; the refusal list below shows that eleven are not.
    EXPECT_EQ(ReplyEnvelope::status(post("/CoachGroup/UpdateCoachGroupName",
                                         {{QStringLiteral("groupid"), slim}, {QStringLiteral("groupname"), QString(10, QChar(u'塑'))}})),
              0);
    EXPECT_EQ(ReplyEnvelope::status(post("/CoachGroup/UpdateCoachGroupName",
                                         {{QStringLiteral("groupid"), slim}, {QStringLiteral("groupname"), QStringLiteral("塑形班")}})),
              0);
    // The new order keeps the default group first and swaps the other two.
    EXPECT_EQ(ReplyEnvelope::status(sort({fixed, bulk, slim})), 0);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("默认分组"), QStringLiteral("增肌班"), QStringLiteral("塑形班")}));

    // Refused, nothing changed.
    const struct {
        const char* path;
        QVariantMap fields;
    } refusals[] = {
        {"/CoachGroup/UpdateCoachGroupName", {{QStringLiteral("groupid"), fixed}, {QStringLiteral("groupname"), QStringLiteral("全部")}}},
        {"/CoachGroup/UpdateCoachGroupName", {{QStringLiteral("groupid"), slim}, {QStringLiteral("groupname"), QString(11, QChar(u'长'))}}},
        {"/CoachGroup/Add", {{QStringLiteral("name"), QString(11, QChar(u'长'))}}},
        {"/CoachGroup/UpdateCoachGroupName", {{QStringLiteral("groupid"), slim}, {QStringLiteral("groupname"), QString()}}},
        {"/CoachGroup/UpdateCoachGroupName", {{QStringLiteral("groupid"), QStringLiteral("2 OR 1=1")}, {QStringLiteral("groupname"), QStringLiteral("x")}}},
        {"/CoachGroup/UpdateCoachGroupName", {{QStringLiteral("groupid"), QStringLiteral("99999")}, {QStringLiteral("groupname"), QStringLiteral("x")}}},
        {"/CoachGroup/Delete", {{QStringLiteral("groupId"), fixed}}},
        {"/CoachGroup/Delete", {{QStringLiteral("groupId"), QStringLiteral("abc")}}},
        {"/CoachGroup/Delete", {}},
    };
    // Snapshot taken before the refusals; comparing the QJsonArray is deep, so names, order and
    // member lists must all be unchanged.
    const QJsonArray before = groups();
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.path);
        // Any nonzero status counts as refused here; the sort cases below check the exact code.
        EXPECT_NE(ReplyEnvelope::status(post(r.path, r.fields)), 0);
    }
    // Every order here is refused: one that moves the default group, one that leaves a group out,
    // one with a repeated group, an empty one, and one with a non-numeric id.
    for (const QStringList& order : {QStringList{bulk, fixed, slim}, QStringList{fixed, slim}, QStringList{fixed, slim, slim, bulk},
                                     QStringList{}, QStringList{fixed, QStringLiteral("x"), slim}}) {
        SCOPED_TRACE(order.join(QLatin1Char(',')).toStdString());
        const QJsonObject answer = sort(order);
        // Each of them must return status 1 together with error 1001.
        EXPECT_EQ(ReplyEnvelope::status(answer), 1);
        EXPECT_EQ(answer.value(QStringLiteral("error")).toInt(), 1001);
    }
    EXPECT_EQ(groups(), before);

    // A deleted group's clients go to the default group.
    EXPECT_EQ(ReplyEnvelope::status(post("/CoachGroup/Delete", {{QStringLiteral("groupId"), bulk}})), 0);
    const QJsonArray after = groups();
    ASSERT_EQ(after.size(), 2);
    // after[0] is the default group; it now holds its own clients plus the deleted group's.
    EXPECT_EQ(after[0][QStringLiteral("users")].toArray().size(), defaultClients + bulkClients);

    // Another account touches none of them.
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    EXPECT_NE(ReplyEnvelope::status(post("/CoachGroup/UpdateCoachGroupName",
                                         {{QStringLiteral("groupid"), slim}, {QStringLiteral("groupname"), QStringLiteral("x")}})),
              0);
    EXPECT_NE(ReplyEnvelope::status(post("/CoachGroup/Delete", {{QStringLiteral("groupId"), slim}})), 0);
    EXPECT_NE(ReplyEnvelope::status(sort({fixed, slim})), 0);
    asCoach();
    // Back as the coach, the groups match the state right after the delete.
    EXPECT_EQ(groups(), after);
}

// Names and remarks come back in lists on other phones: control characters
// and direction controls are refused with a text a person reads, whatever
// route stores them; other characters stay the owner's choice.
TEST_F(CoachGroupsStandin, namesAndRemarksWithControlCharactersAreRefusedAndNothingChanges)
{
    asCoach();
    const QJsonArray start = groups();
    const QString slim = id(start[1]);
    // Id of the first client in the default group, used as the target of the remark route.
    const QString client = QString::number(start[0][QStringLiteral("users")].toArray().first()[QStringLiteral("id")].toInteger());
    // NUL followed by U+0001.
    const QString nul = QString(QChar(0)) + QChar(1);
    // Covered: C0 controls, a right-to-left override, newline, tab, an isolate pair, a
    // right-to-left mark, the line separator and DEL.
    const QStringList unprintable{nul, QStringLiteral("\u202eevil"), QStringLiteral("a\nb"), QStringLiteral("a\tb"),
                                  QStringLiteral("\u2066x\u2069"), QStringLiteral("x\u200f"), QStringLiteral("a\u2028b"),
                                  QStringLiteral("a") + QChar(0x7f) + QStringLiteral("b")};
    // For each route: the field that gets the text, the fixed fields, and the label that begins
    // the expected message.
    const struct {
        const char* path;
        const char* field;
        QVariantMap fields;
        QString label;
    } routes[] = {
        {"/CoachGroup/Add", "name", {}, QStringLiteral("分组名称")},
        {"/CoachGroup/UpdateCoachGroupName", "groupname", {{QStringLiteral("groupid"), slim}}, QStringLiteral("分组名称")},
        {"/Coach/UpdateRemark", "content", {{QStringLiteral("customerId"), client}}, QStringLiteral("备注")},
    };
    const QJsonArray before = groups();
    for (const auto& route : routes) {
        for (const QString& text : unprintable) {
            // The trace shows the text as UTF-8 hex, since these characters do not print readably.
            SCOPED_TRACE(std::string(route.path) + " " + text.toUtf8().toHex().toStdString());
            // A fresh copy for each text, so texts never pile up in one route's fields.
            QVariantMap fields = route.fields;
            fields.insert(QString::fromLatin1(route.field), text);
            const QJsonObject answer = post(route.path, fields);
            // Each route must give BadParameter and a message made of the label plus the same
            // fixed text, which the app shows as it comes.
            EXPECT_EQ(ReplyEnvelope::error(answer), ErrorCode::BadParameter);
            EXPECT_EQ(ReplyEnvelope::errorMessage(answer), route.label + QStringLiteral("不能包含不可见的控制字符！"));
        }
    }
    // Users carry their coach remark, so this one comparison covers names, groups and remarks.
    EXPECT_EQ(groups(), before);

    // Marks, symbols and joined emoji are names like any other.
    for (const QString& name : {QStringLiteral("晨跑 5km"), QStringLiteral("Zoë组"), QStringLiteral("👨‍👩‍👧班")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(ReplyEnvelope::status(post("/CoachGroup/Add", {{QStringLiteral("name"), name}})), 0);
    }
    // mid(3) skips the three seeded groups, so the new groups follow in the order they were added.
    EXPECT_EQ(names().mid(3), (QStringList{QStringLiteral("晨跑 5km"), QStringLiteral("Zoë组"), QStringLiteral("👨‍👩‍👧班")}));
}

// The app's group screen against the stand-in ----------------------------------------------

TEST_F(CoachGroupsStandin, theDemoCoachRenamesAddsDeletesAndReordersGroupsOnTheGroupScreen)
{
    asCoach();
    // A blank root lets the workspace be pushed and the group screen be presented over it.
    NavigationController* navigation = showRoot(new ViewController);
    auto* workspace = new CoashManageViewController;
    navigation->pushViewController(workspace, false);
    // The workspace loads its groups asynchronously.
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->groups().size() == 3; }, kAnswerWaitMs));
    // Top item 3 opens the group screen, which is presented rather than pushed, as the next line
    // reads it.
    workspace->topItemsClicked_CoashManage(3);
    advance(600);
    auto* screen = qobject_cast<SectionsManageViewController*>(navigation->presentedViewController());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->groups().size() == 3; }, kAnswerWaitMs));
    TableView* table = screen->getMainView()->sectionsTableView;
    const auto shownNames = [&] {
        QStringList list;
        for (const auto& entry : screen->groups())
            list.append(entry.groupname);
        return list;
    };

    // Rename 减脂班.
    QTest::mouseClick(table->cellForRowAtIndexPath({0, 1})->findChild<QLabel*>(QStringLiteral("groupName")), Qt::LeftButton);
    advance(600);
    ModifyRemarkViewController* editor = screen->getRenameEditor();
    ASSERT_NE(editor, nullptr);
    editor->getMainView()->nameTextField->setText(QStringLiteral("塑形班"));
    QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("rightBtn")), Qt::LeftButton);
    advance(600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownNames().value(1) == QStringLiteral("塑形班"); }, kAnswerWaitMs));

    // Add 晨跑团.
    SectionsManageMainView* view = screen->getMainView();
    // Tapping topView opens the add panel with its text field and confirm button.
    QTest::mouseClick(view->topView, Qt::LeftButton);
    advance(400);
    view->sectionNameTf->setText(QStringLiteral("晨跑团"));
    QTest::mouseClick(view->panelConfirmBtn, Qt::LeftButton);
    advance(400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->groups().size() == 4; }, kAnswerWaitMs));
    EXPECT_EQ(AlertView::lastAlert()->message(), QStringLiteral("添加成功！"));
    // The next step waits for any alert, so this one is dismissed first.
    AlertView::lastAlert()->clickButtonAtIndex(0);

    // A name turned round by a direction override: the stand-in's text shows
    // as it comes, and nothing is added.
    QTest::mouseClick(view->topView, Qt::LeftButton);
    advance(400);
    view->sectionNameTf->setText(QStringLiteral("\u202eevil"));
    QTest::mouseClick(view->panelConfirmBtn, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return AlertView::lastAlert() != nullptr; }, kAnswerWaitMs));
    EXPECT_EQ(AlertView::lastAlert()->message(), QStringLiteral("分组名称不能包含不可见的控制字符！"));
    AlertView::lastAlert()->clickButtonAtIndex(0);
    advance(400);
    EXPECT_EQ(screen->groups().size(), 4);
    EXPECT_EQ(names().size(), 4);

    // Delete 增肌班, which has clients: asked first.
    QTest::mouseClick(table->cellForRowAtIndexPath({0, 2})->deleteControl(), Qt::LeftButton);
    QTest::mouseClick(table->deleteConfirmationButton(), Qt::LeftButton);
    ActionSheet* sheet = ActionSheet::lastSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->clickButtonAtIndex(sheet->destructiveButtonIndex());
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->groups().size() == 3; }, kAnswerWaitMs));
    // Expected order: the default group, the renamed group, and the new one.
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("默认分组"), QStringLiteral("塑形班"), QStringLiteral("晨跑团")}));

    // Drag 晨跑团 above 塑形班, then "完成".
    QWidget* handle = table->cellForRowAtIndexPath({0, 2})->reorderControl();
    const QPoint grip = handle->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, grip, handle->mapToGlobal(grip), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &press);
    // The press goes to the handle, while the move and release go to the table in table
    // coordinates, one row height up, so the row moves from 2 to 1.
    const QPoint end = handle->mapTo(table, grip) - QPoint(0, SectionsManageViewController::kRowHeight);
    QMouseEvent move(QEvent::MouseMove, end, table->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(table, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, end, table->mapToGlobal(end), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(table, &release);
    // The new order shows locally as soon as the mouse is released, before anything is sent.
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("默认分组"), QStringLiteral("晨跑团"), QStringLiteral("塑形班")}));
    // rightBtn sends the order and dismisses the screen.
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("rightBtn")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigation->presentedViewController() == nullptr; }, kAnswerWaitMs));

    // The workspace shows the stored order; the deleted group's clients are in the default group.
    const auto workspaceNames = [&] {
        QStringList list;
        for (const CoachGroup& group : workspace->groups())
            list.append(group.groupname);
        return list;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspaceNames() == QStringList{QStringLiteral("默认分组"), QStringLiteral("晨跑团"),
                                                                             QStringLiteral("塑形班")}; },
                                kAnswerWaitMs));
    // All twelve clients sit in the default group and the renamed one; the new group is empty.
    EXPECT_EQ(workspace->groups()[0].users.size() + workspace->groups()[2].users.size(), 12);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

} // namespace
