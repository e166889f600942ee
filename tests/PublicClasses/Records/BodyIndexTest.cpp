#include "PublicClasses/Records/BodyIndex.h"

#include <QList>

#include <gtest/gtest.h>

#include <algorithm>

// The three countings of the body indices meet in the catalogue: positions
// from 0, the chart screen's numbers from 1, and the backend's numbers,
// which swap 骨量 and 基础代谢.
TEST(BodyIndex, numbersAPositionForTheChartScreenAndTheBackend)
{
    const struct {
        BodyIndex::Id id;
        const char* key;
        const char* title;
        int backendNumber;
    } cases[] = {
        {BodyIndex::Weight, "weight", "体重", 1},
        {BodyIndex::VisceralFatIndex, "visceralfatindex", "内脏脂肪指数", 6},
        {BodyIndex::MuscleMass, "musclemass", "肌肉量", 9},
        {BodyIndex::BoneMass, "bonemass", "骨量", 11},
        {BodyIndex::BasalMetabolicRate, "basalmetabolicrate", "基础代谢", 10},
        {BodyIndex::PhysicalAge, "physicalage", "身体年龄", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const int number = BodyIndex::numberOf(c.id);
        EXPECT_EQ(number, int(c.id) + 1);
        EXPECT_EQ(BodyIndex::positionOf(number), c.id);
        EXPECT_EQ(BodyIndex::at(c.id).id, c.id);
        EXPECT_EQ(BodyIndex::keyAt(c.id), QLatin1String(c.key));
        EXPECT_EQ(BodyIndex::titles().value(c.id), QString::fromUtf8(c.title));
        EXPECT_EQ(BodyIndex::backendNumber(number), c.backendNumber);
    }
    // Every number goes to one backend number of its own.
    QList<int> backend;
    for (int number = 1; number <= BodyIndex::kCount; ++number)
        backend << BodyIndex::backendNumber(number);
    std::sort(backend.begin(), backend.end());
    for (int i = 0; i < BodyIndex::kCount; ++i)
        EXPECT_EQ(backend[i], i + 1);
}

TEST(BodyIndex, aPositionOrNumberOutsideTheListIsKeptInBounds)
{
    EXPECT_EQ(BodyIndex::at(-1).id, BodyIndex::Weight);
    EXPECT_EQ(BodyIndex::keyAt(BodyIndex::kCount), QStringLiteral("physicalage"));
    // A number the list does not know goes to the backend as it is.
    for (int number : {0, 13, -4})
        EXPECT_EQ(BodyIndex::backendNumber(number), number);
}
