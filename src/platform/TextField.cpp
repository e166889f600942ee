#include "platform/TextField.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {
namespace text_field {

// The stretch of `before` that an edit replaced to give `after`, with the
// cursor after the edit at `cursor`: what follows the cursor was kept, so
// the change ends there ("1" deleted from the front of "11" is the first
// "1", not the second).
TextRange changedRange(const QString& before, const QString& after, int cursor, QString* replacement)
{
    int tail = int(after.size()) - std::clamp<int>(cursor, 0, after.size());
    if (tail > before.size() || !before.endsWith(QStringView(after).right(tail))) {
        tail = 0;
        const int shorter = int(std::min(before.size(), after.size()));
        while (tail < shorter && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
            ++tail;
    }
    const int beforeEnd = int(before.size()) - tail;
    const int afterEnd = int(after.size()) - tail;
    int head = 0;
    while (head < beforeEnd && head < afterEnd && before[head] == after[head])
        ++head;
    *replacement = after.mid(head, afterEnd - head);
    return {head, beforeEnd - head};
}

} // namespace text_field
} // namespace

TextField::TextField(QWidget* parent)
    : QLineEdit(parent)
{
}

void TextField::paintEvent(QPaintEvent* event)
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The line edit's own margins around its text: 2 points across, 1 down.
    const QRect area = style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                           .marginsRemoved(textMargins())
                           .adjusted(2, 1, -2, -1);
    if (hasFocus() || echoMode() != Normal || fontMetrics().horizontalAdvance(text()) <= area.width()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(area, int(QStyle::visualAlignment(layoutDirection(), alignment())),
                     fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}

void TextField::proposeThrough(const std::function<void()>& edit)
{
    if (m_inTrial) {
        edit();
        return;
    }
    const QString before = text();
    const int cursorBefore = cursorPosition();
    const int selectedFrom = selectionStart();
    const int selectedLength = int(selectedText().size());
    m_inTrial = true;
    {
        const QSignalBlocker quiet(this);
        edit();
    }
    m_inTrial = false;
    const QString after = text();
    const int cursorAfter = cursorPosition();
    if (after == before)
        return;

    QString replacement;
    const TextRange range = text_field::changedRange(before, after, cursorAfter, &replacement);
    {
        // Back to the text before the edit, where the delegate looks at it.
        const QSignalBlocker quiet(this);
        setText(before);
        if (selectedFrom >= 0 && selectedLength > 0)
            setSelection(selectedFrom, selectedLength);
        else
            setCursorPosition(cursorBefore);
    }
    QPointer<TextField> self(this);
    TextFieldDelegate* delegate = m_delegate.get();
    if (delegate && !delegate->textField(this, range, replacement))
        return;
    // The delegate may have set another text meanwhile.
    if (!self || text() != before)
        return;
    setText(after);
    setCursorPosition(cursorAfter);
    Q_EMIT textEdited(after);
}

void TextField::keyPressEvent(QKeyEvent* event)
{
    // The return key changes nothing and is reported as it is.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    proposeThrough([&] { QLineEdit::keyPressEvent(event); });
}

void TextField::inputMethodEvent(QInputMethodEvent* event)
{
    proposeThrough([&] { QLineEdit::inputMethodEvent(event); });
}

void TextField::dropEvent(QDropEvent* event)
{
    proposeThrough([&] { QLineEdit::dropEvent(event); });
}

void TextField::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu's cut, delete and paste change the text while it is open.
    proposeThrough([&] { QLineEdit::contextMenuEvent(event); });
}
