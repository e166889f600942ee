#include "platform/ProgressHud.h"

#include "platform/Animation.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageView.h"
#include "platform/PhoneWindow.h"
#include "platform/ViewStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
QPointer<ProgressHud>& sharedHud()
{
    static QPointer<ProgressHud> hud;
    return hud;
}
} // namespace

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
    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("progressHudBox"));
    m_box->setMinimumSize(100, 100);
    m_box->setMaximumWidth(240);
    ViewStyle::setBackgroundColor(m_box, QColor(0, 0, 0, 204));
    ViewStyle::setCornerRadius(m_box, 8);
    auto* column = new QVBoxLayout(m_box);
    column->setAlignment(Qt::AlignCenter);
    m_spinner = new ImageView(m_box);
    m_spinner->setFixedSize(37, 37);
    m_spinner->setImage(ImageResources::named(QStringLiteral("loading_circle")));
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_label = new QLabel(m_box);
    m_label->setObjectName(QStringLiteral("progressHudText"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setStyleSheet(QStringLiteral("color: white; font-size: 16px;"));
    column->addWidget(m_label);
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
