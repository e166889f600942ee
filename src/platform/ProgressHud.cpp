/*
 * Builds the single waiting overlay: a widget covering its window that centres the dark box from
 * WaitingPanel::make, whose spinner an endless animation turns above a balanced-width text. shared
 * creates the overlay lazily and moves it to whichever window is key at each call. showText and
 * dismiss only set the text, the touch mode and the visibility.
 */
#include "platform/ProgressHud.h"

#include "platform/Animation.h"
#include "platform/BalancedLabel.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageView.h"
#include "platform/PhoneWindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
namespace progress_hud {

// Held by a QPointer, so if its window deletes the overlay, the next shared call makes a new one.
QPointer<ProgressHud>& sharedHud()
{
    static QPointer<ProgressHud> hud;
    return hud;
}

// With these, a text line is at most 240 − 2 × 16 = 208 pixels wide.
constexpr int kBoxMaxWidth = 240;
constexpr int kBoxSideMargin = 16;
// The box's widest text, inside its margins.
constexpr int kTextMaxWidth = kBoxMaxWidth - 2 * kBoxSideMargin;

// A notice's text: on one line when it fits the box, otherwise on as few
// lines as it needs, all about as long; the box fits around them.
class NoticeLabel : public BalancedLabel {
public:
    using BalancedLabel::BalancedLabel;

    QSize sizeHint() const override
    {
        // Polishing first applies the style sheet's font size, so the width is measured with the
        // font the label paints with.
        ensurePolished();
        const int width = balancedWidth(text(), font(), kTextMaxWidth);
        // The height comes from wrapping at that balanced width, so the box grows by whole lines.
        return QSize(width, heightForWidth(width));
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace progress_hud
} // namespace

WaitingPanel WaitingPanel::make(QWidget* parent, const QString& name, int spinnerSize)
{
    WaitingPanel panel;
    panel.box = new QWidget(parent);
    panel.box->setObjectName(name);
    panel.box->setMinimumSize(100, 100);
    panel.box->setMaximumWidth(progress_hud::kBoxMaxWidth);
    auto* column = new QVBoxLayout(panel.box);
    column->setAlignment(Qt::AlignCenter);
    column->setContentsMargins(progress_hud::kBoxSideMargin, 16, progress_hud::kBoxSideMargin, 14);
    column->setSpacing(10);
    panel.spinner = new ImageView(panel.box);
    panel.spinner->setFixedSize(spinnerSize, spinnerSize);
    panel.spinner->setImage(ImageResources::named(QStringLiteral("loading_circle")));
    column->addWidget(panel.spinner, 0, Qt::AlignHCenter);
    panel.label = new progress_hud::NoticeLabel(panel.box);
    panel.label->setAlignment(Qt::AlignCenter);
    panel.label->setWordWrap(true);
    panel.label->setStyleSheet(QStringLiteral("color: white; font-size: 15px;"));
    column->addWidget(panel.label);
    // Without this attribute a plain QWidget does not paint its style sheet's background and
    // rounded border.
    panel.box->setAttribute(Qt::WA_StyledBackground, true);
    // The rule is scoped by object name, so it styles the box alone and not the spinner or label
    // inside it.
    panel.box->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 10px; }")
                                 .arg(name, QColor(kBackground).name()));
    return panel;
}

ProgressHud* ProgressHud::shared()
{
    QPointer<ProgressHud>& hud = progress_hud::sharedHud();
    if (!hud)
        hud = new ProgressHud(PhoneWindow::keyWindow());
    hud->attachToKeyWindow();
    return hud;
}

ProgressHud::ProgressHud(QWidget* window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("ProgressHud"));
    // With no key window the overlay becomes a frameless top-level window the size of the device
    // screen.
    if (!window) {
        setWindowFlags(Qt::FramelessWindowHint);
        resize(DeviceScreen::size());
    }
    auto* outer = new QVBoxLayout(this);
    outer->setAlignment(Qt::AlignCenter);
    const WaitingPanel panel = WaitingPanel::make(this, QStringLiteral("progressHudBox"), 37);
    m_box = panel.box;
    m_spinner = panel.spinner;
    m_label = panel.label;
    m_label->setObjectName(QStringLiteral("progressHudText"));
    outer->addWidget(m_box, 0, Qt::AlignCenter);

    // A guarded pointer makes frames that arrive after the spinner is gone do nothing.
    QPointer<ImageView> spinner(m_spinner);
    Animation::start(
        this, 1000, [spinner](qreal progress) { if (spinner) spinner->setRotation(progress * 6.2831855); }, {},
        QEasingCurve::Linear, -1);
    hide();
}

void ProgressHud::attachToKeyWindow()
{
    PhoneWindow* window = PhoneWindow::keyWindow();
    // setParent hides a widget, so an overlay that was showing is shown again on its new window.
    if (window && parentWidget() != window) {
        setParent(window);
        if (m_shown)
            show();
    }
}

void ProgressHud::showText(const QString& text, bool blocksTouches)
{
    m_label->setText(text);
    m_blocking = blocksTouches;
    m_shown = true;
    // Pass-through mode: the overlay is transparent to touches, box included.
    setAttribute(Qt::WA_TransparentForMouseEvents, !blocksTouches);
    // Stretched over the whole parent, so in blocking mode no touch reaches the widgets below;
    // raise puts it above its siblings.
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    show();
    raise();
}

void ProgressHud::dismiss()
{
    m_shown = false;
    hide();
}

QString ProgressHud::text() const
{
    return m_label->text();
}
