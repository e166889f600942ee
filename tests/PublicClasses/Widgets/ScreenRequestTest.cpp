// The one request call of the screens, against the stub backend: what it
// adds, what it shows, the re-login and its repeat, and a screen that goes.
#include "support/BackendTestCase.h"
#include "support/ShareTesting.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AlertView.h"
#include "platform/Keychain.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "platform/ViewController.h"
#include "platform/ViewTags.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// Path of the silent re-login; tests script its reply and count calls to it to tell whether a
// re-login took place.
const QString kLoginPath = QString::fromLatin1(BackendPath::User_LoginExt);
// The one path every request here posts to; each test scripts its replies with backend().on, and
// these are used in the order given.
const QString kPath = QString::fromLatin1(BackendPath::FeedBack_Add);
const QString kLoading = QStringLiteral("正在提交，请稍候...");
// Alert text expected whenever no usable answer arrives. It is compared verbatim with what
// ShareTesting::alerts() reports.
const QString kNetworkFailed = QStringLiteral("网络请求失败，请检查您的网络设置！");

// Builds the login path's reply: status 0, the token the session should take next, and a user
// object whose id matches the remembered login id 1024.
QJsonObject loginAnswer(const QString& token)
{
    return {{QStringLiteral("status"), 0},
            {QStringLiteral("token"), token},
            {QStringLiteral("data"), QJsonObject{{QStringLiteral("id"), 1024}, {QStringLiteral("username"), QStringLiteral("张三")}}}};
}

// What reached the caller.
struct Heard {
    // Each success passed to the caller's answer callback, in arrival order.
    QList<QJsonObject> answers;
    // Answers passed to options.refused; the default from options() fills this unless a case
    // brings its own callback.
    QList<QJsonObject> refusals;
    // Kinds of errors passed to options.failed.
    QList<RequestError::Kind> failures;
    // Times the screen's own repeat (options.again) ran. It is not part of heardCount, so a repeat
    // is never mistaken for an answer.
    int agains = 0;
};

// Builds a registered main screen, a root screen shown in the window and m_screen pushed above it,
// so each request runs from a screen that sits on a navigation stack.
class ScreenRequestTest : public UiBackendTestCase {
protected:
    void SetUp() override
    {
        // The base set-up runs first, since navigation() and showRoot below come from it.
        UiBackendTestCase::SetUp();
        // A remembered login the silent re-login can use.
        UserDefaults::standard().setObject(QStringLiteral("13800000000"), QString::fromLatin1(USER_LOGIN_TELNUMBER));
        // Both the remembered id and the session's current login id read 1024, which is the userid
        // the first test expects in the form.
        UserDefaults::standard().setObject(QStringLiteral("1024"), QString::fromLatin1(APP_LOGIN_USER_CURRENT_LOGIN_ID));
        // The password is stored only in encrypted form, through the same Unity helper.
        Keychain::setItem(QString::fromLatin1(USER_LOGIN_PASSWORD), Unity::encrypt_rsa_stringNSString(QStringLiteral("abc123")));
        // tok-old is what the first send carries as ut; a re-login replaces it with tok-new.
        Session::instance()->setToken(QStringLiteral("tok-old"));
        Session::instance()->setCurrentLoginID(QStringLiteral("1024"));
        // Owned here and released in TearDown before the base tears down.
        m_main = std::make_unique<AllControlViewController>();
        AppScreens::setMainScreen(m_main.get());
        m_root = new ViewController;
        showRoot(m_root);
        // m_screen sits above m_root, so popping it leaves the root shown.
        m_screen = new ViewController;
        navigation()->pushViewController(m_screen, false);
    }
    void TearDown() override
    {
        m_main.reset();
        UiBackendTestCase::TearDown();
    }

    // The caller's actions, counting into `heard`, with these options.
    ScreenRequest::Options options(ScreenRequest::Options base = {})
    {
        // Fills only the callbacks a case leaves empty, so a case can still pass its own refused
        // or failed.
        if (!base.refused)
            base.refused = [this](const QJsonObject& answer) { m_heard.refusals.append(answer); };
        if (!base.failed)
            base.failed = [this](const RequestError& error) { m_heard.failures.append(error.kind); };
        return base;
    }
    // Posts to the feedback path from the given screen. The answer callback records into
    // m_heard.answers, and the options decide everything else.
    void post(QWidget* screen, ScreenRequest::Options options, ScreenRequest::Parameters parameters = {})
    {
        ScreenRequest::post(screen, BackendPath::urlString(BackendPath::FeedBack_Add), parameters,
                            [this](const QJsonObject& answer) { m_heard.answers.append(answer); }, std::move(options));
    }
    // Sum of all three outcome lists; agains is not counted.
    int heardCount() const { return int(m_heard.answers.size() + m_heard.refusals.size() + m_heard.failures.size()); }
    // Spins the event loop for up to five seconds until at least count outcomes have arrived. It
    // returns false on timeout, and callers turn that into an ASSERT failure.
    bool waitHeard(int count = 1) { return QTest::qWaitFor([&] { return heardCount() >= count; }, 5000); }

    // A null host gives null rather than searching for the tagged LoadingView.
    QWidget* loadingOn(QWidget* host) const { return host ? ViewTags::viewWithTag(host, LoadingView::kTag) : nullptr; }
    static QStringList alertMessages() { return ShareTesting::alerts(); }
    // Lets 50 ms of events run after dismissing, so the next looped case starts with no alert on
    // screen.
    static void dismissAlerts()
    {
        ShareTesting::dismissAlerts();
        settle(50);
    }
    // Runs the event loop for ms milliseconds, so the loading view's removal and any alert are in
    // place before the checks.
    static void settle(int ms = 150) { QTest::qWait(ms); }

    std::unique_ptr<AllControlViewController> m_main;
    ViewController* m_root = nullptr;
    ViewController* m_screen = nullptr;
    // Reset to {} at the start of every looped case.
    Heard m_heard;
};

TEST_F(ScreenRequestTest, anAnswerOfStatusZeroReachesTheCallerWithTheSessionFieldsAndTheLoadingViewGoes)
{
    // The 100 ms delay keeps the loading view up long enough to be seen before the answer comes.
    backend().on(kPath, StubReply::envelope(0, QStringLiteral("好")).after(100));

    // .token and .loginId add the session's token as ut and its login id as userid to the form,
    // next to the caller's content parameter.
    post(m_screen, options({.loading = kLoading, .token = true, .loginId = true}), {{QStringLiteral("content"), QStringLiteral("x")}});
    // Looked up right after post returns, so the loading view must already be up by then.
    QWidget* loading = loadingOn(m_screen);
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(waitHeard());
    settle();

    ASSERT_EQ(m_heard.answers.size(), 1);
    EXPECT_EQ(m_heard.answers[0].value(QStringLiteral("data")).toString(), QStringLiteral("好"));
    EXPECT_TRUE(m_heard.refusals.isEmpty());
    EXPECT_TRUE(alertMessages().isEmpty());
    // The loading view is removed once the answer has been handled.
    EXPECT_EQ(loadingOn(m_screen), nullptr);
    // Exactly one POST, carrying the caller's parameter plus the two session fields.
    const auto sent = backend().requestsTo(kPath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, QStringLiteral("POST"));
    EXPECT_EQ(sent[0].formValue(QStringLiteral("content")), QStringLiteral("x"));
    EXPECT_EQ(sent[0].formValue(QStringLiteral("ut")), QStringLiteral("tok-old"));
    EXPECT_EQ(sent[0].formValue(QStringLiteral("userid")), QStringLiteral("1024"));
}

TEST_F(ScreenRequestTest, statusThreeReLogsInAndSendsTheSameRequestAgainWithTheNewTokenUnderTheSameLoadingView)
{
    // QPointer, so a loading view deleted before the comparison reads as null instead of a
    // dangling address.
    QPointer<QWidget> loadingAtRepeat;
    // The first send gets status 3; the handler below answers the repeat.
    backend().on(kPath, StubReply::envelope(3));
    // Records which loading view is on the screen at the moment the repeat reaches the backend.
    backend().on(kPath, [&](const RecordedRequest&) {
        loadingAtRepeat = loadingOn(m_screen);
        return StubReply::envelope(0);
    });
    backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok-new"))));

    post(m_screen, options({.loading = kLoading, .token = true}));
    const QPointer<QWidget> first = loadingOn(m_screen);
    ASSERT_TRUE(first);
    ASSERT_TRUE(waitHeard());
    settle();

    EXPECT_EQ(m_heard.answers.size(), 1);
    EXPECT_TRUE(m_heard.refusals.isEmpty());
    EXPECT_TRUE(alertMessages().isEmpty());
    // The same object: the repeat reuses the first loading view instead of putting up a new one.
    EXPECT_EQ(loadingAtRepeat.data(), first.data());
    EXPECT_EQ(loadingOn(m_screen), nullptr);
    // One status-3 answer leads to exactly one re-login.
    EXPECT_EQ(backend().countTo(kLoginPath), 1);
    const auto sent = backend().requestsTo(kPath);
    ASSERT_EQ(sent.size(), 2);
    // The repeat reads the session anew.
    EXPECT_EQ(sent[0].formValue(QStringLiteral("ut")), QStringLiteral("tok-old"));
    EXPECT_EQ(sent[1].formValue(QStringLiteral("ut")), QStringLiteral("tok-new"));
}

TEST_F(ScreenRequestTest, twoRequestsAnsweredThreeAtOnceAreEachSentAgainOnlyOnce)
{
    backend().on(kPath, StubReply::envelope(3));
    backend().on(kPath, StubReply::envelope(3));
    backend().on(kPath, StubReply::envelope(0));
    // Both re-logins are under way before the first one is answered.
    backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok-new"))).after(200));

    // Two requests from one screen, told apart by their content field.
    post(m_screen, options({.loading = kLoading}), {{QStringLiteral("content"), QStringLiteral("a")}});
    post(m_screen, options({.loading = kLoading}), {{QStringLiteral("content"), QStringLiteral("b")}});
    ASSERT_TRUE(backend().waitForRequestsTo(kLoginPath, 2));
    ASSERT_TRUE(waitHeard(2));
    // Extra wait, so that any further repeat would have arrived before the counts below.
    settle(400);

    EXPECT_EQ(m_heard.answers.size(), 2);
    QStringList contents;
    for (const RecordedRequest& request : backend().requestsTo(kPath))
        contents.append(request.formValue(QStringLiteral("content")));
    contents.sort();
    // Each content appears exactly twice: one first send and one repeat per request, and never a
    // second repeat, even though both re-logins overlapped.
    EXPECT_EQ(contents, (QStringList{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b")}));
}

TEST_F(ScreenRequestTest, statusThreeWithTheScreensOwnRepeatRunsItOnceAfterTheReLogin)
{
    backend().on(kPath, StubReply::envelope(3));
    backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok-new"))).after(100));

    // With .again set, the request itself is not sent again; instead again runs after the
    // re-login.
    post(m_screen, options({.loading = kLoading, .again = [this] { ++m_heard.agains; }}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend().countTo(kLoginPath) == 1; }, 5000));
    // The screen's own repeat puts up its own loading view: this one goes at once.
    EXPECT_EQ(loadingOn(m_screen), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_heard.agains > 0; }, 5000));
    settle();

    EXPECT_EQ(m_heard.agains, 1);
    // again is the only report: the caller hears no answer, refusal or failure.
    EXPECT_EQ(heardCount(), 0);
    // Still one request, because the built-in repeat did not run.
    EXPECT_EQ(backend().countTo(kPath), 1);
    // The session took the token from the login reply.
    EXPECT_EQ(Session::instance()->token(), QStringLiteral("tok-new"));
    EXPECT_TRUE(alertMessages().isEmpty());
}

TEST_F(ScreenRequestTest, theScreensOwnRepeatWaitsOnThePartThatAskedAndIsDroppedWhenThatPartGoes)
{
    // Runs the same scenario twice, once keeping the waiting object and once deleting it while the
    // re-login is pending.
    for (const bool partGoes : {false, true}) {
        SCOPED_TRACE(partGoes ? "part gone" : "part kept");
        m_heard = {};
        // Scripts and recorded requests are cleared, so the counts below concern this round only.
        backend().clearScripts();
        backend().clearRequests();
        backend().on(kPath, StubReply::envelope(3));
        backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok-new"))).after(200));
        // A plain QObject stands for the part that asked; .waiting ties the repeat to its
        // lifetime.
        auto* part = new QObject;
        // Lets the clean-up at the end delete the part only if it still exists; deleting the null
        // pointer of the deleted case does nothing.
        QPointer<QObject> watched(part);

        post(m_screen, options({.again = [this] { ++m_heard.agains; }, .waiting = part}));
        ASSERT_TRUE(backend().waitForRequestsTo(kLoginPath, 1));
        // Deleted while the 200 ms login reply is still pending.
        if (partGoes)
            delete part;
        settle(500);

        // The re-login still happens once either way; only the repeat is dropped with its part.
        EXPECT_EQ(m_heard.agains, partGoes ? 0 : 1);
        EXPECT_EQ(backend().countTo(kLoginPath), 1);
        EXPECT_EQ(heardCount(), 0);
        delete watched.data();
    }
}

TEST_F(ScreenRequestTest, aRefusalShowsWhatItsKindSaysAndTellsTheCaller)
{
    struct Case {
        const char* name;
        StubReply reply;
        ScreenRequest::Options options;
        QStringList alerts;
        int answers;
        int refusals;
    };
    // Status 2 is a refusal, and Refusal picks what is shown: the server's text, a default text, a
    // fixed request-error text, the network text, nothing, or passing the answer to the success
    // callback. Status 3 with reLogin false is a plain refusal. A status function overrides the
    // reading: with status 2 and a function of status minus 2, the result is 0, which counts as
    // success.
    const QList<Case> cases{
        {"the server's text", StubReply::envelope(2, {}, QStringLiteral("服务器维护中")), {}, {QStringLiteral("服务器维护中")}, 0, 1},
        {"no text of the server's", StubReply::envelope(2), {}, {QStringLiteral("请求失败，请稍候再试！")}, 0, 1},
        {"a request error without text", StubReply::envelope(2), {.refusal = ScreenRequest::Refusal::RequestErrorText},
         {QStringLiteral("数据请求错误！请稍候再试！")}, 0, 1},
        {"the network's text", StubReply::envelope(2, {}, QStringLiteral("服务器维护中")),
         {.refusal = ScreenRequest::Refusal::NetworkText}, {kNetworkFailed}, 0, 1},
        {"silent", StubReply::envelope(2, {}, QStringLiteral("服务器维护中")), {.refusal = ScreenRequest::Refusal::Silent}, {}, 0, 1},
        {"the caller reads it", StubReply::envelope(2, {}, QStringLiteral("服务器维护中")),
         {.refusal = ScreenRequest::Refusal::Caller}, {}, 1, 0},
        {"status 3 without re-login", StubReply::envelope(3, {}, QStringLiteral("登录已过期")), {.reLogin = false},
         {QStringLiteral("登录已过期")}, 0, 1},
        {"a refusal by the caller's reading", StubReply::envelope(0),
         {.status = [](const QJsonObject&) { return 2; }}, {QStringLiteral("请求失败，请稍候再试！")}, 0, 1},
        {"a success by the caller's reading", StubReply::envelope(2, {}, QStringLiteral("服务器维护中")),
         {.status = [](const QJsonObject& answer) { return answer.value(QStringLiteral("status")).toInt() - 2; }}, {}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend().clearScripts();
        backend().clearRequests();
        m_heard = {};
        backend().on(kPath, c.reply);
        // Copied so the loading text can be added without changing the case.
        ScreenRequest::Options o = c.options;
        o.loading = kLoading;
        post(m_screen, options(o));
        ASSERT_TRUE(waitHeard());
        settle();
        EXPECT_EQ(alertMessages(), c.alerts);
        EXPECT_EQ(m_heard.answers.size(), c.answers);
        EXPECT_EQ(m_heard.refusals.size(), c.refusals);
        EXPECT_EQ(loadingOn(m_screen), nullptr);
        // No case starts a re-login, not even status 3 with reLogin false.
        EXPECT_EQ(backend().countTo(kLoginPath), 0);
        // Cleared so the next case's alert list starts empty.
        dismissAlerts();
    }
}

TEST_F(ScreenRequestTest, noAnswerAtAllShowsTheNetworkAlertUnlessSilencedAndTellsTheCaller)
{
    for (const bool alert : {true, false}) {
        SCOPED_TRACE(alert ? "with the alert" : "silenced");
        backend().clearScripts();
        m_heard = {};
        // dropConnection gives no HTTP answer at all, which is reported as
        // RequestError::Kind::Transport.
        backend().on(kPath, StubReply::dropConnection());
        // networkAlert false silences only the alert; failed is still called.
        post(m_screen, options({.loading = kLoading, .networkAlert = alert}));
        ASSERT_TRUE(waitHeard());
        settle();
        ASSERT_EQ(m_heard.failures.size(), 1);
        EXPECT_EQ(m_heard.failures[0], RequestError::Kind::Transport);
        EXPECT_TRUE(m_heard.answers.isEmpty());
        EXPECT_EQ(alertMessages(), alert ? QStringList{kNetworkFailed} : QStringList{});
        EXPECT_EQ(loadingOn(m_screen), nullptr);
        dismissAlerts();
    }
}

// A button's press sends; while the answer leaves its screen open the
// button presses again, but once an answer closes the screen the button
// takes no press until the screen has gone, even with nothing over it (the
// slide's shield lifted).
TEST_F(ScreenRequestTest, aButtonWhoseAnswerClosesItsScreenTakesNoPressUntilTheScreenHasGone)
{
    // The button is a child of m_screen, so it goes when the screen goes.
    auto* button = new QPushButton(QStringLiteral("保存"), m_screen);
    button->setGeometry(20, 100, 200, 44);
    button->show();
    bool closes = false;
    // m_screen is the context object, so Qt drops the connection if the screen is destroyed.
    QObject::connect(button, &QPushButton::clicked, m_screen, [&] {
        ScreenRequest::post(m_screen, BackendPath::urlString(BackendPath::FeedBack_Add), {},
                            [&](const QJsonObject& answer) {
                                m_heard.answers.append(answer);
                                // The screen closes from inside the answer callback, and only once
                                // closes is set.
                                if (closes)
                                    navigation()->popViewControllerAnimated(true);
                            },
                            {.loading = kLoading});
    });
    backend().on(kPath, StubReply::envelope(0));
    // The first two presses keep the screen open and are both answered, showing the button is not
    // blocked while its screen stays.
    tapThroughWindow(button);
    ASSERT_TRUE(waitHeard(1));
    tapThroughWindow(button);
    ASSERT_TRUE(waitHeard(2));

    closes = true;
    // Real slide timing, so the screen is still present, mid-pop, for the next presses.
    setAnimationsInstant(false);
    tapThroughWindow(button);
    ASSERT_TRUE(waitHeard(3));
    // The navigation's shield covers the sliding screen; hiding it shows that the request, not the
    // shield, blocks the press.
    QWidget* shield = child(navigation(), QStringLiteral("transitionShield"));
    ASSERT_TRUE(shield && shield->isVisible());
    shield->hide();
    tapThroughWindow(button);
    settle();
    // Three sends in all: the press after the closing answer sent nothing.
    EXPECT_EQ(backend().countTo(kPath), 3);
    // Finishes the slide before instant animations are restored.
    advance(NavigationController::kSlideMs);
    setAnimationsInstant(true);
}

TEST_F(ScreenRequestTest, aScreenClosedBeforeTheAnswerIsHeldUntilItIsHandledThenGoes)
{
    // The 300 ms delay lets the pop happen while the request is in flight.
    backend().on(kPath, StubReply::envelope(0).after(300));
    QPointer<ViewController> screen(m_screen);
    post(m_screen, options({.loading = kLoading}));
    // Popped without animation; the screen must survive this, because the request holds it.
    navigation()->popViewControllerAnimated(false);
    settle(50);
    ASSERT_TRUE(screen);
    // Popped but still alive: hasBeenLeft is true while the object exists.
    EXPECT_TRUE(screen->hasBeenLeft());

    ASSERT_TRUE(waitHeard());
    EXPECT_EQ(m_heard.answers.size(), 1);
    // After the answer has been handled, the screen is destroyed within two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.isNull(); }, 2000));
}

TEST_F(ScreenRequestTest, aScreenGoneBeforeTheAnswerHearsNothingUnlessTheRequestOutlivesIt)
{
    struct Case {
        const char* name;
        StubReply reply;
        bool outliving;
        QStringList alerts;
        int heard;
    };
    // Not held: the screen's callbacks go with it, yet a transport failure still shows the network
    // alert. Outliving: every outcome is still reported, and a refusal still shows the server's
    // text.
    const QList<Case> cases{
        {"an answer, not held", StubReply::envelope(0).after(200), false, {}, 0},
        {"a refusal, not held", StubReply::envelope(2, {}, QStringLiteral("服务器维护中")).after(200), false, {}, 0},
        // Still shown, but with nobody to tell.
        {"no answer, not held", StubReply::dropConnection().after(200), false, {kNetworkFailed}, 0},
        {"an answer, outliving", StubReply::envelope(0).after(200), true, {}, 1},
        {"a refusal, outliving", StubReply::envelope(2, {}, QStringLiteral("服务器维护中")).after(200), true,
         {QStringLiteral("服务器维护中")}, 1},
        {"no answer, outliving", StubReply::dropConnection().after(200), true, {kNetworkFailed}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend().clearScripts();
        m_heard = {};
        backend().on(kPath, c.reply);
        // A fresh screen each round, popped and then deleted by hand below.
        auto* screen = new ViewController;
        navigation()->pushViewController(screen, false);
        ScreenRequest::Options o = c.outliving ? ScreenRequest::outliving(kLoading)
                                               : ScreenRequest::Options{.loading = kLoading, .loadingOver = window(), .hold = false};
        post(screen, options(o));
        ASSERT_NE(loadingOn(window()), nullptr);
        navigation()->popViewControllerAnimated(false);
        // Deleted directly, well before the 200 ms reply.
        delete screen;
        ASSERT_TRUE(backend().waitForRequestsTo(kPath, 1));
        settle(500);
        EXPECT_EQ(heardCount(), c.heard);
        EXPECT_EQ(alertMessages(), c.alerts);
        // The loading view over the window goes all the same.
        EXPECT_EQ(loadingOn(window()), nullptr);
        dismissAlerts();
        // Cleared after each round, because waitForRequestsTo above counts every recorded request.
        backend().clearRequests();
    }
}

TEST_F(ScreenRequestTest, anAnswerANewerRequestHasOvertakenIsDroppedAndLeavesTheNewerLoadingView)
{
    // The first reply comes after 200 ms, the second after 400 ms.
    backend().on(kPath, StubReply::envelope(0).after(200));
    backend().on(kPath, StubReply::envelope(0).after(400));
    // Each send takes the next generation, and current is true only for the latest. After two
    // sends, generation is 2, so the first answer finds 1 != 2 and is dropped.
    int generation = 0;
    const auto send = [&] {
        const int mine = ++generation;
        post(m_screen, options({.loading = kLoading, .current = [&generation, mine] { return mine == generation; }}));
    };
    send();
    send();
    ASSERT_TRUE(backend().waitForRequestsTo(kPath, 2));
    // 300 ms is past the first reply but before the second.
    settle(300);
    // The first answer has come and gone unheard; the second one's loading view stays.
    EXPECT_EQ(heardCount(), 0);
    // Dropping the stale answer leaves the newer request's loading view in place.
    EXPECT_NE(loadingOn(m_screen), nullptr);
    ASSERT_TRUE(waitHeard());
    settle();
    EXPECT_EQ(m_heard.answers.size(), 1);
    EXPECT_EQ(loadingOn(m_screen), nullptr);
}

TEST_F(ScreenRequestTest, aPostSendsItsFieldsInOrderItsFilesAsAMultipartFormAndTheHeadersItAsksFor)
{
    // The viewed id 555 differs from the login id 1024, so the userid header shows which one was
    // chosen.
    Session::instance()->setCurrentID(QStringLiteral("555"));
    const RequestManager::FilePart picture{QStringLiteral("pic"), QStringLiteral("pic.jpg"), "image/jpeg", "JPEG"};
    struct Case {
        const char* name;
        QList<RequestManager::FilePart> files;
        ScreenRequest::Headers headers;
        QByteArray userid; // the header, empty: none
    };
    // Session headers carry the login id, ViewedUser the viewed id, and None sends no userid, ut
    // or version header.
    const QList<Case> cases{
        {"form, the layer's headers", {}, ScreenRequest::Headers::Session, "1024"},
        {"form, the viewed user's", {}, ScreenRequest::Headers::ViewedUser, "555"},
        {"multipart, no header", {picture}, ScreenRequest::Headers::None, ""},
        {"multipart, the viewed user's", {picture}, ScreenRequest::Headers::ViewedUser, "555"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend().clearRequests();
        m_heard = {};
        backend().on(kPath, StubReply::envelope(0));
        post(m_screen,
             options({.token = true,
                      .fields = {{QStringLiteral("id"), QStringLiteral("7")}, {QStringLiteral("id"), QStringLiteral("8")}},
                      .files = c.files,
                      .headers = c.headers}),
             {{QStringLiteral("content"), QStringLiteral("x")}});
        ASSERT_TRUE(waitHeard());
        EXPECT_EQ(m_heard.answers.size(), 1);
        // QList::value gives a default RecordedRequest when nothing was recorded, so the checks
        // fail instead of reading out of range.
        const RecordedRequest sent = backend().requestsTo(kPath).value(0);
        if (c.files.isEmpty()) {
            // The parameters (with the token) first, then the fields as given.
            EXPECT_EQ(sent.body, QByteArray("content=x&ut=tok-old&id=7&id=8"));
        } else {
            QStringList names;
            for (const RecordedRequest::Part& part : sent.parts)
                names << part.name;
            // The file part comes after every text part.
            EXPECT_EQ(names, (QStringList{"content", "ut", "id", "id", "pic"}));
            EXPECT_EQ(sent.parts.last().fileName, QStringLiteral("pic.jpg"));
            EXPECT_EQ(sent.parts.last().data, QByteArray("JPEG"));
        }
        // ut and version are sent with either header kind.
        const bool headers = c.headers != ScreenRequest::Headers::None;
        EXPECT_EQ(sent.header("userid"), c.userid);
        EXPECT_EQ(sent.hasHeader("ut"), headers);
        EXPECT_EQ(sent.hasHeader("version"), headers);
    }
}

// A raw answer is read from its body, whatever its type; `done` comes last,
// once, whatever came.
TEST_F(ScreenRequestTest, aRawAnswerCountsOnlyAWholeStatusAndDoneFollowsEveryOutcome)
{
    const QString failed = QStringLiteral("请求失败，请稍候再试！");
    // An HTTP 500 whose body says status 0, so the outcome depends only on how HTTP errors are
    // treated.
    const StubReply serverError =
        StubReply::json({{QStringLiteral("status"), 0}, {QStringLiteral("error_message"), QStringLiteral("忙")}}, 500);
    // rawAnswer reads the body as JSON whatever its type, and counts only a whole-number status.
    const ScreenRequest::Options raw{.rawAnswer = true};
    const ScreenRequest::Options rawRefusingHttpErrors{.rawAnswer = true, .httpErrorRefused = true};
    // The order of these values indexes the heard array below: Answer 0, Refusal 1, Failure 2.
    enum class Outcome { Answer, Refusal, Failure };
    // A status given as the text " 0" still counts. A body that is not JSON, lacks a status or
    // holds 0.5 is refused with the default text. An HTTP 500 is a refusal only with
    // httpErrorRefused and otherwise a network failure, and a dropped connection is a failure
    // either way.
    const struct {
        const char* name;
        StubReply reply;
        ScreenRequest::Options options;
        Outcome outcome;
        QString alert; // empty: none
    } cases[] = {
        {"status 0 as text", StubReply::json({{QStringLiteral("status"), QStringLiteral(" 0")}}), raw, Outcome::Answer, {}},
        {"not JSON", StubReply::html("<html>ok</html>"), raw, Outcome::Refusal, failed},
        {"no status", StubReply::json({{QStringLiteral("data"), 1}}), raw, Outcome::Refusal, failed},
        {"a fraction", StubReply::json({{QStringLiteral("status"), 0.5}}), raw, Outcome::Refusal, failed},
        {"HTTP 500, refused", serverError, rawRefusingHttpErrors, Outcome::Refusal, failed},
        {"HTTP 500, failed", serverError, raw, Outcome::Failure, kNetworkFailed},
        {"no answer, refusing HTTP errors", StubReply::dropConnection(), rawRefusingHttpErrors, Outcome::Failure,
         kNetworkFailed},
        // Fields alone still want a JSON answer.
        {"not JSON, read as JSON", StubReply::html("<html>ok</html>"),
         {.fields = {{QStringLiteral("id"), QStringLiteral("7")}}}, Outcome::Failure, kNetworkFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend().clearScripts();
        m_heard = {};
        int done = 0;
        backend().on(kPath, c.reply);
        ScreenRequest::Options o = c.options;
        o.loading = kLoading;
        // done checks from inside that the caller has already heard exactly one outcome, which
        // shows it runs last.
        o.done = [&] {
            // After the caller has heard it.
            EXPECT_EQ(heardCount(), 1);
            ++done;
        };
        post(m_screen, options(o));
        ASSERT_TRUE(waitHeard());
        settle();
        EXPECT_EQ(alertMessages(), c.alert.isEmpty() ? QStringList() : QStringList{c.alert});
        // Counts in Outcome order, so heard[int(c.outcome)] picks the expected kind; for example,
        // Failure picks failures.
        const int heard[] = {int(m_heard.answers.size()), int(m_heard.refusals.size()), int(m_heard.failures.size())};
        EXPECT_EQ(heard[int(c.outcome)], 1);
        EXPECT_EQ(heardCount(), 1);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(loadingOn(m_screen), nullptr);
        dismissAlerts();
    }

    // Status 3 with the screen's own repeat: done once the re-login is under way.
    backend().clearScripts();
    // Status 3 in a raw JSON body still starts the re-login.
    backend().on(kPath, StubReply::json({{QStringLiteral("status"), 3}}));
    backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok-new"))).after(200));
    int done = 0;
    // With again and done both set, done runs as the re-login starts, and again runs after the
    // re-login finishes.
    post(m_screen, options({.again = [this] { ++m_heard.agains; }, .rawAnswer = true, .done = [&] { ++done; }}));
    ASSERT_TRUE(backend().waitForRequestsTo(kLoginPath, 1));
    // While the 200 ms login reply is pending, done has run once and again not yet.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(m_heard.agains, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_heard.agains == 1; }, 5000));
    // done did not run a second time after the repeat.
    EXPECT_EQ(done, 1);
}

} // namespace
