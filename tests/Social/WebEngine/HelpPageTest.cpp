// The help page in the real web view (Chromium in helper processes): each
// load takes about a second, so waits follow the page's signals, never
// fixed sleeps, and the tests are few.
#include "support/BackendTestCase.h"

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
    ASSERT_TRUE(QTest::qWaitFor([&] { return !overlaid(); }, kLoadWaitMs));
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
