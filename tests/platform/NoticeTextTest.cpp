#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/ImageView.h"
#include "platform/PhoneStyle.h"
#include "platform/ProgressHud.h"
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

using NoticeText = UiTestCase;

TEST_F(NoticeText, aShortNoticeStaysOnOneLineUnderItsSpinnerAndALongOneBreaksIntoEvenLines)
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
        auto* label = child<QLabel>(hud, QStringLiteral("progressHudText"));
        ASSERT_NE(label, nullptr);
        const QList<qreal> lines = drawnLines(label);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.size() == 1, c.oneLine) << lines.size() << " lines";
        EXPECT_GE(label->height(), lines.size() * label->fontMetrics().lineSpacing());
        const qreal widest = *std::max_element(lines.begin(), lines.end());
        for (const qreal width : lines)
            EXPECT_GE(width, widest * 0.6) << "a stub line among " << lines.size();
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
// shows them, come out about as long as each other, as a notice's do: no
// character or two alone on the last line.
TEST_F(NoticeText, alertsAndSheetsSetTheirLinesEvenlyToo)
{
    const QString texts[] = {
        QStringLiteral("账户：13800000000 已经不是您的家庭成员！"),
        QStringLiteral("姓名格式错误，请输入中英文、数字或下划线！"),
        QStringLiteral("该分组下面已经有用户存在，删除该分组后用户将移动到默认分组"),
    };
    const auto expectEvenLines = [this](QWidget* label) {
        ASSERT_NE(label, nullptr);
        const QImage picture = window()->grab().toImage();
        // Inside its margins, clear of the rounded corners of what holds it.
        const QRect area = label->contentsRect().translated(label->mapTo(window(), QPoint()));
        const QList<QRect> lines = PictureChecks::inkBands(picture, window(), area,
                                                           [](const QColor& seen) { return seen.lightness() < 200; });
        ASSERT_FALSE(lines.isEmpty());
        int widest = 0;
        for (const QRect& line : lines)
            widest = std::max(widest, line.width());
        for (const QRect& line : lines)
            EXPECT_GE(line.width(), widest * 0.6) << "a stub line among " << lines.size();
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        auto* alert = new AlertView(QStringLiteral("提示"), text, nullptr, QStringLiteral("确认"));
        alert->show();
        QCoreApplication::processEvents();
        {
            SCOPED_TRACE("alert");
            expectEvenLines(child(alert, QStringLiteral("alertMessage")));
        }
        alert->clickButtonAtIndex(0);
        auto* sheet = new ActionSheet(text, nullptr, QStringLiteral("取消"), QStringLiteral("确定"));
        sheet->showInView(window());
        QCoreApplication::processEvents();
        {
            SCOPED_TRACE("sheet");
            expectEvenLines(child(sheet, QStringLiteral("actionSheetTitle")));
        }
        saveScreenshot(QStringLiteral("sheet_even_lines"));
        sheet->clickButtonAtIndex(0);
    }
}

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
