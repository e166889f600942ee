#pragma once

#include "platform/PlatformClock.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

// Tap, right or left swipe and long press on a view, recognised from mouse events
// (touches reach Qt as mouse events too) anywhere in the view's tree. A
// recognizer lives as long as its view. The deepest view's recognizer wins;
// a tap on a button belongs to the button, a sideways swipe that begins
// on a ScrollView that scrolls sideways to the scroll view, and a touch on a
// view that lets no press through to its parents (WA_NoMousePropagation) to
// none around it.
class GestureRecognizer : public QObject {
    Q_OBJECT
public:
    enum class Kind { Tap, RightSwipe, LeftSwipe, LongPress };

    static constexpr int kSwipeMinDistance = 50;
    static constexpr int kTapSlop = 10;
    static constexpr qint64 kLongPressMs = 500;

    static GestureRecognizer* addTap(QWidget* view, std::function<void()> action);
    static GestureRecognizer* addRightSwipe(QWidget* view, std::function<void()> action);
    static GestureRecognizer* addLeftSwipe(QWidget* view, std::function<void()> action);
    static GestureRecognizer* addLongPress(QWidget* view, std::function<void()> action);

    Kind kind() const { return m_kind; }
    QWidget* view() const { return m_view; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Runs the action as a recognised gesture would.
    void trigger();
    // Where the recognised gesture began, in the view's coordinates (a swipe
    // on a list needs its row); the view's centre for trigger().
    QPoint startLocation() const { return m_startLocation; }
    void triggerFrom(const QPoint& startInView);

    static QList<GestureRecognizer*> recognizersOf(const QWidget* view);

    // Starts following every press to its release, as the first recogniser
    // does: a scroll view needs it for the drags that begin on its content.
    static void followTouches();

    // The widget a press is being let go on, while that release is handled
    // (a button's click runs then); null at any other time.
    static QWidget* releasingWidget();

private:
    GestureRecognizer(QWidget* view, Kind kind, std::function<void()> action);

    QPointer<QWidget> m_view;
    Kind m_kind;
    std::function<void()> m_action;
    bool m_enabled = true;
    QPoint m_startLocation;
};
