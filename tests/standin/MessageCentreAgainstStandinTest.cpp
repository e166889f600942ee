#include "AppStandinFixture.h"

#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/SetingMainView.h"
#include "PublicClasses/Widgets/MyCustomTabBar.h"
#include "Social/NotificationCellModel.h"
#include "Social/NotificationCenterCell.h"
#include "Social/NotificationCenterMainView.h"
#include "Social/NotificationCenterViewController.h"
#include "platform/ImageView.h"
#include "platform/TableView.h"
#include "platform/TruncatingLabel.h"
#include "support/AtScreenHeight.h"
#include "support/PictureChecks.h"

#include <QLabel>
#include <QPushButton>
#include <QTextLayout>

namespace {

// How many lines a wrapping label of this width sets the text in.
qsizetype linesOf(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    qsizetype count = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++count)
        line.setLineWidth(width);
    layout.endLayout();
    return count;
}

// One character on its own, its closing punctuation aside.
bool lone(QString line)
{
    while (!line.isEmpty() && (line.back().isSpace() || line.back().isPunct()))
        line.chop(1);
    return line.size() <= 1;
}

// The demo account's message centre as the stand-in fills it with
// `--demo`: family invitations to accept, its coach's request, notices.
class MessageCentreAgainstStandin : public AtScreenHeight<AppStandinFixture> {
protected:
    void seed() override
    {
        ASSERT_TRUE(m_standin->seedCoachDemo(demoCoach(m_demoId)));
        ASSERT_TRUE(m_standin->seedDemoMessages(m_demoId, 0));
    }
};

} // namespace

// A request says what accepting it allows: its whole text is laid out inside
// its 70-point row, on as many lines as the row holds, nothing cut or ending
// in "…" and no character alone on its last line, before anyone presses 同意.
TEST_P(MessageCentreAgainstStandin, aRequestsWholeTextIsLaidOutInsideItsRow)
{
    logInAs(QString::fromLatin1(kDemoPhone));
    tapThroughWindow(mainScreen()->getTabBar()->itemButton(3));
    tapThroughWindow(mainScreen()->getSetingMainView()->notificationBtn);
    advance(1000);
    auto* centre = qobject_cast<NotificationCenterViewController*>(top());
    ASSERT_NE(centre, nullptr);
    NotificationCenterMainView* list = centre->mainView();
    ASSERT_TRUE(waitFor([&] {
        advance(100);
        return !list->dataArr().isEmpty();
    }));
    advance(1000);
    TableView* table = list->myTableView();

    QStringList requests;
    for (int row = 0; row < 5; ++row) {
        auto* cell = qobject_cast<NotificationCenterCell*>(table->cellForRowAtIndexPath({0, row}));
        ASSERT_NE(cell, nullptr) << row;
        const QString title = cell->titleLabel->text();
        // The requests still open or accepted (a closed one is dimmed away).
        const QString status = list->dataArr().at(row)->confirmstatus();
        if ((title != QStringLiteral("教练邀请") && title != QStringLiteral("家庭邀请")) || status == QStringLiteral("2"))
            continue;
        const QString text = list->dataArr().at(row)->content();
        SCOPED_TRACE(text.toStdString());
        requests.append(title);
        auto* description = qobject_cast<TruncatingLabel*>(cell->descriptionLabel);
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->text(), text);
        // Drawn whole: no line left out, none ending in "…"; on as many lines
        // as a plain wrap takes, no character alone on the last.
        const QStringList drawn = description->shownText().split(QLatin1Char('\n'));
        EXPECT_EQ(drawn.join(QString()), text);
        EXPECT_FALSE(description->shownText().contains(QChar(0x2026)));
        EXPECT_EQ(drawn.size(), linesOf(text, description->font(), description->contentsRect().width()));
        EXPECT_FALSE(lone(drawn.last())) << drawn.last().toStdString();
        // On several lines, inside the row, above its separator and clear of
        // the head image and the button's column.
        EXPECT_EQ(cell->height(), NotificationCenterCell::kHeight);
        const QRect area = description->geometry();
        EXPECT_GE(area.top(), cell->titleLabel->geometry().bottom());
        EXPECT_LT(area.bottom(), NotificationCenterCell::kHeight - 1);
        EXPECT_GT(area.left(), cell->headerImageV->geometry().right());
        EXPECT_LT(area.right(), qMin(cell->agreeBtn->geometry().left(), cell->rightLabel->geometry().left()));

        // The window shows its lines, all of them inside the row.
        const QImage picture = window()->grab().toImage();
        const QRect inWindow = PictureChecks::inWindow(description, window());
        const QRect row = PictureChecks::inWindow(cell, window());
        const QList<QRect> lines = PictureChecks::inkBands(picture, window(), inWindow.adjusted(0, 0, 0, 8),
                                                           [](const QColor& seen) { return seen.lightness() < 210; });
        EXPECT_GE(lines.size(), 2);
        for (const QRect& line : lines)
            EXPECT_TRUE(row.adjusted(0, 0, 0, -2).contains(line)) << line.top() << ".." << line.bottom();
        EXPECT_EQ(lines.size(), linesOf(text, description->font(), description->contentsRect().width()));
        // The last line drawn is wider than one character and its stop.
        const int em = QFontMetrics(description->font()).horizontalAdvance(QChar(0x6570));
        EXPECT_GE(lines.last().width(), em * 3 / 2) << "a character alone on the last line";
    }
    EXPECT_TRUE(requests.contains(QStringLiteral("教练邀请")));
    EXPECT_TRUE(requests.contains(QStringLiteral("家庭邀请")));
    saveScreenshot(QStringLiteral("message_centre_requests_standin_%1").arg(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Heights, MessageCentreAgainstStandin,
                         ::testing::Values(int(DeviceScreen::kShortHeight), int(DeviceScreen::kTallHeight)));
