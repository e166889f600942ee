/*
 * Loads the UserAccountManageCell layout into the test window and fills its labels and images. It
 * then checks the button found by the cell's check-button tag: it must be the cell's own
 * checkButton(), enclose the check-box image, emit one clicked signal when that image is tapped,
 * and stay clear of the name label.
 */
#include "PublicClasses/Widgets/UserAccountManageCell.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewTags.h"
#include "support/UiTestCase.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

using UserAccountManageCellTest = UiTestCase;

TEST_F(UserAccountManageCellTest, theLayoutMakesTheRowWithItsCheckButtonFoundByTagOverTheCheckBox)
{
    // qobject_cast gives null when the layout's root is not a UserAccountManageCell, and the
    // assertion below stops the test there.
    auto* cell = qobject_cast<UserAccountManageCell*>(LayoutLoader::load(QStringLiteral("UserAccountManageCell"), window()));
    ASSERT_NE(cell, nullptr);
    cell->setGeometry(0, 100, window()->width(), UserAccountManageCell::kRowHeight);
    cell->show();
    cell->nameLabel->setText(QStringLiteral("家人演示"));
    cell->phoneLabel->setText(QStringLiteral("13800000001"));
    cell->userHeadImageV->setImage(ImageResources::named(QStringLiteral("pic_info_head_defualt")));
    cell->isSelectedImageV->setImage(ImageResources::named(QStringLiteral("btn_list_checkbox_press")));
    EXPECT_FALSE(cell->isSelectedImageV->image().isNull());
    // Both the pressed and the normal check-box images must resolve to non-null images.
    EXPECT_FALSE(ImageResources::named(QStringLiteral("btn_list_checkbox_normal")).isNull());

    auto* button = qobject_cast<QPushButton*>(ViewTags::viewWithTag(cell, UserAccountManageCell::kCheckButtonTag));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button, cell->checkButton());
    // A tap on the check box lands on the button, whose taps the list handles.
    EXPECT_TRUE(button->geometry().contains(cell->isSelectedImageV->geometry()));
    QSignalSpy taps(button, &QPushButton::clicked);
    // The tap is sent to the window at the image's centre in window coordinates, so it reaches
    // whichever widget lies on top at that point.
    tapWindowAt(cell->isSelectedImageV->mapTo(window(), cell->isSelectedImageV->rect().center()));
    EXPECT_EQ(taps.count(), 1);
    EXPECT_FALSE(button->geometry().intersects(cell->nameLabel->geometry()));
    saveScreenshot(QStringLiteral("user_account_manage_cell"));
}
