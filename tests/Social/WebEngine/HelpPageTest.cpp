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
#include "platform/ViewTags.h"
#include "platform/WebView.h"

#include <QImage>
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
