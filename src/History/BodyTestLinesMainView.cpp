#include "History/BodyTestLinesMainView.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/TextValue.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>

namespace {
namespace body_test_lines_view {

struct Girth {
    const char* key;
    const char* title;
};

constexpr Girth kGirths[BodyTestLinesView::kTileCount] = {
    {"lenbust", "胸围"}, {"lenwaist", "腰围"}, {"lenhip", "臀围"},
    {"lenarm", "上臂围"}, {"lenthigh", "大腿围"}, {"lencalf", "小腿围"},
};

constexpr int kCardHeight = 63;
constexpr int kTileHeight = 80;

} // namespace body_test_lines_view
} // namespace

BodyTestLinesMainView::BodyTestLinesMainView(QWidget* parent)
    : BodyTestLinesView(parent)
{
    using namespace body_test_lines_view;
    // Named before it is styled: the style sheet picks the view by its name.
    setObjectName(QStringLiteral("linesMainView"));
    ViewStyle::setBackgroundColor(this, QColor(248, 248, 248));

    // The card looks like the assessment's user strip.
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("userCard"));
    ViewStyle::setBackgroundColor(card, QColor(250, 250, 250));
    ViewStyle::pin(card, [](const QRect& r) { return QRect(0, 0, r.width(), kCardHeight); });
    auto* cardLine = new QWidget(card);
    ViewStyle::setBackgroundColor(cardLine, QColor(221, 221, 221));
    ViewStyle::pin(cardLine, [](const QRect& r) { return QRect(0, r.height() - 1, r.width(), 1); });
    GestureRecognizer::addTap(card, [this] {
        m_delegate.call(&BodyTestLinesMainViewDelegate::goToTheDetailUserViewControllerLinesData, nullptr);
    });
    headImageV = new ImageView(card);
    headImageV->setObjectName(QStringLiteral("headImageV"));
    headImageV->setGeometry(20, (kCardHeight - 42) / 2, 42, 42);
    ViewStyle::setCornerRadius(headImageV, 21);
    nameLabel = new QLabel(card);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    nameLabel->setFont(Unity::getCurrentFont(16));
    nameLabel->setStyleSheet(QStringLiteral("color: rgb(51, 51, 51);"));
    nameLabel->setGeometry(77, 11, 145, 20);
    birthDayLabel = new QLabel(card);
    birthDayLabel->setObjectName(QStringLiteral("birthDayLabel"));
    birthDayLabel->setFont(Unity::getCurrentFont(12));
    birthDayLabel->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    birthDayLabel->setGeometry(77, 35, 100, 16);
    statureLabel = new QLabel(card);
    statureLabel->setObjectName(QStringLiteral("statureLabel"));
    statureLabel->setFont(Unity::getCurrentFont(16));
    statureLabel->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    statureLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ViewStyle::pin(statureLabel, [](const QRect& r) { return QRect(r.width() - 95, (kCardHeight - 20) / 2, 80, 20); });

    for (int i = 0; i < kTileCount; ++i) {
        auto* tile = new QWidget(this);
        tile->setObjectName(QStringLiteral("girthTile%1").arg(i));
        ViewTags::setTag(tile, kTileTagBase + i);
        ViewStyle::setBackgroundColor(tile, Qt::white);
        ViewStyle::pin(tile, [i](const QRect& r) {
            const int width = r.width() / 2;
            return QRect((i % 2) * width, kCardHeight + 10 + (i / 2) * (kTileHeight + 1), width - (i % 2 ? 0 : 1), kTileHeight);
        });
        auto* title = new QLabel(QString::fromUtf8(kGirths[i].title), tile);
        title->setFont(Unity::getCurrentFont(14));
        title->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
        title->setGeometry(15, 12, 120, 20);
        auto* value = new QLabel(tile);
        value->setObjectName(QStringLiteral("girthValue%1").arg(i));
        value->setFont(Unity::getCurrentFont(20));
        value->setStyleSheet(QStringLiteral("color: rgb(51, 51, 51);"));
        value->setGeometry(15, 38, 140, 28);
        m_values.append(value);
        GestureRecognizer::addTap(tile, [this, tile] {
            m_delegate.call(&BodyTestLinesMainViewDelegate::itemsViewsClickedLinesData, tile);
        });
    }
}

void BodyTestLinesMainView::refreshTheData(const QJsonObject& row)
{
    using namespace body_test_lines_view;
    for (int i = 0; i < kTileCount; ++i) {
        const QJsonValue value = row.value(QLatin1String(kGirths[i].key));
        const bool known = value.isDouble() || (value.isString() && !value.toString().isEmpty());
        m_values[i]->setText(known ? TextValue::describe(value) + QStringLiteral("cm") : QStringLiteral("--"));
    }
}
