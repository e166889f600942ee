// The share-and-print sheet: its layout, what a tap tells the delegate, and
// how it closes.
#include "support/UiTestCase.h"

#include "PublicClasses/Screens/ShareFlow.h"
#include "Social/PrintAndShareMainView.h"
#include "platform/DeviceScreen.h"
#include "platform/ViewController.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QPushButton>
#include <QTest>

namespace {

// Records each operation; optionally lacks one.
class SheetListener : public QObject, public PrintAndShareMainViewDelegate {
public:
    // Print adds two entries, its name and then "!" if a sender was passed or an empty string if
    // not, so "!" appears in heard only when some sender arrived.
    void printBtnClicked(QObject* sender) override { heard << QStringLiteral("print") << (sender ? "!" : ""); }
    void sinaShareBtnClicked(QObject*) override { heard << QStringLiteral("sina"); }
    void weixinShareBtnClicked(QObject*) override { heard << QStringLiteral("weixin"); }
    void friendShareBtnClicked(QObject*) override { heard << QStringLiteral("friend"); }
    // Every operation is answered except the one stored in lacking; with lacking unset, all four
    // are.
    bool respondsTo(Operation operation) const override { return !lacking || operation != *lacking; }

    QStringList heard;
    std::optional<Operation> lacking;
};

} // namespace

class ShareSheet : public UiTestCase {
protected:
    // Shows a fresh root and keeps it in m_root for sheetIsOpen. EXPECT_NE is used rather than
    // ASSERT_NE because gtest's fatal assertions compile only in functions returning void, so a
    // failed cast still hands null back to the test.
    PrintAndShareMainView* open(SheetListener* listener)
    {
        auto* root = new ViewController;
        showRoot(root);
        m_root = root;
        auto* sheet = qobject_cast<PrintAndShareMainView*>(ShareFlow::openTheSheet(root, listener));
        EXPECT_NE(sheet, nullptr);
        return sheet;
    }
    // Items are looked up by object name, shareItem0 to shareItem3.
    void tapItem(PrintAndShareMainView* sheet, int index)
    {
        QTest::mouseClick(child<QPushButton>(sheet, QStringLiteral("shareItem%1").arg(index)), Qt::LeftButton);
    }
    // This turns false as soon as ShareFlow stops finding the sheet, which the close test shows
    // happens before the sheet widget is deleted.
    bool sheetIsOpen() const { return ShareFlow::sheetIn(m_root) != nullptr; }

    QPointer<ViewController> m_root;
};

// Four 54-point items share the width with five equal gaps, the outer two included: at 320, (320 −
// 4×54) / 5 = 20.8; at 375, (375 − 216) / 5 = 31.8. Each item's top is the height minus 153, so
// 415 for a height of 568.
TEST_F(ShareSheet, theFourItemsAreEquallySpacedOnEachScreenWidth)
{
    for (const auto& [width, gap] : {std::pair{320.0, 20.8}, {375.0, 31.8}}) {
        // Starting at zero makes the first gap the one from the left edge; the check after the
        // loop measures the last gap to the right edge.
        qreal right = 0;
        for (int i = 0; i < 4; ++i) {
            const QRectF frame = PrintAndShareMainView::itemFrame(i, width, 568);
            EXPECT_NEAR(frame.left() - right, gap, 1e-9) << width << i;
            EXPECT_EQ(frame.top(), 568 - 153);
            EXPECT_EQ(frame.size(), QSizeF(54, 54));
            right = frame.right();
        }
        EXPECT_NEAR(width - right, gap, 1e-9) << width;
    }
}

// Also checks the sheet's view tag, that it fills the screen, that no channel is set before a tap,
// and the four titles in item order.
TEST_F(ShareSheet, eachItemSetsItsChannelAndTellsItsOperation)
{
    SheetListener listener;
    PrintAndShareMainView* sheet = open(&listener);
    EXPECT_EQ(ViewTags::tag(sheet), PrintAndShareSheet::kViewTag);
    EXPECT_EQ(sheet->geometry(), QRect(QPoint(0, 0), DeviceScreen::size()));
    EXPECT_EQ(sheet->shareChannel(), 0);
    EXPECT_EQ(sheet->titleArr, (QStringList{QStringLiteral("朋友圈"), QStringLiteral("微信好友"), QStringLiteral("微博"),
                                            QStringLiteral("打印")}));
    saveScreenshot(QStringLiteral("share_sheet"));

    const struct {
        int item;
        int channel;
        const char* operation;
    } cases[] = {{0, 1, "friend"}, {1, 2, "weixin"}, {2, 3, "sina"}, {3, 3, "print"}};
    for (const auto& c : cases) {
        // Cleared on each pass so first() is this tap's operation.
        listener.heard.clear();
        tapItem(sheet, c.item);
        ASSERT_FALSE(listener.heard.isEmpty()) << c.item;
        EXPECT_EQ(listener.heard.first(), QString::fromLatin1(c.operation));
        // Printing keeps the channel of the share tapped before; the sender is always empty.
        EXPECT_EQ(sheet->shareChannel(), c.channel) << c.item;
        EXPECT_FALSE(listener.heard.contains(QStringLiteral("!")));
    }
    // The sheet does not close itself on an item.
    EXPECT_TRUE(sheetIsOpen());
}

// With Weibo withheld, item 1 reports weixin and sets channel 2, and item 2 then neither reports
// nor moves the channel to 3.
TEST_F(ShareSheet, anItemWhoseOperationTheDelegateLacksDoesNothing)
{
    SheetListener listener;
    listener.lacking = PrintAndShareMainViewDelegate::SinaShare;
    PrintAndShareMainView* sheet = open(&listener);
    tapItem(sheet, 1);
    tapItem(sheet, 2);
    EXPECT_EQ(listener.heard, QStringList{QStringLiteral("weixin")});
    EXPECT_EQ(sheet->shareChannel(), 2);
}

TEST_F(ShareSheet, aTapOnThePanelOrCancelClosesItAfterItsFade)
{
    // Each place gets its own listener and sheet, since the last one was destroyed. The sheet
    // leaves ShareFlow's lookup at once, but the widget lives until kCloseMs passes and its posted
    // deferred delete is delivered; only then does the QPointer turn null.
    for (const char* where : {"panelView", "cancelBtn"}) {
        SheetListener listener;
        QPointer<PrintAndShareMainView> sheet = open(&listener);
        QWidget* target = child<QWidget>(sheet, QString::fromLatin1(where));
        ASSERT_NE(target, nullptr) << where;
        // Between the first two items, on the white panel.
        if (auto* button = qobject_cast<QPushButton*>(target))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            tap(target, QPoint(80, 20));
        EXPECT_FALSE(sheetIsOpen()) << where;
        advance(PrintAndShareMainView::kCloseMs);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(sheet.isNull()) << where;
        EXPECT_TRUE(listener.heard.isEmpty());
    }
}

TEST_F(ShareSheet, itSlidesInFromBelowAndFadesInOverTheScreen)
{
    // With real animations, item 0 starts more than 100 pixels below its resting top, taken from
    // itemFrame at the screen's size, and the sheet is almost transparent. After 350 ms both have
    // reached their end values.
    setAnimationsInstant(false);
    SheetListener listener;
    PrintAndShareMainView* sheet = open(&listener);
    QPushButton* first = child<QPushButton>(sheet, QStringLiteral("shareItem0"));
    const int place = PrintAndShareMainView::itemFrame(0, DeviceScreen::width(), DeviceScreen::height()).toRect().top();
    EXPECT_GT(first->y(), place + 100);
    EXPECT_LT(ViewStyle::alpha(sheet), 0.1);
    advance(350);
    EXPECT_EQ(first->y(), place);
    EXPECT_DOUBLE_EQ(ViewStyle::alpha(sheet), 1.0);
}
