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
    ViewStyle::setBackgroundColor(this, QColor(248, 248, 248));

    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("userCard"));
    ViewStyle::setBackgroundColor(card, Qt::white);
    ViewStyle::pin(card, [](const QRect& r) { return QRect(0, 0, r.width(), kCardHeight); });
    GestureRecognizer::addTap(card, [this] {
        m_delegate.call(&BodyTestLinesMainViewDelegate::goToTheDetailUserViewControllerLinesData, nullptr);
    });
    headImageV = new ImageView(card);
    headImageV->setObjectName(QStringLiteral("headImageV"));
    headImageV->setGeometry(15, 9, 45, 45);
    nameLabel = new QLabel(card);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    nameLabel->setFont(Unity::getCurrentFont(16));
    nameLabel->setGeometry(70, 9, 150, 22);
    birthDayLabel = new QLabel(card);
    birthDayLabel->setObjectName(QStringLiteral("birthDayLabel"));
    birthDayLabel->setFont(Unity::getCurrentFont(13));
    birthDayLabel->setGeometry(70, 33, 150, 20);
    statureLabel = new QLabel(card);
    statureLabel->setObjectName(QStringLiteral("statureLabel"));
    statureLabel->setFont(Unity::getCurrentFont(13));
    statureLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ViewStyle::pin(statureLabel, [](const QRect& r) { return QRect(r.width() - 100, 20, 85, 22); });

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
        title->setGeometry(15, 12, 120, 20);
        auto* value = new QLabel(tile);
        value->setObjectName(QStringLiteral("girthValue%1").arg(i));
        value->setFont(Unity::getCurrentFont(20));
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
