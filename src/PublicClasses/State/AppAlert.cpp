/*
 * Shows a parentless one-button alert and returns without waiting for the tap.
 */
#include "PublicClasses/State/AppAlert.h"

#include "platform/AlertView.h"

void AppAlert::showSystemAlertWithMessage(const QString& message, QWidget* viewController)
{
    Q_UNUSED(viewController);
    auto* alert = new AlertView(QStringLiteral("提示"), message, nullptr, QStringLiteral("确认"));
    alert->show();
}
