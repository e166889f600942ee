#include "platform/PickerView.h"

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A height sheet's wheels: 151 heights and the one unit row.
class HeightWheels : public PickerViewDataSource, public PickerViewDelegate {
public:
    int numberOfComponents(PickerView*) override { return 2; }
    int numberOfRows(PickerView*, int component) override { return component == 0 ? 151 : 1; }
    QString titleForRow(PickerView*, int row, int component) override
    {
        return component == 0 ? QString::number(50 + row) : QStringLiteral("cm");
    }
    int rowHeightForComponent(PickerView*, int) override { return 32; }
};

int selectedRowCentre(const PickerView& picker, int component)
{
    QListWidget* wheel = picker.wheel(component);
    return wheel->visualItemRect(wheel->currentItem()).center().y();
}

} // namespace

TEST(PickerView, theSelectedRowOfEveryWheelSitsInTheMiddleEvenAtTheEnds)
{
    HeightWheels rows;
    PickerView picker;
    picker.setDataSource(&rows);
    picker.setDelegate(&rows);
    picker.resize(320, 172);
    picker.reloadAllComponents();
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));

    for (const int row : {0, 115, 150}) {
        picker.selectRow(row, 0, false);
        picker.selectRow(0, 1, false);
        const int middle = picker.wheel(0)->viewport()->height() / 2;
        EXPECT_NEAR(selectedRowCentre(picker, 0), middle, 1) << row;
        EXPECT_NEAR(selectedRowCentre(picker, 1), middle, 1) << row;
        EXPECT_EQ(picker.wheel(0)->itemAt(picker.wheel(0)->viewport()->rect().center())->text(), QString::number(50 + row));
    }
    // Shown before its size was known, the picked row comes to the middle as it gets one.
    picker.resize(320, 203);
    QCoreApplication::processEvents();
    EXPECT_NEAR(selectedRowCentre(picker, 0), picker.wheel(0)->viewport()->height() / 2, 1);
    EXPECT_NEAR(selectedRowCentre(picker, 1), picker.wheel(1)->viewport()->height() / 2, 1);
}
