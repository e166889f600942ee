/*
 * Builds the girth record page: a scroll view from a registered layout, a tappable user card, and
 * six tappable rows, each with a caption and a value label found by tag. The constructor shows
 * every row as "无数据" at a height fitted to the screen. refreshTheData rebuilds the rows at a fixed
 * height from a record's six JSON values, formatted by valueText and coloured by showValue. Taps
 * go to the delegate, and a row tap passes the row widget itself.
 */
#include "History/BodyTestLinesMainView.h"

#include "History/HistoryChartRules.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/ScrollView.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>

namespace {
namespace body_test_lines_view {

// JSON keys in row order; they must line up with the captions the constructor puts into keyArr.
constexpr const char* kKeys[BodyTestLinesView::kTileCount] = {"lenbust", "lenwaist", "lenhip",
                                                              "lenarm",  "lenthigh", "lencalf"};
const QColor kTitleGrey(51, 51, 51);
const QColor kSecondGrey(153, 153, 153);
// The system's plain grey.
const QColor kNoValueGrey(128, 128, 128);

// The builder stores the scroll view into the owner's myScrollView, which the constructor uses
// right after loading this layout.
const bool kLinesViewLayout = LayoutLoader::registerLayout(QStringLiteral("BodyTestLinesMainView"), [](QWidget* owner) -> QWidget* {
    auto* view = static_cast<BodyTestLinesMainView*>(owner);
    auto* scroll = new ScrollView(owner);
    scroll->setObjectName(QStringLiteral("myScrollView"));
    ViewStyle::setBackgroundColor(scroll, QColor(248, 248, 248));
    view->myScrollView = scroll;
    return scroll;
});

QLabel* cardLabel(QWidget* card, const char* name, const QString& text, qreal size, const QColor& color)
{
    auto* label = new QLabel(text, card);
    label->setObjectName(QLatin1String(name));
    label->setFont(Unity::getCurrentFont(size));
    BodyTestLinesMainView::setTextColor(label, color);
    return label;
}

} // namespace body_test_lines_view
} // namespace

BodyTestLinesMainView::BodyTestLinesMainView(QWidget* parent)
    : BodyTestLinesView(parent)
{
    setObjectName(QStringLiteral("linesMainView"));
    QWidget* root = LayoutLoader::load(QStringLiteral("BodyTestLinesMainView"), this);
    ViewStyle::pinToEdges(root);
    myScrollView->setShowsVerticalScrollIndicator(false);
    myScrollView->setBounces(false);
    buildCard();
    // keyArr must be set before refreshTheDataInit, since buildRows takes each caption from it; a
    // missing entry gives an empty caption.
    keyArr = {QStringLiteral("胸围"), QStringLiteral("腰围"), QStringLiteral("臀围"),
              QStringLiteral("上臂围"), QStringLiteral("大腿围"), QStringLiteral("小腿围")};
    refreshTheDataInit();
}

int BodyTestLinesMainView::firstRowHeight(int screenHeight)
{
    if (screenHeight < 500)
        return 35;
    // Scales 35 by the height left after 130 points and the card, over 375. A 568-point screen
    // leaves 375 and keeps 35, while a 667-point one leaves 474 and gives 44.
    return int(35 / (375.0 / (screenHeight - 130 - userInfoHeight)));
}

QString BodyTestLinesMainView::valueText(const QJsonValue& value)
{
    // One decimal, so 88.46 gives "88.5cm"; any value that rounds to 0.0, such as 0.04, also shows
    // as no data.
    const QString text = QString::asprintf("%.1fcm", double(HistoryChartRules::floatOf(value)));
    return text == QLatin1String("0.0cm") ? QStringLiteral("无数据") : text;
}

void BodyTestLinesMainView::setTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

void BodyTestLinesMainView::showValue(QLabel* label, const QString& text)
{
    label->setText(text);
    setTextColor(label, text == QStringLiteral("无数据") ? body_test_lines_view::kNoValueGrey : Unity::getMainStyleColor());
}

QLabel* BodyTestLinesMainView::valueLabel(int index) const
{
    // Null when no descendant carries the tag or it is not a QLabel.
    return qobject_cast<QLabel*>(ViewTags::viewWithTag(myScrollView, kValueTagBase + index));
}

void BodyTestLinesMainView::buildCard()
{
    using namespace body_test_lines_view;
    const int sw = DeviceScreen::width();
    auto* card = new QWidget(myScrollView->contentView());
    card->setObjectName(QStringLiteral("userCard"));
    ViewStyle::setBackgroundColor(card, QColor(250, 250, 250));
    card->setGeometry(0, 0, sw, userInfoHeight);
    GestureRecognizer::addTap(card, [this] {
        m_delegate.call(&BodyTestLinesMainViewDelegate::goToTheDetailUserViewControllerLinesData, nullptr);
    });
    headImageV = new ImageView(card);
    headImageV->setObjectName(QStringLiteral("headImageV"));
    headImageV->setGeometry(20, 10, 42, 42);
    headImageV->setImage(ImageResources::named(QStringLiteral("pic_info_head_defualt")));
    // Half of the 42-point side, which makes the picture round.
    ViewStyle::setCornerRadius(headImageV, 21);
    nameLabel = cardLabel(card, "nameLabel", QStringLiteral("Name"), 16, kTitleGrey);
    nameLabel->setGeometry(84, 15, 180, 18);
    birthDayLabel = cardLabel(card, "birthDayLabel", QString(), 12, kSecondGrey);
    birthDayLabel->setGeometry(84, 37, 100, 14);
    statureLabel = cardLabel(card, "statureLabel", QStringLiteral("0cm"), 16, kSecondGrey);
    statureLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Ends 20 points from the right edge, matching the picture's 20-point left margin.
    statureLabel->setGeometry(sw - 100, 21, 80, 20);
    auto* line = new QWidget(card);
    ViewStyle::setBackgroundColor(line, QColor(221, 221, 221));
    line->setGeometry(0, userInfoHeight - 1, sw, 1);
}

void BodyTestLinesMainView::refreshTheDataInit()
{
    birthDayLabel->setText(QString());
    buildRows(firstRowHeight(DeviceScreen::height()), QStringList());
}

void BodyTestLinesMainView::refreshTheData(const QJsonObject& row)
{
    using namespace body_test_lines_view;
    QStringList texts;
    for (const char* key : kKeys)
        texts << valueText(row.value(QLatin1String(key)));
    buildRows(kRecordRowHeight, texts);
}

void BodyTestLinesMainView::buildRows(int h, const QStringList& texts)
{
    using namespace body_test_lines_view;
    // Rows from an earlier build are deleted first, taking their value labels with them. Without
    // this, each refresh would stack new rows over old ones and tag lookups could hit a stale
    // label.
    for (int i = 0; i < kTileCount; ++i)
        delete ViewTags::viewWithTag(myScrollView, kTileTagBase + i);
    const int sw = DeviceScreen::width();
    for (int i = 0; i < kTileCount; ++i) {
        auto* rowView = new QWidget(myScrollView->contentView());
        rowView->setObjectName(QStringLiteral("girthTile%1").arg(i));
        ViewTags::setTag(rowView, kTileTagBase + i);
        ViewStyle::setBackgroundColor(rowView, Qt::white);
        // Rows stack under the card: with h = 40, row 2 starts at 63 + 80 = 143.
        rowView->setGeometry(0, userInfoHeight + i * h, sw, h);
        // The tapped row itself is the sender, so the delegate can tell rows apart by their tag.
        GestureRecognizer::addTap(rowView, [this, rowView] {
            m_delegate.call(&BodyTestLinesMainViewDelegate::itemsViewsClickedLinesData, rowView);
        });
        auto* title = new QLabel(keyArr.value(i), rowView);
        title->setFont(Unity::getCurrentFont(14));
        setTextColor(title, kTitleGrey);
        title->setGeometry(20, 0, 120, h);
        auto* value = new QLabel(rowView);
        value->setObjectName(QStringLiteral("girthValue%1").arg(i));
        ViewTags::setTag(value, kValueTagBase + i);
        value->setFont(Unity::getCurrentFont(12));
        value->setGeometry(sw / 2, 0, 100, h);
        if (texts.isEmpty()) {
            value->setText(QStringLiteral("无数据"));
            setTextColor(value, kSecondGrey);
        } else {
            // texts must hold at least kTileCount entries; refreshTheData gives one per key.
            showValue(value, texts[i]);
        }
        auto* separator = new QWidget(rowView);
        // The last row's bottom line is darker than the lines between rows.
        const int grey = i == kTileCount - 1 ? 221 : 238;
        ViewStyle::setBackgroundColor(separator, QColor(grey, grey, grey));
        separator->setGeometry(0, h - 1, sw, 1);
        rowView->show();
    }
    // With h = 40 the content is 63 + 6 × 40 = 303 points tall.
    myScrollView->setContentSize(QSize(sw, userInfoHeight + kTileCount * h));
    isHaveAddTheLabel = true;
}
