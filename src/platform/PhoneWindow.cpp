/*
 * Sets up the app's fixed-size white window and makes the first window created the key window. It
 * also hooks up the shake shortcut, touch following and the fitting of dialogs. The root
 * navigation controller is reparented onto the window, and resizeEvent keeps it covering the
 * window. The root is told when it goes on screen or off screen.
 */
#include "platform/PhoneWindow.h"

#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/NavigationController.h"
#include "platform/PhoneDialogs.h"
#include "platform/ViewController.h"

#include <QKeySequence>
#include <QShortcut>

namespace {
QPointer<PhoneWindow>& keyWindowRef()
{
    // A QPointer clears itself when its window is destroyed, so keyWindow() then returns null.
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
    auto* shakeKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Z")), this);
    connect(shakeKey, &QShortcut::activated, this, &PhoneWindow::shake);
    // Only the first window becomes key here; any later window becomes key only through
    // makeKeyAndVisible().
    if (!keyWindowRef())
        keyWindowRef() = this;
    // Every press of the window is followed, so one press is one action and
    // a label's press is its container's whether or not a screen has a
    // gesture yet.
    GestureRecognizer::followTouches();
    PhoneDialogs::fitEachIntoItsWindow();
}

PhoneWindow::~PhoneWindow()
{
    if (m_root)
        m_root->setOnScreen(false);
}

NavigationController* PhoneWindow::rootViewController() const
{
    return m_root.data();
}

void PhoneWindow::setRootViewController(NavigationController* root)
{
    if (root == m_root)
        return;
    // The old root is told it is off screen and hidden at once. deleteLater frees it only when
    // control returns to the event loop.
    NavigationController* old = m_root;
    if (old) {
        old->setOnScreen(false);
        old->hide();
        old->deleteLater();
    }
    m_root = root;
    if (root) {
        root->setParent(this);
        root->setGeometry(rect());
        // Lowered below the window's other children, so alerts and overlays added to the window
        // stay above it.
        root->lower();
        root->show();
        root->setOnScreen(true);
    }
}

void PhoneWindow::shake()
{
    if (m_root) {
        if (ViewController* top = m_root->topViewController())
            top->motionBegan();
    }
}

void PhoneWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_root)
        m_root->setGeometry(rect());
}

PhoneWindow* PhoneWindow::keyWindow()
{
    return keyWindowRef().data();
}

void PhoneWindow::makeKeyAndVisible()
{
    keyWindowRef() = this;
    show();
    activateWindow();
}
