/*
 * A line edit that offers no clipboard or select-all actions. Its constructor turns off the
 * context menu and dragging. Its key handler swallows the copy, cut, paste and select-all
 * shortcuts before QLineEdit sees them, and canPerformAction refuses every action.
 */
#include "PublicClasses/Widgets/MyUITextField.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>

MyUITextField::MyUITextField(QWidget* parent)
    : QLineEdit(parent)
{
    setContextMenuPolicy(Qt::PreventContextMenu);
    setDragEnabled(false);
}

bool MyUITextField::canPerformAction(const QString& action) const
{
    Q_UNUSED(action);
    return false;
}

void MyUITextField::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepting the event without calling QLineEdit means no menu is ever built.
    event->accept();
}

void MyUITextField::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)
        || event->matches(QKeySequence::Paste) || event->matches(QKeySequence::SelectAll)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
