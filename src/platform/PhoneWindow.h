#pragma once

#include <QWidget>

// The app's one top-level window, the size of the phone's screen.
class PhoneWindow : public QWidget {
    Q_OBJECT
public:
    explicit PhoneWindow(QWidget* parent = nullptr);

    // The window on which the app's screens are shown (the last one made).
    static PhoneWindow* keyWindow();
    void makeKeyAndVisible();
};
