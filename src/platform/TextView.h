#pragma once

#include "platform/DelegatePointer.h"

#include <QPlainTextEdit>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TextView;

// A stretch of a text in UTF-16 code units.
struct TextRange {
    int location = 0;
    int length = 0;
    bool operator==(const TextRange&) const = default;
};

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    // Asked before every change of the text: the range it replaces and what
    // goes there. False keeps the text as it is.
    virtual bool textView(TextView* textView, TextRange shouldChangeTextInRange, const QString& replacementText)
    {
        Q_UNUSED(textView);
        Q_UNUSED(shouldChangeTextInRange);
        Q_UNUSED(replacementText);
        return true;
    }
    // After each change that was let through.
    virtual void textViewDidChange(TextView* textView) { Q_UNUSED(textView); }
    virtual void textViewDidBeginEditing(TextView* textView) { Q_UNUSED(textView); }
    virtual void textViewDidEndEditing(TextView* textView) { Q_UNUSED(textView); }
};

// A multi-line text area whose delegate decides on every change before it
// happens, whatever makes it: typing, deleting, cutting, pasting, a drop, or
// text an input method commits. While an input method composes, the
// composed part is marked text: part of text() at markedTextRange(), not yet
// committed. There is no undo: a change comes only through the delegate.
// A finger drag scrolls the text, as on the phone, and selects nothing; a
// tap places the cursor where it lands. Selection stays with the keyboard
// (and a double tap's word).
class TextView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextView(QWidget* parent = nullptr);

    void setDelegate(TextViewDelegate* delegate) { m_delegate = delegate; }

    // The text as shown, marked text included.
    QString text() const;
    // Replaces the whole text without asking or reporting; ends a
    // composition; the cursor goes to the end.
    void setText(const QString& text);

    bool hasMarkedText() const { return !m_marked.isEmpty(); }
    // Where the marked text sits in text(); empty without one.
    TextRange markedTextRange() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Lets the base make its edit, then takes it back and asks the delegate
    // for it as one change; done again when the delegate agrees.
    void proposeThrough(const std::function<void()>& edit);
    bool ask(TextRange range, const QString& replacement);
    void clearComposition();
    void beginTouch(const QMouseEvent* event);

    // A left-button touch on the text, from its press to its release.
    struct Touch {
        QPoint pressedAt;
        int scrolledFrom = 0;
        bool dragging = false;
        // Handed to the base on a tap's release; none after a double tap.
        std::unique_ptr<QMouseEvent> press;
    };

    DelegatePointer<TextViewDelegate> m_delegate;
    std::optional<Touch> m_touch;
    QString m_marked;
    int m_markedAt = 0;
    bool m_inTrial = false;
};
