#pragma once

#include <QString>

class QWidget;

// The app's usual alert: "提示", the message and one button "确认". Returns at once.
class AppAlert {
public:
    AppAlert() = delete;

    static void showSystemAlertWithMessage(const QString& message, QWidget* viewController = nullptr);
};
