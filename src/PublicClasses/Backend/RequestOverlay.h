#pragma once

#include <QString>

#include <functional>

class QWidget;

// How a running request shows itself: the app's loading view over a view.
// The widgets layer owns that view, so the composition root hands in the
// two operations; until then nothing is shown.
class RequestOverlay {
public:
    using Show = std::function<void(QWidget* view, const QString& title)>;
    using Hide = std::function<void(QWidget* view)>;

    RequestOverlay() = delete;

    static void setOperations(Show show, Hide hide);
    static void show(QWidget* view, const QString& title);
    static void hide(QWidget* view);
};
