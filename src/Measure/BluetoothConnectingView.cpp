/*
 * Draws the scale hint. A registered layout puts an icon and a label side by side, centred on a
 * grey backdrop, and refreshTheView picks the icon, text and motion for the current view type.
 * Both looks go through showLook, which cancels any running animation and starts an endless linear
 * one. That animation's progress is turned into milliseconds into the round and handed to a
 * per-look rotation function. Type 0 spins the icon one full turn every 500 ms, type 2 replays a
 * short wobble in each 3100 ms round, and any other type leaves the view unchanged.
 */
#include "Measure/BluetoothConnectingView.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/Animation.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

const bool kConnectingViewLayout =
    LayoutLoader::registerLayout(QStringLiteral("BluetoothConnectingView"), [](QWidget* owner) -> QWidget* {
        // The layout is only loaded by BluetoothConnectingView's constructor, with the view itself
        // as owner.
        auto* view = static_cast<BluetoothConnectingView*>(owner);
        auto* mainV = new QWidget(owner);
        mainV->setObjectName(QStringLiteral("mainV"));
        // showLook finds this backdrop again by tag 8 to colour it.
        ViewTags::setTag(mainV, BluetoothConnectingView::kBackdropTag);
        auto* row = new QHBoxLayout(mainV);
        row->setContentsMargins(10, 0, 10, 0);
        row->setSpacing(8);
        view->circleImageV = new ImageView(mainV);
        view->circleImageV->setObjectName(QStringLiteral("circleImageV"));
        view->titleLabel = new QLabel(mainV);
        view->titleLabel->setObjectName(QStringLiteral("titleLabel"));
        view->titleLabel->setFont(Unity::getCurrentFont(15));
        view->titleLabel->setStyleSheet(QStringLiteral("color: #666666;"));
        // The stretches on both sides keep the icon and text centred as a pair.
        row->addStretch(1);
        row->addWidget(view->circleImageV, 0, Qt::AlignVCenter);
        row->addWidget(view->titleLabel, 0, Qt::AlignVCenter);
        row->addStretch(1);
        return mainV;
    });

// One full turn in radians every 500 ms: at 250 ms, rotationAt gives 6.2831855 × 250 / 500 ≈ 3.14,
// which is half a turn.
constexpr qint64 kConnectingTurnMs = 500;
constexpr qreal kConnectingFullTurn = 6.2831855;

// The phone wobbles four times early in each round, then rests tilted.
constexpr qint64 kConnectingShakeRoundMs = 3100;
constexpr qreal kConnectingShakeTilt = 0.1;

// Rocks the phone about the z axis between +0.1 and −0.1 in 100 ms legs, autoreversing, four times
// over.
AnimationSpec connectingShakeWobble()
{
    AnimationSpec spec;
    spec.keyPath = "transform.rotation.z";
    spec.from = kConnectingShakeTilt;
    spec.to = -kConnectingShakeTilt;
    spec.durationMs = 100;
    spec.curve = QEasingCurve::InOutQuad;
    spec.repeatCount = 4;
    spec.autoreverses = true;
    return spec;
}

const QColor kConnectingHintBackdrop(229, 229, 229);

} // namespace

BluetoothConnectingView::BluetoothConnectingView(QWidget* parent)
    : QWidget(parent)
{
    // Names the registration result, so the constant that registers the layout through its
    // initialiser is not reported unused.
    Q_UNUSED(kConnectingViewLayout);
    // If the layout does not load, the outlets stay null and showLook returns at once.
    if (QWidget* content = LayoutLoader::load(QStringLiteral("BluetoothConnectingView"), this))
        ViewStyle::pinToEdges(content);
}

BluetoothConnectingView* BluetoothConnectingView::addTo(QWidget* hintArea)
{
    auto* hint = new BluetoothConnectingView(hintArea);
    hint->setObjectName(QStringLiteral("bluetoothConnectingView"));
    // The new hint asks for a shake and starts its animation at once. Tag 993 lets the hint area
    // find it again.
    hint->setViewType(2);
    hint->refreshTheView();
    ViewTags::setTag(hint, kTag);
    ViewStyle::pinToEdges(hint);
    return hint;
}

void BluetoothConnectingView::refreshTheView()
{
    switch (m_viewType) {
    case 0:
        // Each turn starts upright, whatever was shown before.
        showLook(QStringLiteral("icon_home_loading"), QStringLiteral("正在连接中，请稍候..."),
                 kConnectingTurnMs,
                 [](qint64 ms) { return kConnectingFullTurn * qreal(ms) / qreal(kConnectingTurnMs); });
        break;
    case 2:
        showLook(QStringLiteral("pic_Home_shake"), QStringLiteral("摇一摇再上秤哦~"), kConnectingShakeRoundMs,
                 [wobble = connectingShakeWobble()](qint64 ms) {
                     // Whenever valueAt gives no value, the phone rests at the 0.1 tilt until the
                     // next round.
                     return Animation::valueAt(wobble, ms).value_or(kConnectingShakeTilt);
                 });
        break;
    default:
        break;
    }
}

QString BluetoothConnectingView::hintText() const
{
    // Empty when the layout built no label.
    return titleLabel ? titleLabel->text() : QString();
}

void BluetoothConnectingView::showLook(const QString& icon, const QString& text, qint64 roundMs,
                                       std::function<qreal(qint64 ms)> rotationAt)
{
    // Both outlets come from the layout, so a failed load makes this a no-op.
    if (!circleImageV || !titleLabel)
        return;
    // Only one animation drives the rotation at a time: switching looks stops the old one first.
    if (m_animation)
        m_animation->cancel();
    ViewStyle::setBackgroundColor(ViewTags::viewWithTag(this, kBackdropTag), kConnectingHintBackdrop);
    const QPixmap picture = ImageResources::named(icon);
    circleImageV->setImage(picture);
    // The image view is fixed to the picture's size, so rotating it never rescales the picture.
    circleImageV->setFixedSize(picture.size());
    titleLabel->setText(text);
    // The starting angle is set before the animation runs, so no frame shows the previous look's
    // angle.
    circleImageV->setRotation(rotationAt(0));
    // The animation callback holds a QPointer, so it stops touching the image once the image is
    // deleted.
    QPointer<ImageView> image(circleImageV);
    m_animation = Animation::start(
        this, roundMs,
        [image, roundMs, rotationAt = std::move(rotationAt)](qreal progress) {
            if (image)
                image->setRotation(rotationAt(qRound64(progress * roundMs)));
        },
        {}, QEasingCurve::Linear, -1);
}
