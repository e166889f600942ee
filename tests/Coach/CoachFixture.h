/*
 * Shared setup for the coach tests: CoachLaunch launches the app as a remembered account against
 * the stub backend, as a coach or not, and offers route paths, waiting, navigation, record
 * builders and finger-like input. launchAs must run before any helper that uses mainScreen or
 * navigation, and it ends by forgetting recorded requests, so tests count from zero. The workspace
 * helpers reach into CoashManageViewController's table by object names: header and countOf read a
 * section header, toggle and row act on it as a finger would, tick presses a row's check button.
 * reopenThePanelWhileItFadesOut checks the add-group panel of any GroupPanelMainView with real
 * animations.
 */
#pragma once

#include "support/LaunchTestCase.h"
#include "support/LogCapture.h"

#include "Coach/CoashManageViewController.h"
#include "Coach/GroupPanelMainView.h"
#include "Coach/SearchUserSubView.h"
#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Store/SaveFileManager.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "PublicClasses/Widgets/UserAccountManageCell.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/GestureRecognizer.h"
#include "platform/Keychain.h"
#include "platform/NavigationController.h"
#include "platform/PlatformClock.h"
#include "platform/UserDefaults.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The app launched as the remembered account 1024 ("张三", a coach or not)
// against the stub backend, with the silent re-login's stored credentials.
class CoachLaunch : public LaunchTestCase {
protected:
    // The account id every launch remembers and seeds a profile for; tests compare stored profiles
    // and selections against it.
    static inline const QString kLoginId = QStringLiteral("1024");

    // Turns a BackendPath constant into the form recorded requests are keyed by.
    static QString path(const char* p) { return QString::fromLatin1(p); }
    static QString groupsPath() { return path(BackendPath::CoachGroup_Get); }
    static QString loginPath() { return path(BackendPath::User_LoginExt); }
    // Only the path of the manager's URL, so it matches recorded requests whatever base URL is
    // set.
    static QString checkPath() { return NetworkURLManager::getCheckCoashAndChangeUserTypeURL().path(); }
    static QString customersPath() { return NetworkURLManager::getCoachGetAllUsersURL().path(); }

    void launchAs(bool coach)
    {
        // The phone number and RSA-encrypted password are stored for the silent re-login that
        // status-3 answers lead to.
        rememberLogin(kLoginId);
        setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
        UserDefaults::standard().setObject(QStringLiteral("13800000000"), QString::fromLatin1(USER_LOGIN_TELNUMBER));
        Keychain::setItem(QString::fromLatin1(USER_LOGIN_PASSWORD), Unity::encrypt_rsa_stringNSString(QStringLiteral("abc123")));
        UserInfoDetailModel me;
        me.setUser_id(kLoginId);
        me.setUser_name(QStringLiteral("张三"));
        // "1" for a coach and "0" otherwise; the login stub's last argument says the same, 1 or 0.
        me.setUser_userType(coach ? QStringLiteral("1") : QStringLiteral("0"));
        CoreDataManager::manager()->addIntoDataSource(me);
        // The login stub hands out the token "tok-new", which tests then expect in the ut field
        // after a re-login.
        backend().replace(loginPath(), StubReply::json(loginAnswer(QStringLiteral("tok-new"), kLoginId, QStringLiteral("张三"),
                                                              coach ? 1 : 0)));
        launch();
        ASSERT_NE(mainScreen(), nullptr);
        // Waits for the launch's own login, clears its alerts and forgets its requests, so each
        // test's counts and alerts start empty.
        waitForAnswer();
        dismissAlerts();
        backend().clearRequests();
    }

    NavigationController* navigation() const { return mainScreen()->navigationController(); }
    ViewController* top() const { return navigation()->topViewController(); }

    // Ten-second limit; false on timeout, which callers wrap in ASSERT_TRUE.
    static bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 10000); }
    // Until the loading views over the window are gone.
    void settle()
    {
        // Waits for the answer the window's loading views stand for, then lets 1000 ms of
        // simulated time run animations and timers, then handles whatever they queued.
        waitForAnswer(window());
        advance(1000);
        QCoreApplication::processEvents();
    }

    static QString titleOf(const QWidget* screen)
    {
        // An empty string when the screen is null or has no nav bar or title label.
        const auto* bar = screen ? screen->findChild<MyCustomNavBar*>() : nullptr;
        return bar && bar->getTitleLabel() ? bar->getTitleLabel()->text() : QString();
    }

    // A client record as the backend sends it.
    static QJsonObject client(int id, const QString& name, const QString& remark = QString(),
                              const QString& phone = QStringLiteral("13900000000"))
    {
        // Fields as the backend names them; an empty headimg and usertype 0 make an ordinary
        // client.
        QJsonObject record{{QStringLiteral("id"), id}, {QStringLiteral("username"), name}, {QStringLiteral("phone"), phone},
                           {QStringLiteral("headimg"), QString()}, {QStringLiteral("usertype"), 0}};
        // Only a non-null remark is added: the default QString() leaves coachremark out, while an
        // empty but non-null string adds it empty.
        if (!remark.isNull())
            record.insert(QStringLiteral("coachremark"), remark);
        return record;
    }
    static QJsonObject group(int id, const QString& name, const QJsonArray& users)
    {
        return {{QStringLiteral("groupid"), id}, {QStringLiteral("groupname"), name}, {QStringLiteral("users"), users}};
    }
    // Clients first..first+count-1, named "客户<id>".
    static QJsonArray clients(int first, int count)
    {
        QJsonArray users;
        // For example clients(201, 5) gives ids 201 to 205, named 客户201 to 客户205.
        for (int id = first; id < first + count; ++id)
            users.append(client(id, QStringLiteral("客户%1").arg(id)));
        return users;
    }
    // Three groups: 默认分组 (201-205), 减脂班 (301-303), 增肌班 (none).
    static QJsonArray threeGroups()
    {
        return {group(1, QStringLiteral("默认分组"), clients(201, 5)), group(2, QStringLiteral("减脂班"), clients(301, 3)),
                group(3, QStringLiteral("增肌班"), {})};
    }

    // The workspace pushed over the main screen, its groups answered.
    CoashManageViewController* openWorkspace(const QJsonArray& groups = threeGroups())
    {
        // The groups are stubbed before the push, so the workspace's first fetch already gets
        // them; that fetch is waited for, then its loading view settles.
        backend().replace(groupsPath(), StubReply::envelope(0, groups));
        auto* workspace = new CoashManageViewController;
        navigation()->pushViewController(workspace, true);
        advance(600);
        EXPECT_TRUE(backend().waitForRequestsTo(groupsPath(), 1));
        settle();
        return workspace;
    }

    static TableView* table(CoashManageViewController* workspace) { return workspace->getMainView()->userTableVeiw; }
    static QWidget* header(CoashManageViewController* workspace, int section)
    {
        // Headers of earlier reloads are on their way out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return child<QWidget>(table(workspace), QStringLiteral("groupHeader%1").arg(section));
    }
    static QString countOf(CoashManageViewController* workspace, int section)
    {
        auto* label = child<QLabel>(header(workspace, section), QStringLiteral("groupCount"));
        // An empty string when the header or its count label is not there.
        return label ? label->text() : QString();
    }
    void toggle(CoashManageViewController* workspace, int section)
    {
        QWidget* h = header(workspace, section);
        ASSERT_NE(h, nullptr);
        // 100 across and 25 down inside the header, sent through the window so whatever lies on
        // top there gets it.
        tapThroughWindow(h, QPoint(100, 25));
    }
    // The row's cell, scrolled until the whole row shows in the window, as a person scrolls to it.
    static UserAccountManageCell* row(TableView* list, int section, int r)
    {
        const QRect rect = list->rectForRowAtIndexPath({section, r});
        const QRect shown = rect.translated(-list->contentOffset());
        const QRect inWindow(list->mapTo(list->window(), shown.topLeft()), shown.size());
        // Scrolls only when the cell is not created, or its rect is not wholly inside the list, or
        // not inside the window; then the row's top goes to the top of the list's view, e.g. a row
        // at 900 gets content offset 900.
        if (!list->cellForRowAtIndexPath({section, r}) || !list->rect().contains(shown)
            || !list->window()->rect().contains(inWindow))
            list->setContentOffset(QPoint(0, rect.top()));
        // nullptr when the row's cell is not a UserAccountManageCell.
        return qobject_cast<UserAccountManageCell*>(list->cellForRowAtIndexPath({section, r}));
    }
    static void tick(UserAccountManageCell* cell)
    {
        ASSERT_NE(cell, nullptr);
        tapThroughWindow(cell->checkButton());
    }
    static void longPress(UserAccountManageCell* cell) { longPressThroughWindow(cell); }
    // Types as a keyboard would, any script (QTest::keyClicks takes ASCII only).
    static void typeInto(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        for (const QChar c : text) {
            // Key_unknown with the character as text: the field inserts the text, whichever script
            // it is in.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &release);
        }
    }
    QStringList storedSelection() const { return Session::storedHomeSelection(kLoginId); }

    // The add-group panel closed with 取消 and asked for again by the bar
    // while it still fades out: it comes back whole over its dimming, takes
    // a name, and 取消 then closes it with its dimming, leaving the screen
    // open to presses.
    void reopenThePanelWhileItFadesOut(GroupPanelMainView* view, const QString& screenshot)
    {
        // Real animations, so the panel's fade can be caught halfway.
        PlatformClock::instance().setAnimationsInstant(false);
        QWidget* panel = view->addNewSectionView;
        tapThroughWindow(view->topView);
        // Waits the panel's own opening time, so it is fully in before cancel is pressed.
        advance(GroupPanelMainView::kPanelInMs);
        ASSERT_TRUE(panel->isVisible());
        tapThroughWindow(view->panelCancelBtn);
        // 80 ms after cancel the fade has begun but not ended; the bar is pressed again at that
        // moment.
        advance(80);
        tapThroughWindow(view->topView);
        advance(1000);
        // Reopened whole: visible, at full alpha and over a visible dimming layer.
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(ViewStyle::alpha(panel), 1.0);
        ASSERT_NE(view->dimmingLayer(), nullptr);
        EXPECT_TRUE(view->dimmingLayer()->isVisible());
        tapThroughWindow(view->sectionNameTf);
        typeInto(view->sectionNameTf, QStringLiteral("新组"));
        EXPECT_EQ(view->sectionNameTf->text(), QStringLiteral("新组"));
        saveScreenshot(screenshot);

        tapThroughWindow(view->panelCancelBtn);
        advance(1000);
        EXPECT_FALSE(panel->isVisible());
        // Closed: the view holds no dimming layer and no child named dimmingLayer is still
        // visible, so nothing left behind covers the screen.
        EXPECT_EQ(view->dimmingLayer(), nullptr);
        for (QWidget* dimming : view->findChildren<QWidget*>(QStringLiteral("dimmingLayer")))
            EXPECT_FALSE(dimming->isVisible());
        // The bar still opens the panel, so presses reach the screen after the close.
        tapThroughWindow(view->topView);
        advance(1000);
        EXPECT_TRUE(panel->isVisible());
    }
};
