/*
 * Keeps a process-wide table from layout name to builder. load calls the builder for an owner and
 * makes the result the owner's child.
 */
#include "platform/LayoutLoader.h"

#include "platform/LogCategories.h"

#include <QHash>
#include <QWidget>

namespace LayoutLoader {

namespace {
QHash<QString, Builder>& registry()
{
    static QHash<QString, Builder> layouts;
    return layouts;
}
} // namespace

bool registerLayout(const QString& name, Builder builder)
{
    // A second registration under a name replaces the first; the result is always true.
    registry().insert(name, builder);
    return true;
}

bool has(const QString& name)
{
    return registry().contains(name);
}

QWidget* load(const QString& name, QWidget* owner)
{
    const auto it = registry().constFind(name);
    if (it == registry().constEnd()) {
        qCWarning(lcPlatform).noquote() << "no layout named" << name;
        return nullptr;
    }
    QWidget* content = (*it)(owner);
    if (content && owner && content->parentWidget() != owner)
        content->setParent(owner);
    return content;
}

} // namespace LayoutLoader
