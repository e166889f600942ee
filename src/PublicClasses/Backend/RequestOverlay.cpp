/*
 * Keeps the show and hide callbacks in one process-wide pair; show and hide forward to them and
 * have no effect while the callback they need is empty.
 */
#include "PublicClasses/Backend/RequestOverlay.h"

#include <utility>

namespace {
struct Operations {
    RequestOverlay::Show show;
    RequestOverlay::Hide hide;
};

Operations& operations()
{
    static Operations current;
    return current;
}
} // namespace

void RequestOverlay::setOperations(Show show, Hide hide)
{
    operations() = {std::move(show), std::move(hide)};
}

void RequestOverlay::show(QWidget* view, const QString& title)
{
    if (operations().show)
        operations().show(view, title);
}

void RequestOverlay::hide(QWidget* view)
{
    if (operations().hide)
        operations().hide(view);
}
