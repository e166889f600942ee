/*
 * Checks the screen that shows the service agreement or the privacy policy, and the about page.
 * Each test pushes a screen without animation onto a plain root and advances simulated time so the
 * layout settles. It then reads the title from the custom navigation bar, the text and geometry of
 * the content label, and the scroll offset after wheeling to the end. The about page is grabbed as
 * an image before and after its button is pressed, and the two images are compared.
 */
#include "support/UiTestCase.h"

#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "Social/AboutUsMainView.h"
#include "Social/AboutUsViewController.h"
#include "Social/PrivacyProtocolViewController.h"
#include "platform/DeviceScreen.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/ViewTags.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>

#include <optional>

namespace {
namespace service_texts_test {

QString titleOf(ViewController* screen)
{
    auto* bar = screen->findChild<MyCustomNavBar*>();
    // Returns an empty string when the screen has no custom navigation bar or the bar has no title
    // label.
    return bar && bar->getTitleLabel() ? bar->getTitleLabel()->text() : QString();
}

// Wheels down until the view stops moving.
void scrollToTheEnd(ScrollView* view)
{
    // Starting at (-1,-1) makes the first pass run unless the offset is already that point. Each
    // pass wheels 1200 units downward, and the loop ends on the first event that leaves the offset
    // unchanged.
    QPoint before(-1, -1);
    while (view->contentOffset() != before) {
        before = view->contentOffset();
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -1200), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &event);
    }
}

} // namespace service_texts_test
} // namespace

using namespace service_texts_test;

class ServiceTexts : public UiTestCase {
protected:
    // Pushed as the registration screens push it; no type when unset.
    PrivacyProtocolViewController* open(std::optional<int> type)
    {
        // The root is shown only once, so later calls push onto the same stack.
        if (!navigation())
            showRoot(new ViewController);
        auto* screen = new PrivacyProtocolViewController;
        // When no type is given, setPrivacyType is never called and the screen's own default
        // decides.
        if (type)
            screen->setPrivacyType(*type);
        navigation()->pushViewController(screen, false);
        advance(600);
        return screen;
    }
};

TEST_F(ServiceTexts, theTypeChoosesTitleAndTextAndAnUnsetOneIsThePolicy)
{
    struct Case {
        std::optional<int> type;
        const char* title;
        bool agreement;
    };
    // Types 1 and 7 give the agreement; type 0 and an unset type give the policy.
    const Case cases[] = {{1, "服务协议", true}, {0, "隐私政策", false}, {std::nullopt, "隐私政策", false}, {7, "服务协议", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        PrivacyProtocolViewController* screen = open(c.type);
        EXPECT_EQ(titleOf(screen), QString::fromUtf8(c.title));
        EXPECT_EQ(screen->contentLabel()->text(), c.agreement ? PrivacyProtocolViewController::serviceAgreementText()
                                                              : PrivacyProtocolViewController::privacyPolicyText());
        // A right swipe goes back.
        swipeRight(screen);
        advance(600);
        EXPECT_EQ(navigation()->viewControllers().size(), 1);
    }
}

TEST_F(ServiceTexts, theTextsAreWholeAndFilledFromTheBuildSettings)
{
    const QString agreement = PrivacyProtocolViewController::serviceAgreementText();
    const QString policy = PrivacyProtocolViewController::privacyPolicyText();
    ASSERT_FALSE(agreement.isEmpty());
    ASSERT_FALSE(policy.isEmpty());
    EXPECT_TRUE(policy.startsWith(QLatin1Char('\n')));
    EXPECT_TRUE(policy.endsWith(QLatin1Char('\n')));
    EXPECT_TRUE(agreement.endsWith(QLatin1Char('\n')));
    // Matches a leftover @NAME@ placeholder made of capitals and underscores, which the build
    // settings should have filled.
    const QRegularExpression unfilled(QStringLiteral("@[A-Z_]+@"));
    EXPECT_FALSE(agreement.contains(unfilled));
    EXPECT_FALSE(policy.contains(unfilled));
    // The agreement's ten sections in their order; the policy's heading and
    // its four kinds of forbidden content.
    qsizetype at = 0;
    for (const char* heading : {"一 总则", "二 使用规则", "三 注册信息及隐私保护", "四 协议双方权利和义务", "五 禁止发布的内容和信息",
                                "六 知识产权的保护", "七 服务变更、中断或终止", "八 免责声明", "九 违约责任", "十 法律适用与争议解决"}) {
        const qsizetype found = agreement.indexOf(QString::fromUtf8(heading), at);
        // indexOf from at returns either -1 or a position of at least at, so found > at − 1 means
        // the heading was found. With at = 0, a missing heading gives -1 and fails the check.
        EXPECT_GT(found, at - 1) << heading;
        // max keeps at from dropping to -1 after a miss, so later headings are still searched from
        // the last heading that was found.
        at = std::max(at, found);
    }
    EXPECT_TRUE(agreement.contains(QStringLiteral("《隐私政策》")));
    EXPECT_TRUE(policy.contains(QStringLiteral("法律声明")));
    for (const char* item : {"1）", "2）", "3）", "4）"})
        EXPECT_TRUE(policy.contains(QString::fromUtf8(item))) << item;
    // Indented lines, blank-only lines between the parts.
    EXPECT_TRUE(agreement.startsWith(QString(8, QLatin1Char(' '))));
    EXPECT_TRUE(agreement.contains(QStringLiteral("\n        \n")));
}

TEST_F(ServiceTexts, eachTextFitsItsLabelAndItsLastLineCanBeScrolledTo)
{
    const int width = DeviceScreen::width();
    for (int type : {0, 1}) {
        SCOPED_TRACE(type);
        PrivacyProtocolViewController* screen = open(type);
        QLabel* label = screen->contentLabel();
        auto* scroll = child<ScrollView>(screen, QStringLiteral("contentScrollView"));
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(label->geometry().topLeft(), QPoint(5, 10));
        EXPECT_EQ(label->width(), width - 10);
        // The whole text's height, nothing taken off: the last lines show.
        EXPECT_GE(label->height(), PrivacyProtocolViewController::textHeight(label->text(), width - 10));
        // 10 points above the label, its y of 10, and 10 below it, so the content height is the
        // label height + 20.
        EXPECT_EQ(scroll->contentSize().height(), label->height() + 20);
        saveScreenshot(QStringLiteral("service_text_%1_top").arg(type));
        scrollToTheEnd(scroll);
        // At the end, the view's bottom edge meets the end of the content: label top 10 plus its
        // height, plus the 10-point margin. bottom() + 1 converts Qt's inclusive bottom into the
        // edge.
        EXPECT_EQ(scroll->contentOffset().y() + scroll->height(), label->geometry().bottom() + 1 + 10);
        saveScreenshot(QStringLiteral("service_text_%1_end").arg(type));
        // The screen is popped so the next type's screen is pushed onto the root alone.
        navigation()->popViewControllerAnimated(false);
    }
}

TEST_F(ServiceTexts, theAboutPageShowsTheVersionAndItsButtonDoesNothing)
{
    showRoot(new ViewController);
    auto* screen = new AboutUsViewController;
    navigation()->pushViewController(screen, false);
    advance(600);
    EXPECT_EQ(titleOf(screen), QStringLiteral("关于我们"));
    EXPECT_EQ(child<QLabel>(screen, QStringLiteral("vertionLabel"))->text(), QStringLiteral("iPhone 2.0 版本"));
    EXPECT_NE(ViewTags::viewWithTag(screen->getMainView(), AboutUsMainView::kContentTag), nullptr);
    saveScreenshot(QStringLiteral("about"));
    // The window is grabbed before the taps, so any visible change caused by the button fails the
    // pixel comparison at the end.
    const QImage before = window()->grab().toImage();
    auto* button = child<QPushButton>(screen, QStringLiteral("newVersionBtn"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("检查新版本"));
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(button, Qt::LeftButton);
    advance(1000);
    EXPECT_EQ(window()->grab().toImage(), before);
    EXPECT_EQ(navigation()->topViewController(), screen);
    swipeRight(screen);
    advance(600);
    EXPECT_EQ(navigation()->viewControllers().size(), 1);
}
