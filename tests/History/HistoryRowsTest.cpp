/*
 * Checks the rows of the history lists against served records: what each measurement and girth row
 * shows, where the 生理期 badge lands on screen in edit mode, and what a tap on a row's values does.
 * Each test serves JSON arrays on the body and girth paths, opens the list, and waits for its
 * rows. It then reads the cells' labels and geometry, the pixels of the grabbed window, or the
 * record screens and requests that taps produce. Edit mode is entered by one toggleEditMode call;
 * after it, taps tick rows in the list's selection array instead of opening records.
 */
#include "HistoryFixture.h"

// What a row shows of its record, on Monday 7 March 2016 at 10:00.
TEST_F(HistoryList, aMeasurementRowShowsItsTimeWeekdayValuesAndBadge)
{
    // Builds a record from the given values plus id 1 and the creation text; every case shares id
    // 1, and a field left out stays absent, so the row has to fall back on its own default text.
    auto row = [](const QString& created, const QJsonObject& values) {
        QJsonObject record = values;
        record.insert(QStringLiteral("id"), 1);
        record.insert(QStringLiteral("created"), created);
        return record;
    };
    // One case per served row, in order. Worked values: 58.26 shows 58.3kg, the string "45.05"
    // shows 45.0kg, 1523.6 shows 1524kcal/d while 1450.5 shows 1450kcal/d, and a missing value
    // shows 0.0 or 0. Only ismenstruation 1 shows the badge; "0", 2, null and absent do not.
    const struct {
        QJsonObject record;
        // date is 今天 for today and the weekday otherwise; time is HH:mm alone for today and MM.dd
        // HH:mm otherwise. The Z-suffixed 14:22 shows as 14:22, with no zone shift.
        const char* date;
        const char* time;
        // dateNew is yyyy-MM-dd HH:mm, 16 characters, then the weekday; unreadable text is cut to
        // its first 16 characters, so "yesterday at noon, roughly" shows as "yesterday at noo".
        const char* dateNew;
        const char* weight;
        const char* fatRate;
        const char* muscle;
        const char* basal;
        bool badge;
    } cases[] = {
        {row(QStringLiteral("2016-03-05T14:22:10.123Z"),
             {{QStringLiteral("weight"), 58.26}, {QStringLiteral("bodyfatrate"), 22.4},
              {QStringLiteral("musclemass"), QStringLiteral("45.05")}, {QStringLiteral("basalmetabolicrate"), 1523.6},
              {QStringLiteral("ismenstruation"), 1}}),
         "周六", "03.05 14:22", "2016-03-05 14:22 周六", "58.3kg", "22.4%", "45.0kg", "1524kcal/d", true},
        {row(QStringLiteral("2016-03-07T09:05:00"), {{QStringLiteral("ismenstruation"), QStringLiteral("0")},
                                                    {QStringLiteral("basalmetabolicrate"), 1450.5}}),
         "今天", "09:05", "2016-03-07 09:05 周一", "0.0kg", "0.0%", "0.0kg", "1450kcal/d", false},
        {row(QStringLiteral("2016-03-06T00:05:00"), {{QStringLiteral("weight"), 62.35}, {QStringLiteral("ismenstruation"), 2}}),
         "周日", "03.06 00:05", "2016-03-06 00:05 周日", "62.3kg", "0.0%", "0.0kg", "0kcal/d", false},
        // Last Monday: only the weekday, the date goes with the time.
        {row(QStringLiteral("2016-02-29T18:40:00"), {{QStringLiteral("ismenstruation"), QJsonValue::Null}}),
         "周一", "02.29 18:40", "2016-02-29 18:40 周一", "0.0kg", "0.0%", "0.0kg", "0kcal/d", false},
        // Unreadable: no day or time, the text as it came, never a crash.
        {row(QStringLiteral("yesterday at noon, roughly"), {}), "", "", "yesterday at noo", "0.0kg", "0.0%", "0.0kg",
         "0kcal/d", false},
    };
    QJsonArray rows;
    for (const auto& c : cases)
        rows.append(c.record);
    serve(bodyPath(), rows);
    serve(girthPath(), girths(0));
    open();
    ASSERT_TRUE(waitForRows(bodyList(), int(rows.size())));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const auto& c = cases[i];
        // The full date text differs between cases, so it labels which row a failure came from.
        SCOPED_TRACE(c.dateNew);
        // The cast gives null if the body list built a cell of another class, and the next
        // assertion stops the case there.
        auto* cell = qobject_cast<UserWeightHistoryCellNew*>(cellAt(bodyList(), i));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->dateLabel->text(), QString::fromUtf8(c.date));
        EXPECT_EQ(cell->timeLabel->text(), QString::fromUtf8(c.time));
        EXPECT_EQ(cell->dateLabelNew->text(), QString::fromUtf8(c.dateNew));
        // The New labels hold markup (the unit is a styled span, checked below), so they are
        // compared through plain(); the older weightLabel is compared as raw text and must show
        // the same weight.
        EXPECT_EQ(plain(cell->weightLabelNew), QString::fromUtf8(c.weight));
        EXPECT_EQ(cell->weightLabel->text(), QString::fromUtf8(c.weight));
        EXPECT_EQ(plain(cell->bodyFatRateLabelNew), QString::fromUtf8(c.fatRate));
        EXPECT_EQ(plain(cell->muscleLabelNew), QString::fromUtf8(c.muscle));
        EXPECT_EQ(plain(cell->basicInOutLabelNew), QString::fromUtf8(c.basal));
        EXPECT_EQ(cell->physiologicalPeriodLabel->isVisible(), c.badge);
        // The captions are fixed, whatever the record holds.
        EXPECT_EQ(cell->secondLableType->text(), QStringLiteral("体重"));
        EXPECT_EQ(cell->thirdLableType->text(), QStringLiteral("体脂率"));
        // Every row in section 0 is 80 high, whatever its data.
        EXPECT_EQ(bodyList()->tableView()->rectForRowAtIndexPath({0, i}).height(), 80);
    }
    // The unit at 12 points beside the number at 15.
    auto* first = qobject_cast<UserWeightHistoryCellNew*>(cellAt(bodyList(), 0));
    EXPECT_TRUE(first->weightLabelNew->text().contains(QStringLiteral("font-size:12px\">kg<")));
    EXPECT_EQ(child<QLabel>(first->physiologicalPeriodLabel, QStringLiteral("physiologicalPeriodText"))->text(),
              QStringLiteral("生理期"));
    // A radius of 7 is half the badge's 14-point height, which the next test measures, so its ends
    // are fully rounded.
    EXPECT_EQ(ViewStyle::cornerRadius(first->physiologicalPeriodLabel), 7);
    saveScreenshot(QStringLiteral("history_rows"));
}

// Edit mode slides the rows right to make room for the ticks: the 生理期
// badge keeps to what stays on screen, whole, as the window shows it.
TEST_F(HistoryList, theBadgeStaysWholeOnScreenWhenEditModeSlidesTheRows)
{
    // A single record with ismenstruation 1, so its row shows the badge.
    QJsonObject record = measurement(101);
    record.insert(QStringLiteral("ismenstruation"), 1);
    serve(bodyPath(), QJsonArray{record});
    serve(girthPath(), girths(0));
    open();
    ASSERT_TRUE(waitForRows(bodyList(), 1));
    // The same checks run twice: first as the list opens, then after one toggle into edit mode,
    // which only the second pass makes.
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "editing" : "browsing");
        if (editing)
            toggleEditMode();
        ASSERT_EQ(bodyList()->isEdite(), editing);
        auto* cell = qobject_cast<UserWeightHistoryCellNew*>(cellAt(bodyList(), 0));
        ASSERT_NE(cell, nullptr);
        // The grab holds only what the window draws, so a part slid past its right edge is missing
        // from the picture.
        const QImage picture = window()->grab().toImage();
        // Device pixels per window point. For example, a 640-pixel grab of a 320-point window
        // gives 2, and window points are multiplied by it to sample the picture.
        const qreal scale = picture.width() / qreal(window()->width());
        // The row's rectangle in window coordinates bounds the scan vertically.
        const QRect row(cell->mapTo(window(), QPoint()), cell->size());
        QRect badge;
        // The scan runs across the whole window width, not just the cell's, so a badge pushed
        // partly off screen reads narrower than 50.
        for (int y = row.top(); y <= row.bottom(); ++y) {
            for (int x = 0; x < window()->width(); ++x) {
                const QColor seen = picture.pixelColor(QPoint(x, y) * scale);
                // A pixel joins the badge when its summed channel distance from the three given
                // channel values is under 12. Uniting onto a null QRect, the first hit sets the
                // rectangle and each later hit grows it.
                if (std::abs(seen.red() - 0xff) + std::abs(seen.green() - 0x85) + std::abs(seen.blue() - 0xa8) < 12)
                    badge |= QRect(x, y, 1, 1);
            }
        }
        // right() is the last column, so in a 320-wide window a right() of 304 gives 320 − 1 − 304
        // = 15.
        EXPECT_NEAR(badge.width(), 50, 1);
        EXPECT_NEAR(badge.height(), 14, 1);
        EXPECT_NEAR(window()->width() - 1 - badge.right(), 15, 1);
    }
    saveScreenshot(QStringLiteral("history_rows_editing_badge"));
}

// Girth rows: chest and waist under fixed captions, a load-more row at index 10, and that cell
// showing a record again after the next page arrives.
TEST_F(HistoryList, aGirthRowShowsChestAndWaistOrNoDataAndGetsItsCaptionsBackAfterTheLoadMoreRow)
{
    // Worked values: 14.25 shows 14.2cm, the string "88.46" shows 88.5cm, and 90 shows 90.0cm. A
    // waist of 0, 0.04 or null and an undefined chest show 无数据, while 0.05 shows 0.1cm.
    const struct {
        QJsonValue bust;
        QJsonValue waist;
        const char* bustText;
        const char* waistText;
    } cases[] = {
        {14.25, 0, "14.2cm", "无数据"},
        {QJsonValue::Undefined, 0.04, "无数据", "无数据"},
        {QStringLiteral("88.46"), QJsonValue::Null, "88.5cm", "无数据"},
        {90, 0.05, "90.0cm", "0.1cm"},
    };
    QJsonArray rows;
    for (int i = 0; i < int(std::size(cases)); ++i)
        rows.append(girth(501 + i, cases[i].bust, cases[i].waist));
    // Pads to 12 records with girth()'s defaults. The list first shows 10 of them with a load-more
    // row at index 10, and the tap brings in the other two.
    for (int i = int(rows.size()); i < 12; ++i)
        rows.append(girth(501 + i));
    // The body list is served empty.
    serve(bodyPath(), measurements(0));
    serve(girthPath(), rows);
    open(QStringLiteral("1024"), true, 1);
    ASSERT_TRUE(waitForRows(girthList(), 10));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        UserWeightHistoryCell* cell = cellAt(girthList(), i);
        EXPECT_EQ(cell->weightLabel->text(), QString::fromUtf8(cases[i].bustText));
        EXPECT_EQ(cell->bodyFatRateLabel->text(), QString::fromUtf8(cases[i].waistText));
        EXPECT_EQ(cell->secondLableType->text(), QStringLiteral("胸围"));
        EXPECT_EQ(cell->thirdLableType->text(), QStringLiteral("腰围"));
        // Every case uses girth()'s default time, so every row reads 周二 03.01 20:10.
        EXPECT_EQ(cell->dateLabel->text(), QStringLiteral("周二"));
        EXPECT_EQ(cell->timeLabel->text(), QStringLiteral("03.01 20:10"));
        QWidget* line = ViewTags::viewWithTag(cell, UserWeightHistoryCell::kSeparatorTag);
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible());
        // The separator sits at y 64 and is 305 wide from x 15, ending at 15 + 305 = 320.
        EXPECT_EQ(line->geometry(), QRect(15, 64, 305, 1));
    }
    // The load-more row shows nothing else; once the last page is in, the
    // cell that served it shows a record again.
    UserWeightHistoryCell* more = cellAt(girthList(), 10);
    EXPECT_TRUE(more->secondLableType->text().isEmpty());
    EXPECT_FALSE(ViewTags::viewWithTag(more, UserWeightHistoryCell::kSeparatorTag)->isVisible());
    // Tapping the load-more row fetches the rest; the wait then needs all 12 rows.
    tapRow(girthList(), 10);
    ASSERT_TRUE(waitForRows(girthList(), 12));
    UserWeightHistoryCell* reused = cellAt(girthList(), 10);
    EXPECT_EQ(ViewTags::viewWithTag(reused, UserWeightHistoryCell::kLoadMoreLabelTag), nullptr);
    EXPECT_EQ(reused->secondLableType->text(), QStringLiteral("胸围"));
    // Row 10 now shows the eleventh record, girth(511), with 90.5cm.
    EXPECT_EQ(reused->weightLabel->text(), QStringLiteral("90.5cm"));
    EXPECT_TRUE(ViewTags::viewWithTag(reused, UserWeightHistoryCell::kSeparatorTag)->isVisible());
}

// A row's values are styled labels that take no press themselves: a tap on
// any of them is the row's, as a tap on its date is.
TEST_F(HistoryList, aTapOnAnyValueOfARowOpensItsRecordAndInEditModeTicksIt)
{
    // Four measurements, ids 101 to 104 as the request check below shows. The record path answers
    // each request with the measurement for the id it asks for.
    serve(bodyPath(), measurements(4));
    serve(girthPath(), girths(0));
    backend().on(recordPath(), [](const RecordedRequest& request) {
        return StubReply::envelope(0, measurement(request.queryValue(QStringLiteral("id")).toInt()));
    });
    open();
    ASSERT_TRUE(waitForRows(bodyList(), 4));
    // Looks the cell up afresh on every call and returns its four value labels, or an empty list
    // if the cell is not a UserWeightHistoryCellNew; the size assertion turns that case into a
    // failure.
    const auto values = [this](int row) {
        auto* cell = qobject_cast<UserWeightHistoryCellNew*>(cellAt(bodyList(), row));
        return cell ? QList<QLabel*>{cell->weightLabelNew, cell->bodyFatRateLabelNew, cell->muscleLabelNew,
                                     cell->basicInOutLabelNew}
                    : QList<QLabel*>{};
    };

    // The first value of the first row, the second of the second, ...
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        ASSERT_EQ(values(row).size(), 4);
        // Taps label number row of row number row, so across the loop each of the four labels is
        // tried once.
        tapThroughWindow(values(row)[row]);
        // Waits for one more record screen, then checks that it got this row's id.
        ASSERT_TRUE(waitFor([this, row] { return m_records->made.size() == row + 1; }));
        EXPECT_EQ(m_records->made.last().testModel.user_testid(), QString::number(101 + row));
        // Popping without animation puts the list back on screen before the next tap.
        navigation()->popViewControllerAnimated(false);
    }
    QStringList asked;
    for (const RecordedRequest& request : backend().requestsTo(recordPath()))
        asked.append(request.queryValue(QStringLiteral("id")));
    // One record request per tap, in tap order.
    EXPECT_EQ(asked, (QStringList{"101", "102", "103", "104"}));

    // In edit mode the same taps tick the rows and open nothing; the edit
    // bar's 全选 keeps its own tap.
    toggleEditMode();
    // Taps the opposite diagonal, label 3 − row, so edit mode also tries every label.
    for (int row = 0; row < 4; ++row)
        tapThroughWindow(values(row)[3 - row]);
    EXPECT_EQ(bodyList()->getSelectedArr(), (QStringList{"1", "1", "1", "1"}));
    // A second tap on row 2 unticks it, and with one row unticked the 全选 image is not highlighted.
    tapThroughWindow(values(2)[0]);
    EXPECT_EQ(bodyList()->getSelectedArr(), (QStringList{"1", "1", "0", "1"}));
    EXPECT_FALSE(selectAllImage()->isHighlighted());
    // 全选 ticks all four rows again and lights its image.
    tapThroughWindow(child<QLabel>(editBar(), QStringLiteral("selectAllLabel")));
    EXPECT_EQ(bodyList()->getSelectedArr(), (QStringList{"1", "1", "1", "1"}));
    EXPECT_TRUE(selectAllImage()->isHighlighted());
    // Edit mode made no record screen and no request: both counts stay at the four from browsing.
    EXPECT_EQ(m_records->made.size(), 4);
    EXPECT_EQ(backend().countTo(recordPath()), 4);
}
