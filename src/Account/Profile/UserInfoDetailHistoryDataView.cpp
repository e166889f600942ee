/*
 * Builds and runs the box that shows a user's two latest records. The registered builder places a
 * header, with a title and a "more" text under a transparent button, above two record rows, and
 * writes every label into the box's outlets. The constructor loads that layout at once and
 * connects the button to moreBtnClicked, which forwards the button to the delegate.
 * changeTheViewShowStyle shows zero, one or two rows to match the record count and swaps the
 * "more" text for a no-data message. The row captions default to weight and body fat, and a host
 * may relabel them.
 */
#include "Account/Profile/UserInfoDetailHistoryDataView.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"

#include <QLabel>
#include <QPushButton>

namespace {
namespace history_data_view_detail {

constexpr int kHeaderHeight = 40;
// Header 40 plus two 56 rows gives 152, the height the main view uses for two records.
constexpr int kRowHeight = 56;

// Vertical centring is always added to the given horizontal alignment.
QLabel* label(QWidget* parent, const char* name, qreal size, const char* color, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* text = new QLabel(parent);
    text->setObjectName(QLatin1String(name));
    text->setFont(Unity::getCurrentFont(size));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(color)));
    text->setAlignment(alignment | Qt::AlignVCenter);
    return text;
}

// Carries a row's six labels back to the layout builder, which copies them into the box's outlets.
struct RowLabels {
    QLabel *top, *bottom, *first, *firstCaption, *second, *secondCaption;
};

// One record row: time on two lines at the left, two values with their
// captions below them.
QWidget* recordRow(QWidget* content, const char* rowName, int y, const char* suffix, RowLabels* out)
{
    auto* row = new QWidget(content);
    row->setObjectName(QLatin1String(rowName));
    ViewStyle::pin(row, [y](const QRect& r) { return QRect(0, y, r.width(), kRowHeight); });
    // Object names get the suffix: "" for the first row and "1" for the second, e.g.
    // "weightLabel1". The temporary's bytes last until the call returns.
    auto names = [suffix](const char* base) { return QByteArray(base) + suffix; };
    out->top = label(row, names("timeTopLabel").constData(), 14, "#3d3d3d");
    out->top->setGeometry(12, 8, 80, 20);
    out->bottom = label(row, names("timeBottomLabel").constData(), 12, "#8a8a8a");
    out->bottom->setGeometry(12, 28, 90, 20);
    out->first = label(row, names("weightLabel").constData(), 16, "#75b826", Qt::AlignHCenter);
    out->firstCaption = label(row, names("secondStypeLabel").constData(), 12, "#8a8a8a", Qt::AlignHCenter);
    out->second = label(row, names("fataRateLabel").constData(), 16, "#75b826", Qt::AlignHCenter);
    out->secondCaption = label(row, names("thirdStypeLabel").constData(), 12, "#8a8a8a", Qt::AlignHCenter);
    out->firstCaption->setText(QStringLiteral("体重"));
    out->secondCaption->setText(QStringLiteral("体脂率"));
    // The width right of the 100 px time column is split into fractions. At width 335 the span is
    // 235: the first column starts at 100 and is 117 wide, the second starts at 217. Values sit at
    // y 6 (24 tall) and captions at y 30 (20 tall).
    const auto column = [](QLabel* value, QLabel* caption, qreal from, qreal to) {
        ViewStyle::pin(value, [from, to](const QRect& r) {
            const int left = 100 + int((r.width() - 100) * from);
            return QRect(left, 6, int((r.width() - 100) * (to - from)), 24);
        });
        ViewStyle::pin(caption, [from, to](const QRect& r) {
            const int left = 100 + int((r.width() - 100) * from);
            return QRect(left, 30, int((r.width() - 100) * (to - from)), 20);
        });
    };
    column(out->first, out->firstCaption, 0, 0.5);
    column(out->second, out->secondCaption, 0.5, 1);
    // The divider runs along the top of each row, inset 12 on both sides.
    auto* line = new QWidget(row);
    ViewStyle::setBackgroundColor(line, QColor(0xee, 0xee, 0xee));
    ViewStyle::pin(line, [](const QRect& r) { return QRect(12, 0, r.width() - 24, 1); });
    return row;
}

const bool kHistoryDataLayout = LayoutLoader::registerLayout(QStringLiteral("UserInfoDetailHistoryDataView"), [](QWidget* owner) -> QWidget* {
    auto* box = static_cast<UserInfoDetailHistoryDataView*>(owner);
    auto* content = new QWidget(owner);
    ViewStyle::setBackgroundColor(content, Qt::white);
    box->titleLabel = label(content, "titleLabel", 15, "#3d3d3d");
    box->titleLabel->setText(QStringLiteral("最近测量数据"));
    box->titleLabel->setGeometry(12, 0, 180, kHeaderHeight);
    box->moreLabel = label(content, "moreLabel", 13, "#8a8a8a", Qt::AlignRight);
    box->moreLabel->setText(QStringLiteral("更多"));
    // The "more" text and the button share the header's right side; the button is 172 wide from
    // the same left edge, so a tap on the text lands on the button.
    ViewStyle::pin(box->moreLabel, [](const QRect& r) { return QRect(r.width() - 172, 0, 160, kHeaderHeight); });
    box->moreBtn = new QPushButton(content);
    box->moreBtn->setObjectName(QStringLiteral("moreBtn"));
    box->moreBtn->setFlat(true);
    box->moreBtn->setFocusPolicy(Qt::NoFocus);
    box->moreBtn->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    ViewStyle::pin(box->moreBtn, [](const QRect& r) { return QRect(r.width() - 172, 0, 172, kHeaderHeight); });

    // The first row starts under the header at y 40 and the second at 40 + 56 = 96.
    RowLabels first{};
    box->firstDataView = recordRow(content, "firstDataView", kHeaderHeight, "", &first);
    box->timeTopLabel = first.top;
    box->timeBottomLabel = first.bottom;
    box->weightLabel = first.first;
    box->secondStypeLabel = first.firstCaption;
    box->fataRateLabel = first.second;
    box->thirdStypeLabel = first.secondCaption;
    RowLabels second{};
    box->secondDataView = recordRow(content, "secondDataView", kHeaderHeight + kRowHeight, "1", &second);
    box->timeTopLabel1 = second.top;
    box->timeBottomLabel1 = second.bottom;
    box->weightLabel1 = second.first;
    box->secondStypeLabel1 = second.firstCaption;
    box->fataRateLabel1 = second.second;
    box->thirdStypeLabel1 = second.secondCaption;
    return content;
});

} // namespace history_data_view_detail
} // namespace

// Unlike the basic box, this box loads its layout in the constructor; if the load fails the
// outlets stay null and nothing is connected.
UserInfoDetailHistoryDataView::UserInfoDetailHistoryDataView(QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(history_data_view_detail::kHistoryDataLayout);
    QWidget* mainV = LayoutLoader::load(QStringLiteral("UserInfoDetailHistoryDataView"), this);
    if (!mainV)
        return;
    ViewStyle::pinToEdges(mainV);
    mainV->show();
    if (moreBtn) {
        connect(moreBtn, &QPushButton::clicked, this, [this] { moreBtnClicked(moreBtn); });
    }
}

// Style 0 hides both rows, disables the button and shows the no-data text; 1 shows the first row;
// 2 shows both. A value outside 0..2, or a failed layout, returns before anything changes.
void UserInfoDetailHistoryDataView::changeTheViewShowStyle(int style)
{
    if (!firstDataView || style < 0 || style > 2)
        return;
    firstDataView->setVisible(style >= 1);
    secondDataView->setVisible(style == 2);
    moreBtn->setEnabled(style != 0);
    moreLabel->setText(style == 0 ? QStringLiteral("暂时没有测量数据") : QStringLiteral("更多"));
}

// The tapped button is passed on, so a host can tell two boxes apart by it.
void UserInfoDetailHistoryDataView::moreBtnClicked(QPushButton* sender)
{
    m_delegate.call(&UserInfoDetailHistoryDataViewDelegate::moreHistory, sender);
}
