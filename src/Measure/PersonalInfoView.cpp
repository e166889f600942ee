/*
 * Builds and paints one page tile of the home pager. addCircle() reads the properties set before
 * it (name, weight, percent, goal flag, offsetY) and makes two ShapeLayer arcs plus the labels or
 * button, each tagged so the getters and hiddenTheNameAndBtn() can find them again. paintEvent()
 * strokes both arcs in the square's coordinates by shifting kOverflow. reBeginTheAnimation()
 * drives the progress arc's strokeEnd from 0 to 1, repainting each step.
 */
#include "Measure/PersonalInfoView.h"

#include "PublicClasses/Bluetooth/ScaleLinkAccess.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/Animation.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageView.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextDocument>
#include <QtMath>

// Sources are compiled in batches: the helpers keep to a namespace of their own.
namespace {
namespace user_tile {

const QColor kRingColor(83, 132, 24);
const QColor kProgressColor(246, 172, 24);
const QColor kHeadBorderColor(255, 225, 57);
const QColor kUnitColor(205, 241, 175);
const QColor kCompletionColor(255, 223, 41);

// The ring is open at the bottom between 60° and 120°: it starts at 120° and
// runs 300° clockwise.
constexpr qreal kRingStart = 2 * M_PI / 3;
constexpr qreal kRingSweep = 5 * M_PI / 3;

constexpr int kNameWidth = 116;
constexpr int kNameHeight = 15;
constexpr int kCaptionWidth = 100;
constexpr int kCaptionHeight = 13;

// Makes a centred label owned by parent, with its text colour set through the palette.
QLabel* tileLabel(QWidget* parent, const QString& name, const QFont& font, const QColor& color, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QFont boldSystemFont(qreal size)
{
    QFont font = Unity::getSystemFont(size);
    font.setBold(true);
    return font;
}

QString weightHtml(const QString& number, int numberSize)
{
    // Only the number's size varies; the unit stays at 15px, so shrinking the number is the only
    // way to make both fit.
    return QStringLiteral("<span style=\"font-family:'Arial'; font-size:%1px; color:#ffffff;\">%2</span>"
                          "<span style=\"font-family:'Arial'; font-size:15px; color:%3;\">kg</span>")
        .arg(numberSize)
        .arg(number)
        .arg(kUnitColor.name());
}

// "%.1fkg": the number large and white, the unit small and pale green. The
// number keeps the screen's size while number and unit fit the label's
// width, and gets smaller where they do not (a heavy weight's five digits),
// so that the unit always shows.
QString weightHtml(float weight, const QLabel* label)
{
    // One decimal, rounded: for example 72.46 becomes "72.5".
    const QString number = QString::asprintf("%.1f", double(weight));
    int numberSize = DeviceScreen::height() < 500 ? 49 : 69;
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(label->font());
    // Tries sizes from the base downwards, laying the HTML out at each and stopping at the first
    // whose ideal width fits the label. If nothing fits down to 16, the loop ends at 15 and that
    // size is used.
    for (; numberSize > 15; --numberSize) {
        document.setHtml(weightHtml(number, numberSize));
        if (document.idealWidth() <= label->width())
            break;
    }
    return weightHtml(number, numberSize);
}

} // namespace user_tile
} // namespace

PersonalInfoView::PersonalInfoView(const QRect& frame, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("personalInfoView"));
    setFrame(frame);
    // Leaves room for the stroke on both sides: a 200-wide frame gives (200 - 18) / 2 = 91.
    m_circleRadius = (frame.width() - 2 * kDefaultLineWidth) / 2;
}

QRect PersonalInfoView::frame() const
{
    // Strips the margin setFrame added: setFrame(0,0,200,200) gives geometry (-20,-20,240,240),
    // and frame() returns (0,0,200,200) again.
    return geometry().marginsRemoved(QMargins(kOverflow, kOverflow, kOverflow, kOverflow));
}

void PersonalInfoView::setFrame(const QRect& frame)
{
    setGeometry(frame.marginsAdded(QMargins(kOverflow, kOverflow, kOverflow, kOverflow)));
}

QRect PersonalInfoView::frameInTile(const QWidget* subview) const
{
    if (!subview)
        return QRect();
    // Maps the subview's origin into the widget, then subtracts the overflow. A null subview gives
    // an empty rect.
    return QRect(subview->mapTo(this, QPoint()) - QPoint(kOverflow, kOverflow), subview->size());
}

void PersonalInfoView::place(QWidget* subview, const QRectF& frameInSquare) const
{
    // Inverse of frameInTile(): square coordinates are shifted by the overflow into widget
    // coordinates.
    subview->setGeometry(frameInSquare.translated(kOverflow, kOverflow).toRect());
}

void PersonalInfoView::setCircleLineWidth(float width)
{
    m_circleLineWidth = width;
    // Only layers built after this call see the new width and radius, because ringLayer() copies
    // both values.
    m_circleRadius = (bounds().width() - 2 * width) / 2;
}

PersonalInfoView::ShapeLayer PersonalInfoView::ringLayer(const QColor& color, qreal sweep) const
{
    using namespace user_tile;
    ShapeLayer layer;
    layer.strokeColor = color;
    layer.lineWidth = m_circleLineWidth;
    // The centre is lowered by m_offsetY, like every other element.
    layer.center = QPointF(bounds().width() / 2.0, bounds().height() / 2.0 + m_offsetY);
    layer.radius = m_circleRadius;
    layer.startAngle = kRingStart;
    qreal end = kRingStart + sweep;
    // Wraps the end into one turn: 120° + 300° = 420° is stored as 60°. paintEvent uses sweep, not
    // endAngle.
    if (end > 2 * M_PI)
        end -= 2 * M_PI;
    layer.endAngle = end;
    layer.sweep = sweep;
    return layer;
}

void PersonalInfoView::addCircle()
{
    using namespace user_tile;
    const qreal w = bounds().width();
    const qreal h = bounds().height();

    // The background ring always spans the full 300°.
    m_backgroundCircle = std::make_unique<ShapeLayer>(ringLayer(kRingColor, kRingSweep));

    // The guest's ring stays empty.
    float percent = qMin(m_weightPercent, 1.0f);
    if (ScaleLinkAccess::isGuestMode())
        percent = 0;
    m_aboveCircle = std::make_unique<ShapeLayer>(ringLayer(kProgressColor, percent * kRingSweep));

    // The head is centred and starts 18 above offsetY, so it overhangs the square's top. This is
    // what the kOverflow margin keeps from being clipped.
    const QRectF headFrame((w - kHeadSize) / 2, m_offsetY - 18, kHeadSize, kHeadSize);
    headImageV = new ImageView(this);
    headImageV->setObjectName(QStringLiteral("headImageV"));
    ViewTags::setTag(headImageV, kHeadImageTag);
    ViewStyle::setCornerRadius(headImageV, kHeadSize / 2.0);
    ViewStyle::setBorder(headImageV, 2, kHeadBorderColor);
    headImageV->setImage(ImageResources::named(QStringLiteral("pic_info_head_defualt")));
    place(headImageV, headFrame);

    QLabel* nameLabel = tileLabel(this, QStringLiteral("nameLabel"), boldSystemFont(12), Qt::white, m_nameStr);
    ViewTags::setTag(nameLabel, kNameLabelTag);
    // Starting 30 left of the 56-wide head with width 116 puts the name's centre under the head's
    // centre.
    place(nameLabel, QRectF(headFrame.x() - 30, headFrame.y() + kHeadSize + 5, kNameWidth, kNameHeight));

    auto* weightLabel = new QLabel(this);
    weightLabel->setObjectName(QStringLiteral("weightLabel"));
    ViewTags::setTag(weightLabel, kWeightLabelTag);
    weightLabel->setAlignment(Qt::AlignCenter);
    weightLabel->setTextFormat(Qt::RichText);
    // The label must be placed before its text is set, because weightHtml() sizes the number by
    // the label's width.
    place(weightLabel, QRectF(15, m_offsetY + h / 4, w - 30, h / 2));
    weightLabel->setText(weightHtml(m_weightValue, weightLabel));

    // A user flagged without a weight gets the set-goal button; otherwise the completion caption
    // and value are shown.
    if (m_isNotPutInWeight) {
        const int buttonWidth = DeviceScreen::height() > 500 ? 80 : 72;
        auto* setGoalBtn = new QPushButton(this);
        setGoalBtn->setObjectName(QStringLiteral("setGoalBtn"));
        ViewTags::setTag(setGoalBtn, kSetGoalButtonTag);
        setGoalBtn->setFlat(true);
        setGoalBtn->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; padding: 0; }"));
        QIcon images;
        images.addPixmap(ImageResources::named(QStringLiteral("pic_Home_set_Normal.png")), QIcon::Normal, QIcon::Off);
        images.addPixmap(ImageResources::named(QStringLiteral("pic_Home_set_press.png")), QIcon::Normal, QIcon::On);
        setGoalBtn->setIcon(images);
        setGoalBtn->setIconSize(QSize(buttonWidth, 25));
        place(setGoalBtn, QRectF((w - buttonWidth) / 2, h - 35 + m_offsetY, buttonWidth, 25));
        // The click only reaches the delegate through setFinalBtnClicked(), which passes null as
        // the sender.
        connect(setGoalBtn, &QPushButton::clicked, this, [this, setGoalBtn] { setFinalBtnClicked(setGoalBtn); });

        QLabel* goalLabel = tileLabel(setGoalBtn, QStringLiteral("setGoalLabel"), boldSystemFont(12),
                                      Unity::getMainStyleColor(), QStringLiteral("目标体重"));
        goalLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Inside a styled button the palette gives way to style sheets.
        goalLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Unity::getMainStyleColor().name()));
        // The label is a child of the button; letting mouse events through keeps the whole button
        // clickable.
        goalLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        goalLabel->setGeometry(QRectF(20, 0, buttonWidth - 20 + m_offsetY, 25).toRect());
    } else {
        // The caption sits 40 above the square's bottom; the value is placed 5 below it.
        const QRectF captionFrame((w - kCaptionWidth) / 2, h - 40 + m_offsetY, kCaptionWidth, kCaptionHeight);
        QLabel* caption = tileLabel(this, QStringLiteral("completionCaption"), boldSystemFont(12), Qt::white,
                                    QStringLiteral("塑形完成率"));
        ViewTags::setTag(caption, kCompletionCaptionTag);
        place(caption, captionFrame);
        QLabel* value = tileLabel(this, QStringLiteral("completionValue"), boldSystemFont(16), kCompletionColor,
                                  QString::asprintf("%.0f%%", double(percent) * 100));
        ViewTags::setTag(value, kCompletionValueTag);
        place(value, captionFrame.translated(0, kCaptionHeight + 5));
    }
    // Schedules a repaint so the new arcs are drawn.
    update();
}

void PersonalInfoView::reBeginTheAnimation(float)
{
    // Before addCircle() there is no progress arc to animate.
    if (!m_aboveCircle)
        return;
    // Cancels a running growth so two animations never write strokeEnd at once.
    if (m_ringAnimation)
        m_ringAnimation->cancel();
    AnimationSpec grow;
    grow.keyPath = "strokeEnd";
    grow.from = 0;
    grow.to = 1;
    grow.durationMs = kRingAnimationMs;
    grow.curve = QEasingCurve::InOutQuad;
    // The guard stops the callback from touching a tile destroyed mid-animation.
    QPointer<PersonalInfoView> self(this);
    // Resetting first keeps a full arc from flashing before the first animation step.
    m_aboveCircle->strokeEnd = 0;
    m_ringAnimation = Animation::play(this, grow, [self](qreal value) {
        if (self && self->m_aboveCircle) {
            self->m_aboveCircle->strokeEnd = value;
            self->update();
        }
    });
}

ImageView* PersonalInfoView::getHeadImageV() const
{
    // Found by tag, so the result is null before addCircle() or if the tagged view is not an
    // ImageView.
    return qobject_cast<ImageView*>(ViewTags::viewWithTag(const_cast<PersonalInfoView*>(this), kHeadImageTag));
}

QLabel* PersonalInfoView::getWeightLable() const
{
    return qobject_cast<QLabel*>(ViewTags::viewWithTag(const_cast<PersonalInfoView*>(this), kWeightLabelTag));
}

void PersonalInfoView::hiddenTheNameAndBtn()
{
    // Hides only the completion caption and value; the name label and the set-goal button stay
    // visible.
    for (qint64 tag : {kCompletionCaptionTag, kCompletionValueTag}) {
        if (QWidget* view = ViewTags::viewWithTag(this, tag))
            view->hide();
    }
}

void PersonalInfoView::setFinalBtnClicked(QObject*)
{
    // The sender is dropped, so the delegate always receives null.
    m_delegate.call(&PersonalInfoViewDelegate::setFinalWeight, nullptr);
}

void PersonalInfoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Layer centres are in square coordinates; shifting by the overflow lands them inside the
    // widget.
    painter.translate(kOverflow, kOverflow);
    for (const ShapeLayer* layer : {m_backgroundCircle.get(), m_aboveCircle.get()}) {
        if (!layer)
            continue;
        // strokeEnd is clamped to 0..1: a 150° sweep at strokeEnd 0.4 draws 60°.
        const qreal sweep = layer->sweep * qBound<qreal>(0, layer->strokeEnd, 1);
        if (sweep <= 0 || layer->radius <= 0)
            continue;
        // Qt counts degrees anticlockwise from 3 o'clock.
        const QRectF circle(layer->center - QPointF(layer->radius, layer->radius),
                            QSizeF(2 * layer->radius, 2 * layer->radius));
        QPainterPath arc;
        // The layers' clockwise radians are negated for Qt: a start of 120° becomes -120°, the
        // lower left of the circle.
        arc.arcMoveTo(circle, -qRadiansToDegrees(layer->startAngle));
        arc.arcTo(circle, -qRadiansToDegrees(layer->startAngle), -qRadiansToDegrees(sweep));
        QPen pen(layer->strokeColor, layer->lineWidth);
        // Round caps give the arc's two open ends a rounded finish.
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.strokePath(arc, pen);
    }
}
