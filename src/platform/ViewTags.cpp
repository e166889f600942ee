/*
 * Stores an integer tag on a widget as a dynamic property, and finds a tagged widget by checking
 * the given view first, then its widget children depth first.
 */
#include "platform/ViewTags.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kTagProperty = "_viewTag";
}

namespace ViewTags {

void setTag(QWidget* view, qint64 tag)
{
    if (view)
        view->setProperty(kTagProperty, tag);
}

qint64 tag(const QWidget* view)
{
    // A null or untagged view reads 0, since a missing property converts to 0; a lookup of 0
    // therefore matches the first untagged view.
    return view ? view->property(kTagProperty).toLongLong() : 0;
}

QWidget* viewWithTag(QWidget* root, qint64 wanted)
{
    if (!root)
        return nullptr;
    if (tag(root) == wanted)
        return root;
    for (QObject* child : root->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // A top-level child (a separate window) is not inside this view.
        if (!widget || widget->isWindow())
            continue;
        if (QWidget* found = viewWithTag(widget, wanted))
            return found;
    }
    return nullptr;
}

} // namespace ViewTags
