/*
 * Checks that a Switch has a fixed size, starts off, flips on taps and on setOn, emits toggled
 * with the new state each time, and ignores clicks once disabled.
 */
#include "platform/Switch.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(Switch, startsOffAndATapFlipsItAndSaysSo)
{
    Switch control;
    control.show();
    EXPECT_FALSE(control.isOn());
    EXPECT_EQ(control.size(), QSize(Switch::kWidth, Switch::kHeight));
    QSignalSpy toggled(&control, &Switch::toggled);

    QTest::mouseClick(&control, Qt::LeftButton);
    EXPECT_TRUE(control.isOn());
    QTest::mouseClick(&control, Qt::LeftButton);
    EXPECT_FALSE(control.isOn());
    control.setOn(true);
    EXPECT_TRUE(control.isOn());
    // Three emissions: both taps and the setOn call each report the state they set.
    ASSERT_EQ(toggled.size(), 3);
    EXPECT_EQ(toggled.at(0).at(0).toBool(), true);
    EXPECT_EQ(toggled.at(1).at(0).toBool(), false);
    EXPECT_EQ(toggled.at(2).at(0).toBool(), true);

    // Switched off, it takes no taps.
    control.setEnabled(false);
    // The click is ignored and the state stays on, as setOn left it.
    QTest::mouseClick(&control, Qt::LeftButton);
    EXPECT_TRUE(control.isOn());
}
