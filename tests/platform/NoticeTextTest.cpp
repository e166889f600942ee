#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/BalancedLabel.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageView.h"
#include "platform/PhoneStyle.h"
#include "platform/ProgressHud.h"
#include "support/AtScreenHeight.h"
#include "support/PictureChecks.h"
#include "support/UiTestCase.h"

#include <QLabel>
#include <QTextLayout>

namespace {

// The widths of the lines a label draws its text in.
QList<qreal> drawnLines(const QLabel* label)
{
    QTextLayout layout(label->text(), label->font());
    QTextOption option;
    option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    QList<qreal> widths;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        widths.append(line.naturalTextWidth());
    }
    layout.endLayout();
    return widths;
}

} // namespace

namespace {
namespace balanced_lines_test {

bool endsAPhrase(QChar c)
{
    return c.isSpace() || QStringView(u"，。！？、；：").contains(c);
}

bool isHan(QChar c)
{
    return c.script() == QChar::Script_Han;
}

// Where each line after the first starts in the text.
QList<int> breaksOf(const QStringList& lines)
{
    QList<int> breaks;
    int at = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        breaks.append(at += int(lines[i].size()));
    return breaks;
}

// The lines of a plain wrapping label as wide as this one.
QStringList plainLines(const QLabel* label)
{
    QTextLayout layout(label->text(), label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        lines.append(label->text().mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

// One character on its own, its closing punctuation aside.
bool lone(QString line)
{
    while (!line.isEmpty() && (line.back().isSpace() || line.back().isPunct()))
        line.chop(1);
    return line.size() <= 1;
}

} // namespace balanced_lines_test
} // namespace

using NoticeText = UiTestCase;

TEST_F(NoticeText, aShortNoticeStaysOnOneLineUnderItsSpinnerAndALongOneBreaksIntoLinesWithNoCharacterAlone)
{
    const struct {
        const char* text;
        bool oneLine;
    } cases[] = {
        {"首页展示用户已达上限！", true},
        {"默认分组不可删除！", true},
        {"正在加载，请稍候...", true},
        {"您已成为营养顾问账户，不再是其它营养顾问的客户，将从其它营养顾问的客户管理列表中移除。", false},
        {"网络请求失败，请检查您的网络设置！网络请求失败", false},
    };
    ProgressHud* hud = ProgressHud::shared();
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(text.toStdString());
        hud->showText(text, false);
        QCoreApplication::processEvents();
        auto* label = child<BalancedLabel>(hud, QStringLiteral("progressHudText"));
        ASSERT_NE(label, nullptr);
        const QList<qreal> lines = drawnLines(label);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.size() == 1, c.oneLine) << lines.size() << " lines";
        EXPECT_GE(label->height(), lines.size() * label->fontMetrics().lineSpacing());
        // No character alone on the last line (how the lines break is
        // BalancedLines' matter).
        const QStringList drawn = label->drawnLines();
        EXPECT_EQ(drawn.size(), lines.size());
        EXPECT_FALSE(balanced_lines_test::lone(drawn.last())) << drawn.last().toStdString();
        // Inside the box, with the spinner above it.
        QWidget* box = child(hud, QStringLiteral("progressHudBox"));
        EXPECT_TRUE(box->rect().contains(label->geometry()));
        const auto spinners = box->findChildren<ImageView*>();
        ASSERT_EQ(spinners.size(), 1);
        EXPECT_TRUE(spinners.first()->isVisible());
        EXPECT_LT(spinners.first()->geometry().bottom(), label->geometry().top());
    }
    saveScreenshot(QStringLiteral("notice_long_text"));
    hud->dismiss();
}

// The lines of an alert's message and of a sheet's title, as the window
// shows them: the text on as many lines as a plain label takes, and no
// character alone on the last line.
TEST_F(NoticeText, alertsAndSheetsLeaveNoCharacterAloneOnTheLastLine)
{
    const QString texts[] = {
        QStringLiteral("账户：13800000000 已经不是您的家庭成员！"),
        QStringLiteral("姓名格式错误，请输入中英文、数字或下划线！"),
        QStringLiteral("该分组下面已经有用户存在，删除该分组后用户将移动到默认分组"),
    };
    const auto expectNoCharacterAlone = [this](QWidget* widget) {
        auto* label = qobject_cast<BalancedLabel*>(widget);
        ASSERT_NE(label, nullptr);
        const QImage picture = window()->grab().toImage();
        // Inside its margins, clear of the rounded corners of what holds it.
        const QRect area = label->contentsRect().translated(label->mapTo(window(), QPoint()));
        const QList<QRect> lines = PictureChecks::inkBands(picture, window(), area,
                                                           [](const QColor& seen) { return seen.lightness() < 200; });
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.size(), drawnLines(label).size());
        // Two characters' ink at least (a closing mark's fills only the start of its place).
        EXPECT_GE(lines.last().width(), label->font().pixelSize() * 3 / 2) << "a character alone among " << lines.size();
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        auto* alert = new AlertView(QStringLiteral("提示"), text, nullptr, QStringLiteral("确认"));
        alert->show();
        QCoreApplication::processEvents();
        {
            SCOPED_TRACE("alert");
            expectNoCharacterAlone(child(alert, QStringLiteral("alertMessage")));
        }
        alert->clickButtonAtIndex(0);
        auto* sheet = new ActionSheet(text, nullptr, QStringLiteral("取消"), QStringLiteral("确定"));
        sheet->showInView(window());
        QCoreApplication::processEvents();
        {
            SCOPED_TRACE("sheet");
            expectNoCharacterAlone(child(sheet, QStringLiteral("actionSheetTitle")));
        }
        saveScreenshot(QStringLiteral("sheet_even_lines"));
        sheet->clickButtonAtIndex(0);
    }
}

// Balanced lines ---------------------------------------------------------------------


using BalancedLines = AtScreenHeight<UiTestCase>;

// Chinese words have no spaces around them, and the line rules allow a
// break between any two Han characters: evened-out lines break only after
// punctuation or at a space, else the text wraps as a plain label does; no
// character stays alone on the last line. Alerts and notices alike, as the
// window shows them.
TEST_P(BalancedLines, breakAfterPunctuationOrWhereAPlainLabelWrapsAndLeaveNoCharacterAlone)
{
    using namespace balanced_lines_test;
    const struct {
        const char* text;
        bool punctuated; // every break comes after punctuation
    } cases[] = {
        {"已向该用户发送过邀请，对方同意后即成为您的客户！", true},
        {"您当前选择的性别为男，注册后，资料中的性别将不能修改！", true},
        {"您已成为营养顾问账户，不再是其它营养顾问的客户，将从其它营养顾问的客户管理列表中移除。", false},
        {"您的测量数据已经保存到本机等网络恢复以后会自动上传到服务器", false},
    };
    int shot = 0;
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        for (const bool alert : {true, false}) {
            SCOPED_TRACE(text.toStdString() + (alert ? " (alert)" : " (notice)"));
            AlertView* shownAlert = nullptr;
            if (alert) {
                shownAlert = new AlertView(QStringLiteral("提示"), text, nullptr, QStringLiteral("确认"));
                shownAlert->show();
            } else {
                ProgressHud::shared()->showText(text, false);
            }
            QCoreApplication::processEvents();
            auto* label = alert ? child<BalancedLabel>(shownAlert, QStringLiteral("alertMessage"))
                                : child<BalancedLabel>(ProgressHud::shared(), QStringLiteral("progressHudText"));
            ASSERT_NE(label, nullptr);
            const QStringList lines = label->drawnLines();
            ASSERT_GT(lines.size(), 1);
            EXPECT_EQ(lines.join(QString()), text);
            const QStringList plain = plainLines(label);
            EXPECT_EQ(lines.size(), plain.size());
            const QList<int> plainBreaks = breaksOf(plain);
            for (const int at : breaksOf(lines)) {
                const bool afterPunctuation = endsAPhrase(text.at(at - 1));
                if (c.punctuated)
                    EXPECT_TRUE(afterPunctuation) << "a break before " << text.mid(at).toStdString();
                if (isHan(text.at(at - 1)) && isHan(text.at(at)))
                    EXPECT_TRUE(plainBreaks.contains(at)) << "a word split before " << text.mid(at).toStdString();
            }
            if (!c.punctuated && !lone(plain.last()))
                EXPECT_EQ(lines, plain);
            EXPECT_FALSE(lone(lines.last())) << lines.last().toStdString();

            // The window shows those lines, each as long as its text.
            const QImage picture = window()->grab().toImage();
            const QRect area = label->contentsRect().translated(label->mapTo(window(), QPoint()));
            const QList<QRect> bands = PictureChecks::inkBands(picture, window(), area, [alert](const QColor& seen) {
                return alert ? seen.lightness() < 200 : seen.lightness() > 150;
            });
            ASSERT_EQ(bands.size(), lines.size());
            // (A closing mark's ink fills only the start of its place.)
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const int advance = label->fontMetrics().horizontalAdvance(lines[i].trimmed());
                EXPECT_LE(bands[i].width(), advance + 2) << i;
                EXPECT_GE(bands[i].width(), advance - label->font().pixelSize()) << i;
            }

            saveScreenshot(QStringLiteral("balanced_lines_%1_%2").arg(GetParam()).arg(++shot));
            if (alert)
                shownAlert->clickButtonAtIndex(0);
            else
                ProgressHud::shared()->dismiss();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, BalancedLines,
                         ::testing::Values(int(DeviceScreen::kShortHeight), int(DeviceScreen::kTallHeight)));

// One-line texts that do not fit -------------------------------------------------------

namespace {

// The widget shows its text ending in "…" where it no longer fits: drawn
// exactly as the text shortened to the room it has (or a little less,
// where a button's title keeps some margin).
template <typename W>
void expectEndsInEllipsis(W* widget, int room)
{
    const QString full = widget->text();
    ASSERT_GT(widget->fontMetrics().horizontalAdvance(full), room) << "the text fits";
    const QImage drawn = widget->grab().toImage();
    QStringList tried;
    bool matched = false;
    for (int width = room; width > room / 2 && !matched; --width) {
        const QString fitted = widget->fontMetrics().elidedText(full, Qt::ElideRight, width);
        if (tried.contains(fitted))
            continue;
        tried.append(fitted);
        widget->setText(fitted);
        matched = widget->grab().toImage() == drawn;
    }
    widget->setText(full);
    EXPECT_TRUE(matched) << "drawn as none of " << tried.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(tried.last().endsWith(QChar(0x2026)));
}

} // namespace

using OneLineTexts = UiTestCase;

TEST_F(OneLineTexts, labelsAndButtonTitlesTooLongForTheirPlaceEndInAnEllipsis)
{
    const QString name = QStringLiteral("一个很长很长很长很长的分组名称Wide");
    for (const Qt::Alignment alignment : {Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter), Qt::Alignment(Qt::AlignCenter)}) {
        QLabel label(name, window());
        label.setAlignment(alignment);
        label.setStyleSheet(QStringLiteral("color: #272727; background: white; font-size: 16px;"));
        label.setGeometry(20, 100, 150, 20);
        label.show();
        expectEndsInEllipsis(&label, label.contentsRect().width());
    }
    QPushButton button(name, window());
    button.setGeometry(20, 200, 120, 40);
    button.show();
    expectEndsInEllipsis(&button, button.width());

    // Texts that fit, and wrapping labels, are drawn as they are.
    EXPECT_EQ(PhoneStyle::fitted(button.fontMetrics(), QStringLiteral("默认分组"), 200, Qt::AlignLeft),
              QStringLiteral("默认分组"));
    EXPECT_EQ(PhoneStyle::fitted(button.fontMetrics(), name, 50, Qt::AlignLeft | Qt::TextWordWrap), name);
}
