/*
 * Builds a bottom sheet over the given frame: a white panel, four icon buttons with captions in
 * rows of four, and a cancel button, each sliding up into place. Each button's tag is its index
 * into titleArr, into picTitleArr and into the kItems table in btnsClicked, so the three must stay
 * in the same order. A tap is passed to the delegate's matching method and, for sharing items,
 * sets the share channel. closeView fades the sheet out and deletes it, and runs only once.
 */
#include "Social/PrintAndShareMainView.h"

#include "PublicClasses/Widgets/Theme.h"
#include "platform/Animation.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include <iterator>

namespace {
namespace share_sheet {

// Behind the panel the layout shows nothing of its own: the opener's dimming.
const bool kLayout = LayoutLoader::registerLayout(QStringLiteral("PrintAndShareMainView"), [](QWidget* owner) -> QWidget* {
    auto* content = new QWidget(owner);
    content->setObjectName(QStringLiteral("sheetContent"));
    // The content lets mouse events through, so taps reach the sheet's own tap handler.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    return content;
});

QString greenButtonStyle()
{
    return QStringLiteral("QPushButton { border-image: url(:/images/btn_green_normal.png); color: white; }"
                          "QPushButton:pressed { border-image: url(:/images/btn_green_press.png); }");
}

} // namespace share_sheet
} // namespace

PrintAndShareMainView::PrintAndShareMainView(const QRect& frame, QWidget* parent)
    : QWidget(parent)
    , titleArr{QStringLiteral("朋友圈"), QStringLiteral("微信好友"), QStringLiteral("微博"), QStringLiteral("打印")}
    , picTitleArr{QStringLiteral("icon_朋友圈"), QStringLiteral("icon_微信"), QStringLiteral("icon_新浪"),
                  QStringLiteral("icon_打印")}
{
    // Naming kLayout keeps the constant in use; the registration itself happens when the constant
    // is initialised.
    Q_UNUSED(share_sheet::kLayout);
    setObjectName(QStringLiteral("PrintAndShareMainView"));
    setGeometry(frame);
    // If the layout cannot be loaded, the sheet is still built, just without that content.
    if (QWidget* content = LayoutLoader::load(QStringLiteral("PrintAndShareMainView"), this)) {
        ViewStyle::setBackgroundColor(content, Qt::transparent);
        ViewStyle::pinToEdges(content);
    }
    // A tap anywhere but on a button closes the sheet.
    GestureRecognizer::addTap(this, [this] { closeView(); });
    // newSubViews reads width() and height(), so it must come after setGeometry.
    newSubViews();
}

// Four columns with five equal gaps. Example: with w 320 the gap is (320 − 216) / 5 = 20.8, so
// column 2 starts at 108 + 62.4 = 170.4. Row 0 sits at h − 153, 20 below the panel's top at h −
// 173, and row 1 sits 90 lower.
QRectF PrintAndShareMainView::itemFrame(int index, qreal w, qreal h)
{
    const int row = index / 4;
    const int column = index % 4;
    const qreal gap = (w - 4 * kItemSize) / 5;
    return QRectF(kItemSize * column + (column + 1) * gap, h - 153 + 90 * row, kItemSize, kItemSize);
}

void PrintAndShareMainView::newSubViews()
{
    const qreal w = width();
    const qreal h = height();
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panelView"));
    ViewStyle::setBackgroundColor(panel, Qt::white);
    panel->setGeometry(0, int(h) - kPanelHeight, int(w), kPanelHeight);
    panel->show();
    slideIn(panel, kItemSlideMs);

    // Buttons and captions are children of the sheet, not of the panel, and are placed in the
    // sheet's coordinates.
    for (int i = 0; i < titleArr.size(); ++i) {
        const QRectF exact = itemFrame(i, w, h);
        const QRect frame = exact.toRect();
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("shareItem%1").arg(i));
        ViewTags::setTag(button, i);
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        button->setIcon(QIcon(ImageResources::named(picTitleArr.at(i))));
        button->setIconSize(frame.size());
        button->setGeometry(frame);
        connect(button, &QPushButton::clicked, this, [this, button] { btnsClicked(button); });
        button->show();
        slideIn(button, kItemSlideMs);

        auto* caption = new QLabel(titleArr.at(i), this);
        caption->setObjectName(QStringLiteral("shareItemTitle%1").arg(i));
        caption->setAlignment(Qt::AlignCenter);
        caption->setFont(Theme::getSystemFont(13));
        caption->setStyleSheet(QStringLiteral("color: rgb(60, 60, 60); background: transparent;"));
        // The caption is 80 wide, centred under the icon and 5 below it.
        caption->setGeometry(QRectF(exact.center().x() - 40, exact.bottom() + 5, 80, 16).toRect());
        caption->show();
        slideIn(caption, kItemSlideMs);
    }

    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancelBtn"));
    cancel->setFont(Theme::getCurrentFont(15));
    cancel->setStyleSheet(share_sheet::greenButtonStyle());
    cancel->setGeometry(20, int(h) - 55, int(w) - 40, 40);
    connect(cancel, &QPushButton::clicked, this, &PrintAndShareMainView::closeView);
    cancel->show();
    // The cancel button's longer slide brings it to rest after the items.
    slideIn(cancel, kCancelSlideMs);
}

// The final position is recorded first. Each animation step moves the view to that position plus
// dy, which runs from 120 down to 0, so the view starts 120 below its place. The QPointer skips
// any step that comes after the view has been destroyed.
void PrintAndShareMainView::slideIn(QWidget* view, qint64 durationMs)
{
    const QPoint place = view->pos();
    AnimationSpec spec;
    spec.keyPath = "transform.translation.y";
    spec.from = kSlideDistance;
    spec.to = 0;
    spec.durationMs = durationMs;
    spec.curve = QEasingCurve::OutQuad;
    spec.key = kSlideInKey;
    QPointer<QWidget> target(view);
    Animation::play(view, spec, [target, place](qreal dy) {
        if (target)
            target->move(place + QPoint(0, qRound(dy)));
    });
}

void PrintAndShareMainView::btnsClicked(QPushButton* sender)
{
    // Without a delegate or a sender a tap does nothing.
    PrintAndShareMainViewDelegate* target = m_delegate.get();
    if (!target || !sender)
        return;
    using Op = PrintAndShareMainViewDelegate::Operation;
    static const struct {
        Op operation;
        int channel; // 0: unchanged
        void (PrintAndShareMainViewDelegate::*send)(QObject*);
    } kItems[] = {
        {Op::FriendShare, WeChatMoments, &PrintAndShareMainViewDelegate::friendShareBtnClicked},
        {Op::WeixinShare, WeChatFriend, &PrintAndShareMainViewDelegate::weixinShareBtnClicked},
        {Op::SinaShare, Weibo, &PrintAndShareMainViewDelegate::sinaShareBtnClicked},
        {Op::Print, NoChannel, &PrintAndShareMainViewDelegate::printBtnClicked},
    };
    // Tags outside the table are ignored.
    const qint64 tag = ViewTags::tag(sender);
    if (tag < 0 || tag >= qint64(std::size(kItems)))
        return;
    const auto& item = kItems[tag];
    // A delegate that does not handle the operation is not called, and the channel then stays
    // unchanged.
    if (!target->respondsTo(item.operation))
        return;
    // Printing leaves the channel from the last share as it was.
    if (item.channel != NoChannel)
        m_shareChannel = item.channel;
    (target->*item.send)(nullptr);
}

// m_closing makes repeated taps or cancels start only one fade.
void PrintAndShareMainView::closeView()
{
    if (m_closing)
        return;
    m_closing = true;
    // Not found by its tag any more while it fades.
    ViewTags::setTag(this, 0);
    QPointer<PrintAndShareMainView> self(this);
    // Fades to fully transparent over kCloseMs, then hides and deletes itself later. The QPointer
    // skips this if the sheet is already gone.
    ViewStyle::animateAlpha(this, 0, kCloseMs, [self] {
        if (self) {
            self->hide();
            self->deleteLater();
        }
    });
}
