#pragma once

#include <QString>

class QWidget;

// Layouts by name, standing in for the layout files that come with the app:
// a builder makes the content widget for an owner and wires the owner's
// outlets. Each view class registers the layout named like itself.
namespace LayoutLoader {

// A plain function: registering it at start-up touches none of its code.
using Builder = QWidget* (*)(QWidget* owner);

bool registerLayout(const QString& name, Builder builder);
bool has(const QString& name);
// The layout's content (parented to the owner, not yet placed); null, and a
// log line, when no layout has that name.
QWidget* load(const QString& name, QWidget* owner);

} // namespace LayoutLoader
