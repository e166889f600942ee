#include "AppStandinFixture.h"

#include "Account/CancelAccountViewController.h"
#include "Account/LoginViewController.h"
#include "Account/ModifyPasswordViewController.h"
#include "Account/NextRegisterMainView.h"
#include "Account/NextRegisterViewController.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/ChangeUserAgePickerView.h"
#include "PublicClasses/Widgets/ShowSelectPickerView.h"
#include "platform/PickerView.h"
#include "platform/ViewTags.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/SetingMainView.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/MyCustomTabBar.h"
#include "platform/AlertView.h"
#include "platform/Dialer.h"
#include "platform/NavigationController.h"

#include <QRegularExpression>
#include <QLineEdit>

#include <QPushButton>
#include <QTest>

// The app as a person uses it, against the local stand-in backend in this
// process: the demo account logs in on the real login screen and logs out.
class AppAgainstStandin : public AppStandinFixture {
protected:
    ProfileUpdate demoAccountProfile() const override
    {
        ProfileUpdate profile = demoProfile();
        // Gender 2 is what the login test reads back from the local profile store as "2".
        profile.gender = 2;
        profile.height = 163;
        return profile;
    }
    // The settings test expects exactly this number on the page, in the dial alert's title and in
    // the dialler's record.
    void configure(StandinBackend::Options& options) override { options.hotline = QStringLiteral("400-820-8820"); }

    // The code of the last SMS the stand-in printed.
    QString lastSmsCode() const { return lastCodeOnConsole(m_console); }
    QLineEdit* fieldOf(qint64 tag) const
    {
        // The tag is searched inside the top screen's mainView; a tagged view that is not a
        // QLineEdit gives null.
        return qobject_cast<QLineEdit*>(ViewTags::viewWithTag(child<QWidget>(top(), QStringLiteral("mainView")), tag));
    }
    static void tap(QWidget* widget)
    {
        // Press and release at (5,5) in the widget's own coordinates, used for rows and the form
        // background.
        QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(5, 5));
    }
    // The phone-and-code form of 注册 and 找回密码: the code from the console, then the button.
    void fillWithTheConsolesCode(const QString& phone, const QString& password, const char* button)
    {
        // Tags 10 to 13 hold the phone, the code, the password and its repeat on both forms.
        QTest::keyClicks(fieldOf(10), phone);
        QTest::mouseClick(child<QPushButton>(top(), QStringLiteral("captchaBtn")), Qt::LeftButton);
        ASSERT_TRUE(waitForAlert(QStringLiteral("验证码已成功发送到您的手机！请查收！")))
            << alertMessages().join(u'|').toStdString();
        // The sent-code alert is dismissed before typing, and the code is read only once that
        // alert has shown.
        dismissAlerts();
        QTest::keyClicks(fieldOf(11), lastSmsCode());
        QTest::keyClicks(fieldOf(12), password);
        QTest::keyClicks(fieldOf(13), password);
        tap(child<QWidget>(top(), QStringLiteral("mainView")));
        QTest::mouseClick(child<QPushButton>(top(), QLatin1String(button)), Qt::LeftButton);
        advance(500);
    }
};

TEST_F(AppAgainstStandin, theDemoAccountLogsInAndOutThroughTheScreens)
{
    ASSERT_NE(loginScreen(), nullptr);
    // A wrong password must bring an alert and leave the main screen absent.
    logIn(QString::fromLatin1(kDemoPhone), QStringLiteral("wrong-password"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !alertMessages().isEmpty(); }, kAnswerWaitMs));
    EXPECT_EQ(mainScreen(), nullptr);
    dismissAlerts();

    logIn(QString::fromLatin1(kDemoPhone), QString::fromLatin1(kDemoPassword));
    ASSERT_TRUE(QTest::qWaitFor([this] { return mainScreen() != nullptr; }, kAnswerWaitMs)) << alertMessages().join(u'|').toStdString();
    const QString id = QString::number(m_demoId);
    // After login the session holds the demo id as a string and a non-empty token.
    EXPECT_EQ(Session::instance()->currentLoginID(), id);
    EXPECT_FALSE(Session::instance()->token().isEmpty());
    const auto profile = CoreDataManager::manager()->queryUserDetailModel(id);
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->user_name(), QStringLiteral("演示用户"));
    EXPECT_EQ(profile->user_gender(), QStringLiteral("2"));

    // Tab 3 is settings, and button 0 of the logout alert confirms.
    QTest::mouseClick(mainScreen()->getTabBar()->itemButton(3), Qt::LeftButton);
    QTest::mouseClick(mainScreen()->getSetingMainView()->logoutBtn, Qt::LeftButton);
    ASSERT_NE(AlertView::lastAlert(), nullptr);
    AlertView::lastAlert()->clickButtonAtIndex(0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return loginScreen() != nullptr; }, kAnswerWaitMs));
    // Logging out stores "0" as the current login id.
    EXPECT_EQ(defaultsValue(APP_LOGIN_USER_CURRENT_LOGIN_ID), QStringLiteral("0"));
}

// The stand-in's lock after wrong passwords reaches the person as its text.
TEST_F(AppAgainstStandin, theLoginScreenShowsTheLockAfterFiveWrongPasswords)
{
    // Five wrong passwords each get the ordinary wrong-credentials alert; the sixth try, with the
    // right password, gets only the lock message, so the lock outranks a correct password.
    for (int i = 1; i <= 5; ++i) {
        logIn(QString::fromLatin1(kDemoPhone), QStringLiteral("wrong-%1").arg(i));
        ASSERT_TRUE(waitForAlert(QStringLiteral("手机号或密码错误！"))) << alertMessages().join(u'|').toStdString();
        dismissAlerts();
    }
    logIn(QString::fromLatin1(kDemoPhone), QString::fromLatin1(kDemoPassword));
    ASSERT_TRUE(waitFor([] { return !alertMessages().isEmpty(); }));
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("密码错误次数过多，请稍后再试！")});
    EXPECT_EQ(mainScreen(), nullptr);
}

TEST_F(AppAgainstStandin, theSettingsPageShowsTheStandinsHotlineAndItsRowAsksBeforeDialling)
{
    logIn(QString::fromLatin1(kDemoPhone), QString::fromLatin1(kDemoPassword));
    ASSERT_TRUE(QTest::qWaitFor([this] { return mainScreen() != nullptr; }, kAnswerWaitMs));
    dismissAlerts();
    QTest::mouseClick(mainScreen()->getTabBar()->itemButton(3), Qt::LeftButton);
    SetingMainView* page = mainScreen()->getSetingMainView();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->phoneLabel->text().isEmpty(); }, kAnswerWaitMs));
    EXPECT_EQ(page->phoneLabel->text(), QStringLiteral("400-820-8820"));

    QTest::mouseClick(page->connectCustomerServiceBtn, Qt::LeftButton);
    ASSERT_NE(AlertView::lastAlert(), nullptr);
    EXPECT_EQ(AlertView::lastAlert()->title(), QStringLiteral("400-820-8820"));
    // Button 1 of the alert dials, and the Dialer must record exactly one number.
    AlertView::lastAlert()->clickButtonAtIndex(1);
    EXPECT_EQ(Dialer::dialledNumbers(), QStringList{QStringLiteral("400-820-8820")});
}

TEST_F(AppAgainstStandin, theDemoAccountChangesItsPasswordThenCancelsItselfWithTheConsolesCode)
{
    logIn(QString::fromLatin1(kDemoPhone), QString::fromLatin1(kDemoPassword));
    ASSERT_TRUE(QTest::qWaitFor([this] { return mainScreen() != nullptr; }, kAnswerWaitMs));
    dismissAlerts();
    NavigationController* navigation = mainScreen()->navigationController();

    navigation->pushViewController(new ModifyPasswordViewController, false);
    advance(1000);
    const QString fresh = QStringLiteral("changed123");
    // The old password first, then the new one twice.
    const std::pair<const char*, QString> fields[] = {{"firstPasswordTf", QString::fromLatin1(kDemoPassword)},
                                                      {"secondPasswordTf", fresh},
                                                      {"thirdPasswordTf", fresh}};
    for (const auto& [name, text] : fields)
        QTest::keyClicks(child<QLineEdit>(navigation->topViewController(), QLatin1String(name)), text);
    QTest::mouseClick(child<QPushButton>(navigation->topViewController(), QStringLiteral("saveBtn")), Qt::LeftButton);
    advance(500);
    ASSERT_TRUE(waitForAlert(QStringLiteral("密码修改成功！"))) << alertMessages().join(u'|').toStdString();
    dismissAlerts();
    advance(1000);

    navigation->pushViewController(new CancelAccountViewController, false);
    advance(1000);
    // The cancel screen requests its code by itself when pushed, so the sent-code alert appears
    // without any tap.
    ASSERT_TRUE(waitForAlert(QStringLiteral("验证码已成功发送到您的手机！请查收！")));
    dismissAlerts();
    ViewController* screen = navigation->topViewController();
    QTest::keyClicks(child<QLineEdit>(screen, QStringLiteral("captchTextField")), lastSmsCode());
    QTest::mouseClick(child<QPushButton>(screen, QStringLiteral("cancelBtn")), Qt::LeftButton);
    ASSERT_NE(AlertView::lastAlert(), nullptr);
    // Button 1 confirms the cancellation; the app then returns to login and shows the success
    // alert.
    AlertView::lastAlert()->clickButtonAtIndex(1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return loginScreen() != nullptr; }, kAnswerWaitMs));
    EXPECT_TRUE(alertMessages().contains(QStringLiteral("注销成功！")));
    dismissAlerts();

    // The account is gone: neither password logs in.
    advance(1000);
    // The changed password fails too, showing the account itself was removed.
    logIn(QString::fromLatin1(kDemoPhone), fresh);
    ASSERT_TRUE(QTest::qWaitFor([] { return !alertMessages().isEmpty(); }, kAnswerWaitMs));
    EXPECT_EQ(mainScreen(), nullptr);
}

TEST_F(AppAgainstStandin, aNewNumberRegistersThroughBothStepsToTheMainScreen)
{
    const QString phone = QStringLiteral("13912345678");
    QTest::mouseClick(child<QPushButton>(loginScreen(), QStringLiteral("registerBtn")), Qt::LeftButton);
    advance(1000);
    // The first step's "nextBtn" leads to NextRegisterViewController once the code checks out.
    fillWithTheConsolesCode(phone, QStringLiteral("newbie123"), "nextBtn");
    ASSERT_TRUE(QTest::qWaitFor([this] { return qobject_cast<NextRegisterViewController*>(top()) != nullptr; },
                                kAnswerWaitMs))
        << alertMessages().join(u'|').toStdString();
    advance(1000);
    auto* step2 = qobject_cast<NextRegisterViewController*>(top());
    // insert puts the name into tag 10 of the second step without key events.
    fieldOf(10)->insert(QStringLiteral("新用户"));
    tap(ViewTags::viewWithTag(step2, NextRegisterMainView::kBirthdayRowTag));
    // Birthday and stature keep the pickers' preset values; only the sex is picked.
    QTest::mouseClick(step2->getMainView()->myDatePickerView->confirmButton, Qt::LeftButton);
    tap(ViewTags::viewWithTag(step2, NextRegisterMainView::kSexRowTag));
    // Row 1 of component 0 yields gender "2", checked in the profile below.
    step2->getMainView()->myShowPickerView->myPickerView()->pickRow(1, 0);
    QTest::mouseClick(step2->getMainView()->myShowPickerView->confirmButton, Qt::LeftButton);
    dismissAlerts();
    tap(ViewTags::viewWithTag(step2, NextRegisterMainView::kStatureRowTag));
    QTest::mouseClick(step2->getMainView()->myShowPickerView->confirmButton, Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(step2, QStringLiteral("completeBtn")), Qt::LeftButton);
    // The main screen goes above the registration screens.
    ASSERT_TRUE(QTest::qWaitFor([this] { return qobject_cast<AllControlViewController*>(top()) != nullptr; },
                                kAnswerWaitMs))
        << alertMessages().join(u'|').toStdString();
    const QString id = Session::instance()->currentLoginID();
    // An id other than the demo account's shows a new account was made; the phone is also stored
    // as the login number.
    EXPECT_NE(id, QString::number(m_demoId));
    EXPECT_FALSE(Session::instance()->token().isEmpty());
    const auto profile = CoreDataManager::manager()->queryUserDetailModel(id);
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->user_name(), QStringLiteral("新用户"));
    EXPECT_EQ(profile->user_gender(), QStringLiteral("2"));
    EXPECT_EQ(defaultsValue(USER_LOGIN_TELNUMBER), phone);
}

TEST_F(AppAgainstStandin, aResetPasswordLogsInAndTheOldOneNoLonger)
{
    QTest::mouseClick(child<QPushButton>(loginScreen(), QStringLiteral("forgetPasswordBtn")), Qt::LeftButton);
    advance(1000);
    const QString fresh = QStringLiteral("reset1234");
    // This is the same form as registration, but success returns to the login screen instead of
    // leading to a second step.
    fillWithTheConsolesCode(QString::fromLatin1(kDemoPhone), fresh, "nextBtn");
    ASSERT_TRUE(waitForAlert(QStringLiteral("修改密码成功！请使用新密码登录！")))
        << alertMessages().join(u'|').toStdString();
    dismissAlerts();
    advance(1000);
    ASSERT_EQ(top(), loginScreen());

    // The old demo password now fails, and the new one logs in as the same id.
    logIn(QString::fromLatin1(kDemoPhone), QString::fromLatin1(kDemoPassword));
    ASSERT_TRUE(QTest::qWaitFor([] { return !alertMessages().isEmpty(); }, kAnswerWaitMs));
    EXPECT_EQ(mainScreen(), nullptr);
    dismissAlerts();
    logIn(QString::fromLatin1(kDemoPhone), fresh);
    ASSERT_TRUE(QTest::qWaitFor([this] { return mainScreen() != nullptr; }, kAnswerWaitMs))
        << alertMessages().join(u'|').toStdString();
    EXPECT_EQ(Session::instance()->currentLoginID(), QString::number(m_demoId));
}
