#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QAbstractButton;
class QWidget;

// A button that takes no press for a while: the one whose press is being
// handled holds still while what that press started runs, so a double press
// on a confirm does its work once.
class PressHold : public QObject {
    Q_OBJECT
public:
    ~PressHold() override;

    // Holds the button of the press being handled now (its release, or an
    // action that press put off with `afterRelease`); null when no button's
    // press is being handled.
    static std::unique_ptr<PressHold> ofCurrentPress();

    // Runs `action` `delayMs` later as part of the press being let go now (a
    // form's short wait before it sends): the pressed button takes no press
    // meanwhile, and a hold taken while the action runs holds that button on.
    // Dropped with `context`.
    static void afterRelease(qint64 delayMs, QObject* context, std::function<void()> action);

    QAbstractButton* button() const;

    // The hold lasts on until `screen` hides or goes (a screen on its way
    // out, which no press is to reach again); at once when it is hidden already.
    static void keepUntilHidden(std::unique_ptr<PressHold> hold, QWidget* screen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PressHold(QAbstractButton* button);

    // A QObject pointer: the filter may still hear from a button in its destructor.
    QPointer<QObject> m_button;
    QPointer<QObject> m_screen;
};
