/*
 * Checks the helpers on Unity and its helper classes: hex colours, rounding and padding of
 * numbers, dates parsed in a zone with clock changes, machine names and head-picture thumbnails,
 * JSON text, substring tests and text metrics. The plain TEST cases need no window. The UnityUi
 * cases use UiTestCase's window for the dimming view, the screenshot and the picker panel, whose
 * wheels and buttons report to the Wheels stub.
 */
#include "PublicClasses/State/Session.h"
#include "support/ScopedTimeZone.h"
#include "PublicClasses/Widgets/Categories.h"
#include "PublicClasses/Widgets/ShowSelectPickerView.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/ImageView.h"
#include "platform/PickerView.h"
#include "platform/ViewTags.h"
#include "support/UiTestCase.h"

#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <ctime>

// Both parsers accept a # or 0X prefix, surrounding whitespace and lower case. On bad input
// ColorHelper returns a colour with alpha 0, while Unity returns red.
TEST(UnityHelpers, hexColoursParseWithBothFallbacks)
{
    struct Case {
        const char* text;
        bool isColour;
    };
    // Exactly six hex digits are needed: five or seven fail, and so does an empty string.
    const Case cases[] = {
        {"#75B826", true}, {"0X75B826", true}, {"  75b826 \n", true}, {"75B826", true},
        {"0x#75B826", true}, {"75B82", false},  {"#75B8261", false},   {"", false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const QColor helper = ColorHelper::colorWithHexString(text);
        const QColor unity = Unity::colorWithHexString(text);
        if (c.isColour) {
            EXPECT_EQ(helper, QColor(117, 184, 38)) << c.text;
            EXPECT_EQ(unity, QColor(117, 184, 38)) << c.text;
        } else {
            EXPECT_EQ(helper.alpha(), 0) << c.text;
            EXPECT_EQ(unity, QColor(Qt::red)) << c.text;
        }
    }
    // A second argument sets the alpha: 0.5 gives alphaF within 0.01 of 0.5.
    EXPECT_NEAR(ColorHelper::colorWithHexString(QStringLiteral("3d3d3d"), 0.5).alphaF(), 0.5, 0.01);
}

TEST(UnityHelpers, numbersAndPaddingRoundHalfToEven)
{
    struct Case {
        const char* format;
        float value;
        const char* expected;
    };
    const Case cases[] = {
        // Halves that a float holds exactly go to the even neighbour; others
        // round by the float's true value (2.35f is a little below 2.35).
        {"0.0", 2.25f, "2.2"},  {"0.0", 2.75f, "2.8"},  {"0.0", 2.35f, "2.3"},  {"0.0", 0.15f, "0.2"},
        {"0", 0.5f, "0"},       {"0", 1.5f, "2"},       {"0", 2.5f, "2"},       {"0.0", 65.0f, "65.0"},
        {"0.0", -1.25f, "-1.2"}, {"0.0", 9.96f, "10.0"}, {"0", -0.4f, "0"},
    };
    // Rounding goes half to even, so with format "0" both 1.5 and 2.5 give 2. A negative value
    // that rounds to zero, -0.4, prints as 0 with no minus sign.
    for (const Case& c : cases)
        EXPECT_EQ(Unity::decimalwithFormat(QString::fromLatin1(c.format), c.value), QString::fromLatin1(c.expected))
            << c.format << " " << c.value;

    // Pads to two digits: 9 gives 09 and 0 gives 00, while 10 stays as it is.
    EXPECT_EQ(Unity::getStringFromIntAccordingIsBigTen(9), QStringLiteral("09"));
    EXPECT_EQ(Unity::getStringFromIntAccordingIsBigTen(10), QStringLiteral("10"));
    EXPECT_EQ(Unity::getStringFromIntAccordingIsBigTen(0), QStringLiteral("00"));
}

TEST(UnityHelpers, datesAreTwoOClockLocalAlsoOnAClockChange)
{
    // The dates below include this zone's spring and autumn clock changes.
    const ScopedTimeZone berlin("Europe/Berlin");
    // 2026-03-29: clocks go from 02:00 to 03:00 in Berlin at 01:00 UTC.
    for (const char* day : {"2026-03-29", "2026-10-25", "2026-12-14"}) {
        const QDateTime date = Unity::getDateFromString(QString::fromLatin1(day));
        ASSERT_TRUE(date.isValid()) << day;
        EXPECT_EQ(date.date().toString(Qt::ISODate), QString::fromLatin1(day));
        // On the spring day 02:00 does not exist locally, so only an hour of at least 2 is
        // required.
        EXPECT_GE(date.time().hour(), 2) << day;
    }
    // On an ordinary day the time is exactly 02:00.
    EXPECT_EQ(Unity::getDateFromString(QStringLiteral("2026-12-14")).time(), QTime(2, 0));
    EXPECT_FALSE(Unity::getDateFromString(QStringLiteral("14.12.2026")).isValid());
    // Month and day without their leading zeros, as the birthday sheet writes them.
    EXPECT_EQ(Unity::getDateFromString(QStringLiteral("1990-1-5")).date(), QDate(1990, 1, 5));
    // Month 13 gives an invalid date rather than rolling over.
    EXPECT_FALSE(Unity::getDateFromString(QStringLiteral("1990-13-5")).isValid());

    // Printed in GMT, the day reads that day at 00:00.
    const QDateTime gmtDay = Unity::stringDateToDate(QStringLiteral("2026-07-01")).toUTC();
    EXPECT_EQ(gmtDay, QDateTime(QDate(2026, 7, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(Unity::getDateFormatterShort().stringFromDate(QDateTime(QDate(2026, 1, 2), QTime(10, 0))),
              QStringLiteral("2026-01-02"));
}

TEST(UnityHelpers, deviceNamesAndHeadImageThumbnails)
{
    // Known machine identifiers map to display names, and an unknown identifier comes back
    // unchanged.
    EXPECT_EQ(Unity::deviceNameForMachine(QStringLiteral("iPad4,2")), QStringLiteral("iPad Air"));
    EXPECT_EQ(Unity::deviceNameForMachine(QStringLiteral("iPad3,1")), QStringLiteral("iPad 3(WiFi)"));
    EXPECT_EQ(Unity::deviceNameForMachine(QStringLiteral("x86_64")), QStringLiteral("Simulator"));
    EXPECT_EQ(Unity::deviceNameForMachine(QStringLiteral("iPhone9,9")), QStringLiteral("iPhone9,9"));
    EXPECT_FALSE(Unity::deviceVersion().isEmpty());

    // A trailing .png becomes _x1.jpg. Any other ending, or a null string, gives a null string.
    EXPECT_EQ(Unity::headImageThumbnailURL(QStringLiteral("http://h/a/head.png")), QStringLiteral("http://h/a/head_x1.jpg"));
    EXPECT_EQ(Unity::headImageThumbnailURL(QStringLiteral("a.png")), QStringLiteral("a_x1.jpg"));
    EXPECT_TRUE(Unity::headImageThumbnailURL(QStringLiteral("b.pn")).isNull());
    EXPECT_TRUE(Unity::headImageThumbnailURL(QString()).isNull());
}

TEST(UnityHelpers, jsonTextsContainsAndTextMetrics)
{
    const QJsonValue judgement = DictionaryHelper::dictionaryWithJsonString(QStringLiteral(R"({"caption":"偏高","color":"#f97b56"})"));
    EXPECT_EQ(judgement.toObject().value(QStringLiteral("caption")).toString(), QStringLiteral("偏高"));
    // The text (null) and an empty string both give an undefined value rather than an error.
    EXPECT_TRUE(DictionaryHelper::dictionaryWithJsonString(QStringLiteral("(null)")).isUndefined());
    EXPECT_TRUE(DictionaryHelper::dictionaryWithJsonString(QString()).isUndefined());

    EXPECT_TRUE(StringHelper::myContainsString(QStringLiteral("张小明"), QStringLiteral("小")));
    // Matching is case-sensitive, and an empty needle counts as not contained.
    EXPECT_FALSE(StringHelper::myContainsString(QStringLiteral("Abc"), QStringLiteral("a")));
    EXPECT_FALSE(StringHelper::myContainsString(QStringLiteral("Abc"), QString()));

    // With empty text, the given height of 21 comes back unchanged.
    EXPECT_EQ(Unity::getLabelHeightWithWidth(100, 21, 14, QString()), 21);
    const qreal oneLine = Unity::getLabelHeightWithWidth(1000, 0, 14, QStringLiteral("短"));
    // The narrow width forces wrapping, so the long text needs more height than one line.
    EXPECT_GT(Unity::getLabelHeightWithWidth(60, 0, 14, QStringLiteral("这是一段需要换行显示的很长很长的文字")), oneLine);
    EXPECT_GT(Unity::getLabelSingleLineWidth(QStringLiteral("体重"), 14), 0);
}

using UnityUi = UiTestCase;

TEST_F(UnityUi, coachFlagHeadImageAndDimming)
{
    // Setting the flag through Unity writes it to the Session.
    Unity::setIsHaveAdminister(true);
    EXPECT_TRUE(Session::instance()->isHaveAdminister());
    EXPECT_FALSE(Unity::getIsNeedFamilyMember());

    ImageView head;
    // Even for the text abcd, the view ends up with an image.
    Unity::setHeaderImageURL(QStringLiteral("abcd"), &head);
    EXPECT_FALSE(head.image().isNull()); // the default head picture

    QWidget panelHost(window());
    panelHost.resize(320, 568);
    auto* panel = new QWidget(&panelHost);
    // The dim view is tagged 102 and fills the host; in child order it comes just before the
    // panel, so it sits beneath it.
    QWidget* dim = Unity::addBlackBgView(&panelHost, panel);
    EXPECT_EQ(ViewTags::viewWithTag(&panelHost, 102), dim);
    EXPECT_EQ(dim->geometry(), panelHost.rect());
    // Directly below the panel.
    const QObjectList order = panelHost.children();
    EXPECT_EQ(order.indexOf(dim) + 1, order.indexOf(panel));

    const QImage shot = Unity::captureScreenShot(&panelHost);
    // The capture has the host's 320 by 568 size.
    EXPECT_EQ(shot.height(), 568);
    EXPECT_EQ(shot.width(), 320);
}

namespace {
// Serves two wheels of 200 and 10 rows, titled by their row numbers. It records each reported
// selection as component/row and counts the panel's confirm and cancel presses.
class Wheels : public QObject, public PickerViewDataSource, public PickerViewDelegate, public ShowSelectPickerViewDelegate {
public:
    int numberOfComponents(PickerView*) override { return 2; }
    int numberOfRows(PickerView*, int component) override { return component == 0 ? 200 : 10; }
    QString titleForRow(PickerView*, int row, int) override { return QString::number(row); }
    void didSelectRow(PickerView*, int row, int component) override { picked << QStringLiteral("%1/%2").arg(component).arg(row); }
    void confirmBtnClicked(QObject*) override { ++confirms; }
    void cancleBtnClicked(QObject*) override { ++cancels; }
    QStringList picked;
    int confirms = 0;
    int cancels = 0;
};
} // namespace

TEST_F(UnityUi, pickerPanelReportsItsButtonsAndTheWheelsTheirRows)
{
    Wheels wheels;
    // The panel is parented to the window, which frees it.
    auto* panel = new ShowSelectPickerView(window());
    panel->setGeometry(0, 365, 320, 203);
    panel->setTitleLable(QStringLiteral("目标体重"));
    panel->setDelegate(&wheels);
    // The inner picker is found by object name and given the stub as both data source and
    // delegate.
    auto* picker = child<PickerView>(panel, QStringLiteral("myPickerView"));
    picker->setDataSource(&wheels);
    picker->setDelegate(&wheels);
    picker->reloadAllComponents();
    panel->show();

    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    // selectRow moves the wheel without telling the delegate, whereas pickRow does tell it, as
    // 1/5.
    picker->selectRow(65, 0, true);
    EXPECT_EQ(picker->selectedRowInComponent(0), 65);
    EXPECT_TRUE(wheels.picked.isEmpty()); // turning by code tells nobody
    picker->pickRow(5, 1);
    EXPECT_EQ(wheels.picked, QStringList{QStringLiteral("1/5")});

    QTest::mouseClick(child(panel, QStringLiteral("confirmBtn")), Qt::LeftButton);
    QTest::mouseClick(child(panel, QStringLiteral("cancleBtn")), Qt::LeftButton);
    // Each button press reaches the panel's delegate exactly once.
    EXPECT_EQ(wheels.confirms, 1);
    EXPECT_EQ(wheels.cancels, 1);
}
