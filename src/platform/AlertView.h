#pragma once

#include "platform/DelegatePointer.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class AlertView;

// Told which button of an alert was tapped (0 is the cancel button when there is one).
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertView(AlertView* alertView, int clickedButtonAtIndex)
    {
        Q_UNUSED(alertView);
        Q_UNUSED(clickedButtonAtIndex);
    }
};

// A modal alert inside the app's window: a dimmed layer that takes every
// touch and, while it is open, the keyboard, with a box of title, message
// and buttons. Showing it returns at once; several can be open; an alert
// outlives the screen that raised it. Closed, it gives the keyboard back to
// what had it. Return and Escape press only the safe button; Tab stays in.
class AlertView : public QWidget {
    Q_OBJECT
public:
    AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
              const QString& cancelButtonTitle, const QStringList& otherButtonTitles = QStringList());
    ~AlertView() override;

    void show();

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    QStringList buttonTitles() const { return m_buttonTitles; }
    qint64 tag() const;
    void setTag(qint64 tag);

    // What a tap on the button does: the alert closes, then the delegate is told.
    void clickButtonAtIndex(int index);

    // The button that leaves things as they are, which Return and Escape
    // press. The only button of a one-button alert is it by itself; where
    // there are more, the caller names it (the first button is not always
    // the harmless one), and without a name no key presses any. -1 is none.
    int safeButtonIndex() const;
    void setSafeButtonIndex(int index);

    // Open alerts, oldest first.
    static QList<AlertView*> visibleAlerts();
    static AlertView* lastAlert();

Q_SIGNALS:
    void clicked(int buttonIndex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void build();
    void giveTheKeyboardBack();

    QString m_title;
    QString m_message;
    QStringList m_buttonTitles;
    DelegatePointer<AlertViewDelegate> m_delegate;
    int m_safeIndex = -1;
    bool m_closed = false;
    // What had the keyboard when the alert took it.
    QPointer<QWidget> m_focusBefore;
};
