/*
 * Runs the login screen on both screen heights and checks where the form rests and which field
 * holds focus: after launch, after the guide, while typing, after a login alert and under the
 * loading view. Each test reaches the screen through launch and settle, then expects the form at
 * kFormTop with no field focused unless a tap gave one focus. Screenshots are saved along the way,
 * and one is checked pixel by pixel.
 */
#include "support/LaunchOnBothHeights.h"
#include "support/PictureChecks.h"
#include "support/UiTestCase.h"

#include "Account/LoginMainView.h"
#include "Account/LoginViewController.h"
#include "App/AppStartup.h"
#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/GuideMainView.h"
#include "PublicClasses/Store/SaveFileManager.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "platform/AlertView.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageView.h"
#include "platform/ScrollView.h"
#include "platform/UserDefaults.h"
#include "platform/ViewTags.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString kPhone = QStringLiteral("13800000000");

} // namespace

// The login screen as a person meets it, on both screen heights: the form
// stays where it rests until a field is tapped, and only a tap gives a field
// the keyboard.
class LoginFocus : public LaunchOnBothHeights {
protected:
    LoginMainView* form() const { return loginScreen()->getMainView(); }

    // The start after a login without the remember switch (or a log-out):
    // the phone number is filled in.
    void launchWithRememberedPhone()
    {
        // First use done, a stored phone number and the remember switch off, so the screen opens
        // with only the number filled in.
        setDefault(USER_FIRST_USING_APP, QStringLiteral("1"));
        setDefault(USER_LOGIN_TELNUMBER, kPhone);
        UserDefaults::standard().setObject(QStringLiteral("0"), loginMarkerKey());
        SaveFileManager::writeDictToLocalDocumentPath({{QStringLiteral("isRememberPassword"), QStringLiteral("0")}},
                                                      QStringLiteral("isRememberPassword"));
        launch();
        settle();
        ASSERT_NE(loginScreen(), nullptr);
        ASSERT_EQ(form()->telTextField->text(), kPhone);
    }

    // The window is active (a field could take focus) and the animations are over.
    void settle()
    {
        // Focus checks mean nothing until the window is active, since fields of an inactive window
        // cannot hold focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        advance(1000);
    }

    void expectAtRestWithNoFieldFocused()
    {
        ASSERT_NE(loginScreen(), nullptr);
        // A focused field or a selected number here would mean a field got the keyboard without a
        // tap.
        EXPECT_EQ(form()->y(), LoginMainView::kFormTop);
        EXPECT_FALSE(form()->telTextField->hasFocus());
        EXPECT_FALSE(form()->passwordField->hasFocus());
        EXPECT_FALSE(form()->telTextField->hasSelectedText());
        EXPECT_TRUE(form()->topImageView->isVisible());
    }
};

TEST_P(LoginFocus, atLaunchWithARememberedPhoneNoFieldIsFocusedAndTheFormRests)
{
    launchWithRememberedPhone();
    expectAtRestWithNoFieldFocused();
    saveScreenshot(shot("login_remembered"));
}

TEST_P(LoginFocus, afterTheGuideNoFieldIsFocusedAndTheFormRests)
{
    launch();
    ScrollView* guide = appStartup()->guideScrollView();
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    // One drag of 200 points to the left per page except the last; with 3 pages, 2 drags reach the
    // last one.
    for (int i = 0; i < AppStartup::kGuidePages - 1; ++i)
        guide->dragBy(-200);
    auto pages = guide->contentView()->findChildren<GuideMainView*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(pages.size(), AppStartup::kGuidePages);
    QTest::mouseClick(pages.last()->getBottomBtn(), Qt::LeftButton);
    settle();
    // The guide goes away once its last page's button is tapped.
    EXPECT_EQ(appStartup()->guideScrollView(), nullptr);
    expectAtRestWithNoFieldFocused();
    saveScreenshot(shot("login_after_guide"));
}

TEST_P(LoginFocus, typingAfterATapMovesTheFormOnlyOnTheShortScreenUntilATapElsewhere)
{
    launchWithRememberedPhone();
    // Clears the remembered number first, so the typed digits are the whole text.
    form()->deleteTelClicked();
    QTest::mouseClick(form()->telTextField, Qt::LeftButton);
    ASSERT_TRUE(form()->telTextField->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("139"));
    advance(300);
    EXPECT_EQ(form()->telTextField->text(), QStringLiteral("139"));
    // Only the short screen lifts the form to kFormTopWhileEditing while the keyboard is up; the
    // tall one keeps it at kFormTop.
    EXPECT_EQ(form()->y(), isShort() ? LoginMainView::kFormTopWhileEditing : LoginMainView::kFormTop);
    saveScreenshot(shot("login_editing"));

    // A tap on the form, away from the fields, closes the keyboard.
    QTest::mouseClick(form(), Qt::LeftButton, Qt::NoModifier, QPoint(160, form()->height() / 2 + 40));
    advance(300);
    EXPECT_EQ(form()->y(), LoginMainView::kFormTop);
    EXPECT_FALSE(form()->telTextField->hasFocus());
}

TEST_P(LoginFocus, closingALoginAlertLeavesNoFieldFocusedAndTheNumberUnselected)
{
    launchWithRememberedPhone();
    // A ten-digit number, typed after a tap, and a password.
    QTest::mouseClick(form()->telTextField, Qt::LeftButton);
    // Backspace takes the last digit off the eleven-digit kPhone, leaving ten digits, which login
    // rejects as a badly formed number.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::mouseClick(form()->passwordField, Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc123"));
    QTest::mouseClick(form()->loginBtn, Qt::LeftButton);
    // Advancing by the login delay lets the number check run and its alert come up.
    advance(LoginMainView::kLoginDelayMs);
    ASSERT_EQ(alertMessages(), QStringList{QStringLiteral("手机号码格式错误！请重新输入!")});

    // The alert's first button closes it.
    QTest::mouseClick(child<QPushButton>(AlertView::lastAlert(), QStringLiteral("alertButton0")), Qt::LeftButton);
    advance(300);
    EXPECT_TRUE(alertMessages().isEmpty());
    expectAtRestWithNoFieldFocused();
    // The next key goes nowhere: the number is not overwritten.
    if (QWidget* focused = QApplication::focusWidget())
        QTest::keyClick(focused, Qt::Key_5);
    // Still the ten digits left before the alert: the key after closing it changed nothing.
    EXPECT_EQ(form()->telTextField->text(), kPhone.left(10));
}

TEST_P(LoginFocus, theLoadingViewShowsItsTextInADarkPanelOverTheForm)
{
    launchWithRememberedPhone();
    // A login request that never answers keeps the loading view on screen for the checks.
    backend().on(QString::fromLatin1(BackendPath::User_LoginExt), StubReply::neverAnswer());
    QTest::mouseClick(form()->passwordField, Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc123"));
    QTest::mouseClick(form()->loginBtn, Qt::LeftButton);
    advance(LoginMainView::kLoginDelayMs + 300);
    // Looked up within the login screen only, since the same tag may be used in unrelated views.
    auto* loading = qobject_cast<LoadingView*>(ViewTags::viewWithTag(loginScreen(), LoadingView::kTag));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->loadingLabel->text(), QStringLiteral("正在登录，请稍候..."));

    const QImage picture(saveScreenshot(shot("login_loading")));
    // Checks the screenshot's pixels: the label's text must be white on its parent's dark panel.
    PictureChecks::expectWhiteTextOnADarkBox(picture, window(), loading->loadingLabel->parentWidget(),
                                             loading->loadingLabel);
}

// Each test runs once for each screen height, named by heightName.
INSTANTIATE_TEST_SUITE_P(BothHeights, LoginFocus, bothHeights(), heightName);
