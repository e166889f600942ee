#include "PhoneWindow.h"

#include "DeviceScreen.h"

#include <QPointer>

namespace {
QPointer<PhoneWindow>& keyWindowRef()
{
    static QPointer<PhoneWindow> window;
    return window;
}
} // namespace

PhoneWindow::PhoneWindow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PhoneWindow"));
    setFixedSize(DeviceScreen::size());
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
}

PhoneWindow* PhoneWindow::keyWindow()
{
    return keyWindowRef().data();
}

void PhoneWindow::makeKeyAndVisible()
{
    keyWindowRef() = this;
    show();
    raise();
    activateWindow();
}
