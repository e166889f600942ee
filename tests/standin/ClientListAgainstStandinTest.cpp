#include "AppStandinFixture.h"

#include "Coach/TarveloUserLoginMainView.h"
#include "Coach/TarveloUserLoginViewController.h"
#include "Coach/UserAccountManageViewController.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "PublicClasses/Widgets/UserAccountManageCell.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Advisor id and PIN typed into the verification screen; the test expects this pair to be accepted
// for the demo account.
const QString kAdvisor = QStringLiteral("YH20161205");
const QString kPin = QStringLiteral("880512");

// The demo account verified with the demo advisor account in the app,
// against the stand-in in this process.
class ClientListAgainstStandin : public AppStandinFixture {
protected:
    // A failed ASSERT here returns only from seed() itself, so the failure shows up before the
    // test body runs.
    void seed() override { ASSERT_TRUE(m_standin->seedCoachDemo(demoCoach(m_demoId))); }
};

TEST_F(ClientListAgainstStandin, theAdvisorsSixClientsAreListedAfterTheVerification)
{
    logIn(QString::fromLatin1(kDemoPhone), QString::fromLatin1(kDemoPassword));
    ASSERT_TRUE(waitFor([this] { return mainScreen() != nullptr; })) << alertMessages().join(u'|').toStdString();
    // The loading overlay must be gone, or the taps below would hit it instead of the home page.
    ASSERT_TRUE(waitFor([this] { return ViewTags::viewWithTag(mainScreen(), LoadingView::kTag) == nullptr; }));
    dismissAlerts();

    // The home page's coach entry: the verification, for an account that is no coach.
    QTest::mouseClick(child<QPushButton>(mainScreen()->getHomeMainV(), QStringLiteral("addWaistLinesBtn")), Qt::LeftButton);
    advance(600);
    // After 600 ms the verification screen should be on top; a null cast means the tap opened
    // something else.
    auto* verification = qobject_cast<TarveloUserLoginViewController*>(top());
    ASSERT_NE(verification, nullptr);
    verification->getMainView()->userIdTextField->setText(kAdvisor);
    verification->getMainView()->passwordTextField->setText(kPin);
    QTest::mouseClick(verification->getMainView()->completeBtn, Qt::LeftButton);

    UserAccountManageViewController* list = nullptr;
    // The loop advances time itself and reads top() again on each pass, because the list replaces
    // the verification screen and only fills once the client answer arrives.
    ASSERT_TRUE(waitFor([&] {
        advance(100);
        list = qobject_cast<UserAccountManageViewController*>(top());
        return list && !list->userArr().isEmpty();
    })) << alertMessages().join(u'|').toStdString();
    advance(600);
    // The list is pushed over the main screen, which stays at the bottom of the stack.
    EXPECT_EQ(rootStack().first(), mainScreen());
    TableView* table = list->getMainView()->myTableView;
    ASSERT_EQ(table->numberOfRowsInSection(0), 6);
    QStringList names;
    for (int row = 0; row < 6; ++row) {
        auto* cell = qobject_cast<UserAccountManageCell*>(table->cellForRowAtIndexPath({0, row}));
        ASSERT_NE(cell, nullptr);
        names.append(cell->nameLabel->text());
        EXPECT_EQ(cell->phoneLabel->text().size(), 11);
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("林静"), QStringLiteral("黄磊"), QStringLiteral("何佳"),
                                  QStringLiteral("高远"), QStringLiteral("罗兰"), QStringLiteral("谢飞")}));
    EXPECT_TRUE(Session::instance()->isHaveAdminister());
    dismissAlerts();

    // Two on the home pager, then back to the main screen.
    const QString second = list->userArr()[1].user_id();
    const QString fifth = list->userArr()[4].user_id();
    QTest::mouseClick(qobject_cast<UserAccountManageCell*>(table->cellForRowAtIndexPath({0, 1}))->checkButton(), Qt::LeftButton);
    QTest::mouseClick(qobject_cast<UserAccountManageCell*>(table->cellForRowAtIndexPath({0, 4}))->checkButton(), Qt::LeftButton);
    // The selection keeps the order of the taps, and the same list is stored under the account id.
    EXPECT_EQ(Session::instance()->selectedUserIdArr(), (QStringList{second, fifth}));
    EXPECT_EQ(Session::storedHomeSelection(QString::number(m_demoId)), (QStringList{second, fifth}));
    QTest::mouseClick(list->getNavConfirmBtn(), Qt::LeftButton);
    advance(1000);
    // Confirming pops the list and leaves the main screen alone on the stack.
    EXPECT_EQ(rootStack(), QList<ViewController*>{mainScreen()});
}

} // namespace
