#pragma once

#include <QPointer>
#include <QWidget>

class NavigationController;

// The app's one top-level window, the size of the phone's screen. Its root is
// a navigation controller; alerts and overlays lie above it.
class PhoneWindow : public QWidget {
    Q_OBJECT
public:
    explicit PhoneWindow(QWidget* parent = nullptr);
    ~PhoneWindow() override;

    // The window on which the app's screens are shown.
    static PhoneWindow* keyWindow();
    void makeKeyAndVisible();

    NavigationController* rootViewController() const;
    // Replaces the root: the old one's screen disappears and the old root goes away.
    void setRootViewController(NavigationController* root);

    // The shake stand-in: the screen in front is told (Ctrl+Shift+Z in the app).
    void shake();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<NavigationController> m_root;
};
