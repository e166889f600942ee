/*
 * Checks ActionSheet button order and indexes, presentation, and the delegate calls; the fixture
 * itself is the delegate and records what it is told. willPresentActionSheet logs the tag and
 * whether the sheet was already visible. actionSheet logs each tag and index, and whether the
 * sheet was still among the visible sheets at that moment.
 */
#include "platform/ActionSheet.h"
#include "support/UiTestCase.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class ActionSheetTest : public UiTestCase, public ActionSheetDelegate {
protected:
    void willPresentActionSheet(ActionSheet* sheet) override
    {
        presented.append(sheet->tag());
        // A delegate restyles a button before the sheet shows.
        if (QPushButton* button = sheet->buttonAtIndex(1))
            button->setStyleSheet(QStringLiteral("color: #f97b56;"));
        // Read inside the will-present call; the test expects false, so the delegate runs before
        // the sheet is shown.
        visibleWhilePresenting = sheet->isVisible();
    }
    void actionSheet(ActionSheet* sheet, int index) override
    {
        clicks.append({sheet->tag(), index});
        // Read during the click callback; the test expects false, so a sheet leaves the visible
        // list before its delegate hears of the click.
        stillListed = ActionSheet::visibleSheets().contains(sheet);
    }

    QList<qint64> presented;
    bool visibleWhilePresenting = true;
    QList<std::pair<qint64, int>> clicks;
    bool stillListed = true;
};

} // namespace

TEST_F(ActionSheetTest, destructiveFirstCancelLastAndATapTellsTheDelegateOnce)
{
    auto* sheet = new ActionSheet(QStringLiteral("请问你要选择哪个号码？"), this, QStringLiteral("取消"),
                                  QStringLiteral("13800000001"), {QStringLiteral("13900000002"), QStringLiteral("13700000003")});
    sheet->setTag(7);
    // The destructive title comes first, then the other titles in order, then cancel, which gives
    // indexes 0 and 3.
    EXPECT_EQ(sheet->buttonTitles(),
              (QStringList{QStringLiteral("13800000001"), QStringLiteral("13900000002"), QStringLiteral("13700000003"), QStringLiteral("取消")}));
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    sheet->showInView(window());
    EXPECT_EQ(presented, QList<qint64>{7});
    EXPECT_FALSE(visibleWhilePresenting);
    EXPECT_EQ(ActionSheet::lastSheet(), sheet);
    EXPECT_EQ(child<QLabel>(window(), QStringLiteral("actionSheetTitle"))->text(), QStringLiteral("请问你要选择哪个号码？"));
    // The panel sits at the window's bottom.
    QWidget* panel = child(sheet, QStringLiteral("actionSheetPanel"));
    EXPECT_EQ(panel->geometry().bottom(), window()->height() - 9);
    saveScreenshot(QStringLiteral("action-sheet"));

    tap(child<QPushButton>(window(), QStringLiteral("actionSheetButton2")));
    EXPECT_EQ(clicks, (QList<std::pair<qint64, int>>{{7, 2}}));
    EXPECT_FALSE(stillListed);
    EXPECT_TRUE(ActionSheet::visibleSheets().isEmpty());
    // A second click on a closed sheet reaches no delegate, so the count stays at one.
    sheet->clickButtonAtIndex(3);
    EXPECT_EQ(clicks.size(), 1);
}

TEST_F(ActionSheetTest, withoutTitleOrDestructiveTheCancelIndexIsStillLast)
{
    auto* plain = new ActionSheet(QString(), this, QStringLiteral("取消"), QString(),
                                  {QStringLiteral("修改备注"), QStringLiteral("移动分组"), QStringLiteral("删除客户")});
    plain->setActionSheetStyle(ActionSheet::Style::BlackTranslucent);
    // Without a destructive title its index is -1, the three other titles take 0 to 2, and cancel
    // is left at 3.
    EXPECT_EQ(plain->destructiveButtonIndex(), -1);
    EXPECT_EQ(plain->cancelButtonIndex(), 3);
    // A null parent view still shows the sheet; with an empty title no title label is made.
    plain->showInView(nullptr);
    EXPECT_EQ(child<QLabel>(plain, QStringLiteral("actionSheetTitle")), nullptr);
    ASSERT_NE(plain->buttonAtIndex(3), nullptr);
    EXPECT_EQ(plain->buttonAtIndex(3)->text(), QStringLiteral("取消"));
    // Two sheets can be open; the click goes to the one asked.
    auto* second = new ActionSheet(QStringLiteral("t"), this, QStringLiteral("取消"), QStringLiteral("删除"));
    second->setTag(2);
    second->showInView(window());
    // Open sheets are listed in the order they were shown.
    EXPECT_EQ(ActionSheet::visibleSheets(), (QList<ActionSheet*>{plain, second}));
    plain->clickButtonAtIndex(3);
    // plain never got a tag, so its click reports tag 0.
    EXPECT_EQ(clicks, (QList<std::pair<qint64, int>>{{0, 3}}));
    // Index 9 is past second's two buttons; the sheet stays listed.
    second->clickButtonAtIndex(9);
    EXPECT_EQ(ActionSheet::visibleSheets(), QList<ActionSheet*>{second});
    // Index 1 is second's cancel button, after the destructive one, and closes it.
    second->clickButtonAtIndex(1);
}
