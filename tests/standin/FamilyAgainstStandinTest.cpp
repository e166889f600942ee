#include "AppStandinFixture.h"

#include "Account/JoinFamilyVC.h"
#include "Account/MyFamiliesController.h"
#include "Measure/HomeFixtures.h"
#include "Measure/HomeMainView.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/SetingMainView.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "PublicClasses/Widgets/MyCustomTabBar.h"
#include "PublicClasses/Widgets/UserAccountManageCell.h"
#include "platform/ActionSheet.h"
#include "platform/AddressBook.h"
#include "platform/AlertView.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/PageControl.h"
#include "platform/PeoplePicker.h"
#include "platform/TableView.h"
#include "platform/ViewTags.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// The address book written by seed holds this number as "+86 138-0000-0001"; the invitation sheet
// is expected to offer it as these bare eleven digits.
constexpr char kFamilyPhone[] = "13800000001";
} // namespace

// Both demo accounts through the family screens against the stand-in in this
// process: the first invites the second from the address book, the second
// joins with the printed code, the first removes it again.
class FamilyAgainstStandin : public AppStandinFixture {
protected:
    void seed() override
    {
        ProfileUpdate family = demoProfile();
        family.userName = QStringLiteral("家人演示");
        // A returned id of 0 is treated as a failed seed, and makeGroup and the tests rely on
        // m_familyId.
        m_familyId = m_standin->seedAccount(QString::fromLatin1(kFamilyPhone), kDemoPassword, family);
        ASSERT_NE(m_familyId, 0);
        QFile book(AddressBook::filePath());
        ASSERT_TRUE(book.open(QIODevice::WriteOnly));
        // This single contact is what the first test expects as row 0 of the people picker.
        book.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:家人演示\r\nTEL;TYPE=CELL:+86 138-0000-0001\r\nEND:VCARD\r\n");
        book.close();
    }

    // 设置 → 家庭成员, once the list has come.
    MyFamiliesController* openFamilyPage()
    {
        // The settings tab must be chosen first so that the settings view's family-member button
        // is reachable; the one-second advance lets the page push finish before top() is read.
        QTest::mouseClick(mainScreen()->getTabBar()->itemButton(3), Qt::LeftButton);
        QTest::mouseClick(mainScreen()->getSetingMainView()->gotoFamilyMemberBtn, Qt::LeftButton);
        advance(1000);
        // qobject_cast yields null when another screen is on top; EXPECT is used because ASSERT
        // cannot be used in a function returning a value, so each caller asserts on the null
        // itself.
        auto* page = qobject_cast<MyFamiliesController*>(top());
        EXPECT_NE(page, nullptr);
        if (page) {
            // The join button becoming visible is taken as the sign that the family list has come.
            EXPECT_TRUE(waitFor([page] { return page->applyJoinBtn->isVisible(); }));
        }
        return page;
    }
    // The member in the demo account's group, on the stand-in.
    void makeGroup()
    {
        // Builds the group in the store without the invitation flow that the first test walks
        // through, so the app only learns of it when it next fetches.
        const qint64 group = m_standin->store().createFamily(m_demoId);
        ASSERT_NE(group, 0);
        ASSERT_TRUE(m_standin->store().addFamilyMember(group, m_familyId));
    }
    // 家庭成员: the member ticked for the home pager and "确认".
    void pickTheMemberForTheHomePager()
    {
        MyFamiliesController* page = openFamilyPage();
        ASSERT_NE(page, nullptr);
        // Two rows are the account and the member; row 1 is the member, as the third test's name
        // order shows.
        ASSERT_TRUE(waitFor([page] { return page->myFamilyTable->numberOfRowsInSection(0) == 2; }));
        auto* cell = qobject_cast<UserAccountManageCell*>(page->myFamilyTable->cellForRowAtIndexPath({0, 1}));
        ASSERT_NE(cell, nullptr);
        QTest::mouseClick(cell->checkButton(), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(page, QStringLiteral("rightBtn")), Qt::LeftButton);
        advance(1000);
        ASSERT_EQ(top(), mainScreen());
    }
    // A row whose cell is not a UserAccountManageCell gives an empty string, so the list keeps one
    // entry per row and a failed comparison shows which row differs.
    static QStringList names(MyFamiliesController* page)
    {
        QStringList shown;
        for (int row = 0; row < page->myFamilyTable->numberOfRowsInSection(0); ++row) {
            auto* cell = qobject_cast<UserAccountManageCell*>(page->myFamilyTable->cellForRowAtIndexPath({0, row}));
            shown.append(cell ? cell->nameLabel->text() : QString());
        }
        return shown;
    }

    qint64 m_familyId = 0;
};

TEST_F(FamilyAgainstStandin, theFirstAccountInvitesTheSecondWhichJoinsWithTheCodeAndIsRemovedAgain)
{
    // The demo account invites the number of its address book.
    logInAs(QString::fromLatin1(kDemoPhone));
    MyFamiliesController* page = openFamilyPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->applyJoinBtn->text(), QStringLiteral("申请加入"));
    QTest::mouseClick(page->addFamilyMemberBtn, Qt::LeftButton);
    advance(1000);
    ASSERT_EQ(PeoplePicker::visiblePickers().size(), 1);
    auto* picker = child<TableView>(PeoplePicker::visiblePickers().first(), QStringLiteral("peoplePickerTable"));
    ASSERT_NE(picker, nullptr);
    QTest::mouseClick(picker->findChild<QWidget*>(QStringLiteral("tableViewport")), Qt::LeftButton, Qt::NoModifier,
                      picker->rectForRowAtIndexPath({0, 0}).center());
    // Waits exactly the controller's own delay before the number sheet is expected.
    advance(MyFamiliesController::kNumberSheetDelayMs);
    ASSERT_NE(ActionSheet::lastSheet(), nullptr);
    EXPECT_EQ(ActionSheet::lastSheet()->buttonTitles().value(0), QString::fromLatin1(kFamilyPhone));
    ActionSheet::lastSheet()->clickButtonAtIndex(0);
    ASSERT_TRUE(waitForAlert(QStringLiteral("邀请码发送成功！"))) << alertMessages().join(u'|').toStdString();
    // One console line for this number means one invitation was sent; the code the second account
    // types is read from that console output.
    ASSERT_EQ(m_console.filter(QStringLiteral("家庭邀请码（13800000001）：")).size(), 1);
    const QString code = lastCodeOnConsole(m_console);
    ASSERT_EQ(code.size(), 6);
    // The title turning to 解散家庭组 shows the account now heads a group.
    ASSERT_TRUE(waitFor([page] { return page->applyJoinBtn->text() == QStringLiteral("解散家庭组"); }));
    dismissAlerts();
    // Leaves the family page before logging out, so the next login starts from the main screen.
    page->leftBtnClicked(nullptr);
    advance(1000);
    logOut();

    // The second account joins with the printed code.
    logInAs(QString::fromLatin1(kFamilyPhone));
    page = openFamilyPage();
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->applyJoinBtn, Qt::LeftButton);
    advance(1000);
    auto* join = qobject_cast<JoinFamilyVC*>(top());
    ASSERT_NE(join, nullptr);
    QTest::keyClicks(child<QLineEdit>(join, QStringLiteral("textField")), code);
    QTest::mouseClick(child<QPushButton>(join, QStringLiteral("joinBtn")), Qt::LeftButton);
    ASSERT_TRUE(waitForAlert(QStringLiteral("成功加入家庭组！"))) << alertMessages().join(u'|').toStdString();
    dismissAlerts();
    advance(1000);
    ASSERT_EQ(top(), page);
    ASSERT_TRUE(waitFor([page] { return page->applyJoinBtn->text() == QStringLiteral("退出"); }));
    // The logged-in account's row comes first, which is why the demo account's own view later
    // lists the names the other way round.
    EXPECT_EQ(names(page), (QStringList{QStringLiteral("家人演示"), QStringLiteral("演示用户")}));
    saveScreenshot(QStringLiteral("family-against-standin-member"));
    page->leftBtnClicked(nullptr);
    advance(1000);
    logOut();

    // The demo account removes it again.
    logInAs(QString::fromLatin1(kDemoPhone));
    page = openFamilyPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitFor([page] { return page->myFamilyTable->numberOfRowsInSection(0) == 2; }));
    EXPECT_EQ(names(page), (QStringList{QStringLiteral("演示用户"), QStringLiteral("家人演示")}));
    // A swipe to the left on row 1 brings up the delete button: press 100 px right of the row's
    // centre, then move 60 px and release 150 px to the left, with a slight vertical drift.
    const QPoint start = page->myFamilyTable->rectForRowAtIndexPath({0, 1}).center() + QPoint(100, 0);
    QWidget* viewport = page->myFamilyTable->findChild<QWidget*>(QStringLiteral("tableViewport"));
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(viewport, start - QPoint(60, 1));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, start - QPoint(150, 3));
    ASSERT_NE(page->myFamilyTable->deleteConfirmationButton(), nullptr);
    QTest::mouseClick(page->myFamilyTable->deleteConfirmationButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForAlert(QStringLiteral("成功删除成员！"))) << alertMessages().join(u'|').toStdString();
    EXPECT_FALSE(m_standin->store().familyOf(m_familyId).has_value());
}

// The main screen fetches the group as it opens, so the member's page can be
// confirmed at once; once the member has left, choosing 首页 again drops it.
TEST_F(FamilyAgainstStandin, theMainScreenKeepsTheGroupsProfilesAndDropsAMemberWhoLeft)
{
    // The group must exist before logInAs, since the main screen fetches it as it opens.
    makeGroup();
    const QString member = QString::number(m_familyId);
    logInAs(QString::fromLatin1(kDemoPhone));
    // The member's profile is expected in the local store right after login, before any family
    // page is opened.
    const auto stored = CoreDataManager::manager()->queryUserDetailModel(member);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->user_name(), QStringLiteral("家人演示"));

    pickTheMemberForTheHomePager();
    ASSERT_EQ(Session::instance()->familyUserIdArr(), QStringList{member});

    // Removing the member only in the store means the app learns of it only when it fetches again,
    // which choosing tab 0 brings about.
    ASSERT_TRUE(m_standin->store().removeFamilyMember(m_familyId));
    QTest::mouseClick(mainScreen()->getTabBar()->itemButton(0), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return Session::instance()->familyUserIdArr().isEmpty(); }));
    EXPECT_TRUE(Session::instance()->storedFamilySelection().isEmpty());
    // With the member gone, the current user falls back to the demo account.
    EXPECT_EQ(Session::instance()->currentID(), QString::number(m_demoId));
    EXPECT_TRUE(alertMessages().isEmpty()) << alertMessages().join(u'|').toStdString();
}

// The home pager on the member, 家庭成员 still lists the account first,
// greyed, and the member as the row that can be ticked.
TEST_F(FamilyAgainstStandin, withThePagerOnTheMemberTheAccountStillHeadsTheFamilyPage)
{
    makeGroup();
    const QString member = QString::number(m_familyId);
    logInAs(QString::fromLatin1(kDemoPhone));
    pickTheMemberForTheHomePager();

    QTest::mouseClick(mainScreen()->getTabBar()->itemButton(0), Qt::LeftButton);
    auto* home = child<HomeMainView>(mainScreen(), QStringLiteral("homeMainV"));
    ASSERT_NE(home, nullptr);
    // Two pages means the pager holds the account and the chosen member.
    ASSERT_TRUE(waitFor([home] { return home->pageControl()->numberOfPages() == 2; }));
    // Waiting for the loading view to go keeps the drag from landing on it instead of the pager.
    ASSERT_TRUE(waitFor([this] { return ViewTags::viewWithTag(mainScreen(), LoadingView::kTag) == nullptr; }));
    // Dragging 150 px to the left turns the pager to the second page, the member's.
    home_fixtures::dragPager(window(), home->getUserScrollView(), -150);
    ASSERT_TRUE(waitFor([&] { return Session::instance()->currentID() == member; }));

    MyFamiliesController* page = openFamilyPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitFor([page] { return page->myFamilyTable->numberOfRowsInSection(0) == 2; }));
    EXPECT_EQ(names(page), (QStringList{QStringLiteral("演示用户"), QStringLiteral("家人演示")}));
    const auto* own = qobject_cast<UserAccountManageCell*>(page->myFamilyTable->cellForRowAtIndexPath({0, 0}));
    const auto* other = qobject_cast<UserAccountManageCell*>(page->myFamilyTable->cellForRowAtIndexPath({0, 1}));
    ASSERT_NE(own, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(own->ID(), QString::number(m_demoId));
    // The account's own row cannot be ticked even when the pager shows the member.
    EXPECT_FALSE(own->checkButton()->isEnabled()) << "the account's own row";
    EXPECT_TRUE(other->checkButton()->isEnabled());
    EXPECT_TRUE(other->isSelectedImageV->isVisible());
    EXPECT_EQ(page->applyJoinBtn->text(), QStringLiteral("解散家庭组"));
    saveScreenshot(QStringLiteral("family-page-pager-on-member"));
}
