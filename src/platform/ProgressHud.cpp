#include "platform/ProgressHud.h"

#include "platform/Animation.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageView.h"
#include "platform/PhoneWindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
QPointer<ProgressHud>& sharedHud()
{
    static QPointer<ProgressHud> hud;
    return hud;
}
} // namespace

WaitingPanel WaitingPanel::make(QWidget* parent, const QString& name, int spinnerSize)
{
    WaitingPanel panel;
    panel.box = new QWidget(parent);
    panel.box->setObjectName(name);
    panel.box->setMinimumSize(100, 100);
    panel.box->setMaximumWidth(240);
    auto* column = new QVBoxLayout(panel.box);
    column->setAlignment(Qt::AlignCenter);
    column->setContentsMargins(16, 16, 16, 14);
    column->setSpacing(10);
    panel.spinner = new ImageView(panel.box);
    panel.spinner->setFixedSize(spinnerSize, spinnerSize);
    panel.spinner->setImage(ImageResources::named(QStringLiteral("loading_circle")));
    column->addWidget(panel.spinner, 0, Qt::AlignHCenter);
    panel.label = new QLabel(panel.box);
    panel.label->setAlignment(Qt::AlignCenter);
    panel.label->setWordWrap(true);
    panel.label->setStyleSheet(QStringLiteral("color: white; font-size: 15px;"));
    column->addWidget(panel.label);
    panel.box->setAttribute(Qt::WA_StyledBackground, true);
    panel.box->setStyleSheet(QStringLiteral("#%1 { background: rgba(0, 0, 0, 75%); border-radius: 10px; }").arg(name));
    return panel;
}

ProgressHud* ProgressHud::shared()
{
    if (!sharedHud())
        sharedHud() = new ProgressHud(PhoneWindow::keyWindow());
    sharedHud()->attachToKeyWindow();
    return sharedHud();
}

ProgressHud::ProgressHud(QWidget* window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("ProgressHud"));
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

    QPointer<ImageView> spinner(m_spinner);
    Animation::start(
        this, 1000, [spinner](qreal progress) { if (spinner) spinner->setRotation(progress * 6.2831855); }, {},
        QEasingCurve::Linear, -1);
    hide();
}

void ProgressHud::attachToKeyWindow()
{
    PhoneWindow* window = PhoneWindow::keyWindow();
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
