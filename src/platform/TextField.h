#pragma once

#include "platform/DelegatePointer.h"
#include "platform/TextView.h"

#include <QLineEdit>
#include <QString>

#include <functional>

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    // Asked before every change of the text: the range it replaces (UTF-16
    // units of the text before it) and what goes there. False keeps the text
    // as it is.
    virtual bool textField(TextField* textField, TextRange shouldChangeCharactersInRange, const QString& replacementString)
    {
        Q_UNUSED(textField);
        Q_UNUSED(shouldChangeCharactersInRange);
        Q_UNUSED(replacementString);
        return true;
    }
};

// A one-line field whose delegate decides on every change a person makes
// before it happens: typing, deleting, cutting, pasting or a drop. Text set
// in code is not asked about. Like the phone's field, while it is not being
// edited a text too long for it ends in "…" rather than showing its end.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent = nullptr);

    void setDelegate(TextFieldDelegate* delegate) { m_delegate = delegate; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Lets the base make its edit, takes it back and asks the delegate for it
    // as one change; made again when the delegate agrees.
    void proposeThrough(const std::function<void()>& edit);

    DelegatePointer<TextFieldDelegate> m_delegate;
    bool m_inTrial = false;
};
