#include "platform/TextView.h"

#include "platform/GestureRecognizer.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

TextView::TextView(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setUndoRedoEnabled(false);
    setTabChangesFocus(true);
}

QString TextView::text() const
{
    QString shown = toPlainText();
    if (!m_marked.isEmpty())
        shown.insert(std::clamp<int>(m_markedAt, 0, shown.size()), m_marked);
    return shown;
}

void TextView::setText(const QString& text)
{
    clearComposition();
    setPlainText(text);
    moveCursor(QTextCursor::End);
}

TextRange TextView::markedTextRange() const
{
    return m_marked.isEmpty() ? TextRange{} : TextRange{m_markedAt, int(m_marked.size())};
}

bool TextView::ask(TextRange range, const QString& replacement)
{
    TextViewDelegate* delegate = m_delegate.get();
    return !delegate || delegate->textView(this, range, replacement);
}

void TextView::proposeThrough(const std::function<void()>& edit)
{
    if (m_inTrial) {
        edit();
        return;
    }
    const QString before = toPlainText();
    const QTextCursor was = textCursor();
    const int anchor = was.anchor();
    const int position = was.position();
    int changedFrom = before.size();
    m_inTrial = true;
    const auto watch = connect(document(), &QTextDocument::contentsChange, this,
                               [&changedFrom](int from, int, int) { changedFrom = std::min(changedFrom, from); });
    edit();
    disconnect(watch);
    m_inTrial = false;
    const QString after = toPlainText();
    if (after == before)
        return;

    // The change is the part between the common head and tail, its start no
    // later than where the document says it began (typing "a" into "aa"
    // changes the place of the cursor, not the end).
    int head = 0;
    const int shorter = int(std::min(before.size(), after.size()));
    while (head < shorter && before[head] == after[head])
        ++head;
    const int start = std::min(head, changedFrom);
    int tail = 0;
    while (tail < shorter - start && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const TextRange range{start, int(before.size()) - start - tail};
    const QString replacement = after.mid(start, after.size() - start - tail);

    // Back to the text before the edit, where the delegate looks at it.
    QTextCursor undo(document());
    undo.setPosition(start);
    undo.setPosition(start + int(replacement.size()), QTextCursor::KeepAnchor);
    undo.insertText(before.mid(start, range.length));
    QTextCursor restored(document());
    restored.setPosition(std::min<int>(anchor, before.size()));
    restored.setPosition(std::min<int>(position, before.size()), QTextCursor::KeepAnchor);
    setTextCursor(restored);

    QPointer<TextView> self(this);
    if (!ask(range, replacement) || !self)
        return;
    // The delegate may have set another text meanwhile.
    if (toPlainText() != before)
        return;
    QTextCursor apply(document());
    apply.setPosition(start);
    apply.setPosition(start + range.length, QTextCursor::KeepAnchor);
    apply.insertText(replacement);
    setTextCursor(apply);
    m_delegate.call(&TextViewDelegate::textViewDidChange, this);
}

void TextView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        event->accept();
        return;
    }
    proposeThrough([&] { QPlainTextEdit::keyPressEvent(event); });
}

void TextView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QPlainTextEdit::mousePressEvent(event);
        return;
    }
    // Nothing yet: a drag scrolls, a tap places the cursor when it lets go.
    beginTouch(event);
    m_touch->press.reset(event->clone());
    event->accept();
}

void TextView::beginTouch(const QMouseEvent* event)
{
    m_touch.emplace();
    m_touch->pressedAt = event->position().toPoint();
    m_touch->scrolledFrom = verticalScrollBar()->value();
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second tap selects its word; a move from there scrolls as well.
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        beginTouch(event);
}

void TextView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_touch && !(event->buttons() & Qt::LeftButton))
        m_touch.reset(); // its release went elsewhere
    if (!m_touch) {
        QPlainTextEdit::mouseMoveEvent(event);
        return;
    }
    event->accept();
    const QPoint moved = event->position().toPoint() - m_touch->pressedAt;
    if (!m_touch->dragging && moved.manhattanLength() <= GestureRecognizer::kTapSlop)
        return;
    m_touch->dragging = true;
    // The bar counts lines: the text follows the finger line by line.
    const int lineHeight = qMax(1, fontMetrics().lineSpacing());
    verticalScrollBar()->setValue(m_touch->scrolledFrom - qRound(qreal(moved.y()) / lineHeight));
}

void TextView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_touch || event->button() != Qt::LeftButton) {
        QPlainTextEdit::mouseReleaseEvent(event);
        return;
    }
    const Touch touch = std::move(*m_touch);
    m_touch.reset();
    if (touch.press && !touch.dragging)
        QPlainTextEdit::mousePressEvent(touch.press.get());
    // The base ends what it saw begin: the tap, or the double tap.
    if (!touch.press || !touch.dragging)
        QPlainTextEdit::mouseReleaseEvent(event);
    event->accept();
}

void TextView::insertFromMimeData(const QMimeData* source)
{
    proposeThrough([&] { QPlainTextEdit::insertFromMimeData(source); });
}

void TextView::dropEvent(QDropEvent* event)
{
    // A move within the view takes the text out and puts it in: one change.
    proposeThrough([&] { QPlainTextEdit::dropEvent(event); });
}

void TextView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu's cut, delete and paste change the text while it is open.
    proposeThrough([&] { QPlainTextEdit::contextMenuEvent(event); });
}

void TextView::inputMethodEvent(QInputMethodEvent* event)
{
    const QString committed = event->commitString();
    const QString composing = event->preeditString();
    if (committed.isEmpty() && composing == m_marked && event->replacementLength() == 0) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // What the event puts where the marked text (or the selection) is.
    const QTextCursor cursor = textCursor();
    TextRange range = m_marked.isEmpty()
        ? TextRange{cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()}
        : markedTextRange();
    if (event->replacementLength() > 0 && m_marked.isEmpty()) {
        range.location = std::max(0, cursor.position() + event->replacementStart());
        range.length = event->replacementLength();
    }
    QPointer<TextView> self(this);
    if (!ask(range, committed + composing)) {
        if (self)
            clearComposition();
        return;
    }
    if (!self)
        return;
    QPlainTextEdit::inputMethodEvent(event);
    m_marked = composing;
    m_markedAt = textCursor().position();
    m_delegate.call(&TextViewDelegate::textViewDidChange, this);
}

void TextView::clearComposition()
{
    if (m_marked.isEmpty())
        return;
    m_marked.clear();
    QInputMethodEvent end;
    QPlainTextEdit::inputMethodEvent(&end);
}

void TextView::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    m_delegate.call(&TextViewDelegate::textViewDidBeginEditing, this);
}

void TextView::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // Leaving commits what was being composed, as it stands.
    if (!m_marked.isEmpty()) {
        const QString marked = m_marked;
        QInputMethodEvent commit;
        commit.setCommitString(marked);
        inputMethodEvent(&commit);
    }
    m_delegate.call(&TextViewDelegate::textViewDidEndEditing, this);
}
