// The help page in the real web view (Chromium in helper processes): each
// load takes about a second, so waits follow the page's signals, never
// fixed sleeps, and the tests are few.
#include "support/BackendTestCase.h"
#include "support/LogCapture.h"

#include "PublicClasses/Widgets/LoadingView.h"
#include "Social/HelpMainView.h"
#include "Social/HelpViewController.h"
#include "platform/AlertView.h"
#include "platform/NavigationController.h"
#include "platform/PlatformModule.h"
#include "platform/ViewTags.h"
#include "platform/WebView.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace {
namespace help_page_test {

const QString kPath = QStringLiteral("/html/help.html");
constexpr int kLoadWaitMs = 60000;

QStringList alerts()
{
    QStringList messages;
    for (AlertView* alert : AlertView::visibleAlerts())
        messages.append(alert->message());
    return messages;
}

// Something other than the white background has been painted.
bool showsAPage(QWidget* view)
{
    const QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) {
            if (shot.pixel(x, y) != qRgb(255, 255, 255))
                return true;
        }
    }
    return false;
}

// A row of the picture that is black from edge to edge: what the window
// showed while the engine started.
bool hasABlackRow(QWidget* window)
{
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shot.height(); ++y) {
        bool black = true;
        for (int x = 0; x < shot.width() && black; ++x)
            black = qGray(shot.pixel(x, y)) < 16;
        if (black)
            return true;
    }
    return false;
}

const QString kRefused = QStringLiteral("not following a link away from the page's site");

} // namespace help_page_test
} // namespace

using namespace help_page_test;

class HelpPage : public UiBackendTestCase {
protected:
    void TearDown() override
    {
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->clickButtonAtIndex(0);
        PlatformModule::setMissingForTests(QString::fromLatin1(PlatformModule::kWebPage), false);
        UiBackendTestCase::TearDown();
    }
    void open()
    {
        ASSERT_TRUE(WebView::isEngineAllowed());
        showRoot(new ViewController);
        screen = new HelpViewController;
        navigation()->pushViewController(screen, false);
        advance(600);
    }
    bool overlaid() const { return ViewTags::viewWithTag(screen, LoadingView::kTag) != nullptr; }

    HelpViewController* screen = nullptr;
};

TEST_F(HelpPage, theBackendsPageLoadsUnderTheOverlayFromItsExactAddress)
{
    backend().on(kPath, StubReply::raw(200, "text/html; charset=utf-8",
                                       QStringLiteral("<html><body style=\"font-size:20px\"><h1>使用帮助</h1>"
                                                      "<p>赤脚站上秤面，保持静止。</p></body></html>")
                                           .toUtf8()));
    open();
    EXPECT_TRUE(overlaid());
    ASSERT_TRUE(backend().waitForRequestsTo(kPath, 1, kLoadWaitMs));
    const RecordedRequest sent = backend().requestsTo(kPath).first();
    EXPECT_EQ(sent.method, QStringLiteral("GET"));
    EXPECT_TRUE(sent.rawQuery.isEmpty());
    EXPECT_FALSE(sent.hasHeader("ut"));
    EXPECT_FALSE(sent.hasHeader("userid"));
    // While the engine starts and the page loads, the window shows the
    // overlay over white, never a black screen.
    bool wentBlack = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            wentBlack = wentBlack || hasABlackRow(window());
            return !overlaid();
        },
        kLoadWaitMs));
    EXPECT_FALSE(wentBlack);
    EXPECT_TRUE(alerts().isEmpty());
    WebView* web = screen->getMainView()->contentWebView;
    EXPECT_EQ(web->url(), QUrl(backend().baseURL() + kPath));
    EXPECT_EQ(web->backgroundColor(), QColor(Qt::white));
    // The page is painted a moment after its load ends.
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsAPage(web); }, kLoadWaitMs));
    saveScreenshot(QStringLiteral("help"));
}

// A page whose load never ends keeps no one on the help page: a minute
// without progress (a server that takes the request and never answers), or a
// web engine that does not load, ends the load failed: the overlay goes, one
// network alert shows, and a right swipe leaves. What the stopped page
// reports afterwards brings no second alert.
TEST_F(HelpPage, aLoadThatNeverEndsIsEndedWithOneNetworkAlertAndTheSwipeLeaves)
{
    struct Case {
        const char* name;
        bool engineMissing;
    };
    const Case cases[] = {
        {"a server that never answers", false},
        {"no web engine", true},
    };
    backend().on(kPath, StubReply::neverAnswer());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformModule::setMissingForTests(QString::fromLatin1(PlatformModule::kWebPage), c.engineMissing);
        const int asked = backend().countTo(kPath);
        open();
        EXPECT_TRUE(overlaid());
        QWidget* engine = nullptr;
        std::unique_ptr<QSignalSpy> engineReports;
        if (c.engineMissing) {
            ASSERT_TRUE(QTest::qWaitFor([] { return !alerts().isEmpty(); }, kLoadWaitMs));
            EXPECT_EQ(backend().countTo(kPath), asked);
        } else {
            ASSERT_TRUE(backend().waitForRequestsTo(kPath, asked + 1, kLoadWaitMs));
            engine = screen->findChild<QWidget*>(QStringLiteral("webEngineView"));
            ASSERT_NE(engine, nullptr);
            engineReports = std::make_unique<QSignalSpy>(engine, SIGNAL(loadFinished(bool)));
            advance(WebView::kNoProgressMs - 1000);
            EXPECT_TRUE(overlaid());
            EXPECT_TRUE(alerts().isEmpty());
            advance(1000);
        }
        EXPECT_FALSE(overlaid());
        EXPECT_EQ(alerts(), QStringList{QStringLiteral("网络请求失败，请检查您的网络设置！")});
        if (engineReports) {
            // The engine tells of the load it was made to stop.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !engineReports->isEmpty(); }, kLoadWaitMs));
            advance(WebView::kDeadlineMs);
            EXPECT_EQ(alerts().size(), 1);
        }
        saveScreenshot(QStringLiteral("help_load_ended_") + QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')));
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->clickButtonAtIndex(0);
        QWidget* web = screen->getMainView()->contentWebView;
        dragThroughWindow(web, QPoint(150, 5), QPoint(20, web->height() / 2));
        advance(600);
        EXPECT_NE(navigation()->topViewController(), screen);
        EXPECT_TRUE(alerts().isEmpty());
    }
}

// A page taller than the screen moves under a drag, as under a finger:
// whether the drag begins on text or on a link, the page scrolls, nothing is
// selected and no link is followed. A tap on the link still follows it.
TEST_F(HelpPage, aDragScrollsThePageAndSelectsNothing)
{
    QString lines;
    for (int i = 1; i <= 80; ++i)
        lines += QStringLiteral("<p>第%1行：赤脚站上秤面，保持静止，等待读数稳定。</p>").arg(i);
    // The page tells where it is scrolled to in its title.
    const QString page = QStringLiteral(
        "<html><body style=\"font-size:18px\"><script>"
        "addEventListener('scroll', () => { document.title = 'y' + Math.round(scrollY); });</script>"
        "%1<a id=\"next\" href=\"/html/next.html\" style=\"position:fixed;left:0;right:0;top:40%;"
        "height:80px;background:#eef\">下一页</a>%1</body></html>").arg(lines);
    backend().on(kPath, StubReply::raw(200, "text/html; charset=utf-8", page.toUtf8()));
    backend().fallback(QStringLiteral("/html/next.html"),
                       StubReply::raw(200, "text/html", QByteArrayLiteral("<html><body>next</body></html>")));
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !overlaid(); }, kLoadWaitMs));
    WebView* web = screen->getMainView()->contentWebView;
    ASSERT_TRUE(QTest::qWaitFor([&] { return showsAPage(web); }, kLoadWaitMs));
    QWidget* engine = screen->findChild<QWidget*>(QStringLiteral("webEngineView"));
    ASSERT_NE(engine, nullptr);
    const auto scrolledTo = [&] {
        const QString title = engine->property("title").toString();
        return title.startsWith(QLatin1Char('y')) ? title.mid(1).toInt() : 0;
    };
    struct Case {
        const char* name;
        QPoint from;
    };
    const Case cases[] = {
        {"on the link", QPoint(web->width() / 2, web->height() * 4 / 10 + 40)},
        {"on text", QPoint(web->width() / 2, web->height() - 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = scrolledTo();
        dragThroughWindow(web, QPoint(0, -150), c.from);
        ASSERT_TRUE(QTest::qWaitFor([&] { return scrolledTo() >= before + 100; }, kLoadWaitMs))
            << "scrolled to " << scrolledTo() << " from " << before;
        EXPECT_FALSE(engine->property("hasSelection").toBool());
        EXPECT_TRUE(engine->property("selectedText").toString().isEmpty());
        EXPECT_EQ(web->url(), QUrl(backend().baseURL() + kPath));
    }
    saveScreenshot(QStringLiteral("help_dragged"));
    tapWindowAt(web->mapTo(window(), QPoint(web->width() / 2, web->height() * 4 / 10 + 40)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return web->url().path() == QStringLiteral("/html/next.html"); },
                                kLoadWaitMs));
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(HelpPage, aDroppedConnectionEndsTheOverlayWithTheNetworkAlert)
{
    backend().on(kPath, StubReply::dropConnection());
    open();
    EXPECT_TRUE(overlaid());
    ASSERT_TRUE(QTest::qWaitFor([] { return !alerts().isEmpty(); }, kLoadWaitMs));
    EXPECT_EQ(alerts(), QStringList{QStringLiteral("网络请求失败，请检查您的网络设置！")});
    EXPECT_FALSE(overlaid());
    EXPECT_EQ(navigation()->topViewController(), screen);
}

// Only the backend's own pages open in the app: a way to another site (here
// the same server under another name, so a request would show) is refused
// without the network alert, and the page stays; the site's own link at the
// bottom is followed.
TEST_F(HelpPage, onlyTheBackendsOwnPagesOpen)
{
    struct Case {
        const char* name;
        const char* body; // %1: the other site's page
        bool tapped;      // the way out is a link across the top half
    };
    const Case cases[] = {
        {"a link", "<a href=\"%1\" style=\"display:block;height:240px\">去别处</a>", true},
        {"a link to a new window", "<a href=\"%1\" target=\"_blank\" style=\"display:block;height:240px\">新窗口</a>", true},
        {"a script", "<script>addEventListener(\"load\", () => { location.href = \"%1\"; });</script>", false},
        {"a frame", "<iframe src=\"%1\"></iframe>", false},
    };
    const QString elsewhere = QStringLiteral("http://localhost:%1/html/elsewhere.html").arg(backend().port());
    backend().fallback(QStringLiteral("/html/elsewhere.html"),
                 StubReply::raw(200, "text/html", QByteArrayLiteral("<html><body>elsewhere</body></html>")));
    backend().fallback(QStringLiteral("/html/next.html"),
                 StubReply::raw(200, "text/html", QByteArrayLiteral("<html><body>next</body></html>")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString body = QString::fromUtf8(c.body).arg(elsewhere)
            + QStringLiteral("<a href=\"/html/next.html\" style=\"position:fixed;left:0;right:0;bottom:0;"
                             "height:120px\">下一页</a>");
        backend().replace(kPath, StubReply::raw(200, "text/html; charset=utf-8",
                                                (QStringLiteral("<html><body style=\"margin:0\">") + body
                                            + QStringLiteral("</body></html>"))
                                               .toUtf8()));
        LogCapture logs;
        open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !overlaid(); }, kLoadWaitMs));
        WebView* web = screen->getMainView()->contentWebView;
        const QPoint topLeft = web->mapTo(window(), QPoint());
        ASSERT_TRUE(QTest::qWaitFor([&] { return showsAPage(web); }, kLoadWaitMs));
        if (c.tapped)
            tapWindowAt(topLeft + QPoint(web->width() / 2, 120));
        ASSERT_TRUE(QTest::qWaitFor([&] { return logs.contains(kRefused); }, kLoadWaitMs));
        EXPECT_TRUE(logs.contains(elsewhere));
        EXPECT_EQ(web->url(), QUrl(backend().baseURL() + kPath));

        tapWindowAt(topLeft + QPoint(web->width() / 2, web->height() - 60));
        ASSERT_TRUE(QTest::qWaitFor([&] { return web->url().path() == QStringLiteral("/html/next.html"); },
                                    kLoadWaitMs));
        EXPECT_TRUE(backend().requestsTo(QStringLiteral("/html/elsewhere.html")).isEmpty());
        EXPECT_TRUE(alerts().isEmpty());
        navigation()->popViewControllerAnimated(false);
        advance(600);
    }
}
