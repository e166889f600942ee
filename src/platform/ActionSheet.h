#pragma once

#include "platform/DelegatePointer.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class ActionSheet;
class QPushButton;

// Told about a sheet's life: just before it shows (its buttons exist and may
// be restyled), and which button was tapped.
class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void willPresentActionSheet(ActionSheet* actionSheet) { Q_UNUSED(actionSheet); }
    virtual void actionSheet(ActionSheet* actionSheet, int clickedButtonAtIndex)
    {
        Q_UNUSED(actionSheet);
        Q_UNUSED(clickedButtonAtIndex);
    }
};

// A list of choices rising from the bottom of the window over a dimmed
// layer: an optional title, the destructive button first (red), the other
// buttons, and the cancel button last, set apart. Showing it returns at
// once; tapping a button closes it, then tells the delegate.
class ActionSheet : public QWidget {
    Q_OBJECT
public:
    enum class Style { Default, BlackTranslucent, BlackOpaque };

    // A null title is no title; a null destructive or cancel title is no such button.
    ActionSheet(const QString& title, ActionSheetDelegate* delegate, const QString& cancelButtonTitle,
                const QString& destructiveButtonTitle, const QStringList& otherButtonTitles = QStringList());
    ~ActionSheet() override;

    // Shown over the whole window of the view (the key window without one).
    void showInView(QWidget* view);

    QString title() const { return m_title; }
    QStringList buttonTitles() const { return m_buttonTitles; }
    int numberOfButtons() const { return int(m_buttonTitles.size()); }
    // -1 when the sheet has no such button.
    int cancelButtonIndex() const { return m_cancelIndex; }
    int destructiveButtonIndex() const { return m_destructiveIndex; }
    // The button's widget, for a delegate that restyles it before the sheet shows.
    QPushButton* buttonAtIndex(int index) const;

    Style actionSheetStyle() const { return m_style; }
    void setActionSheetStyle(Style style);

    qint64 tag() const;
    void setTag(qint64 tag);

    // What a tap on the button does.
    void clickButtonAtIndex(int index);

    // Open sheets, oldest first.
    static QList<ActionSheet*> visibleSheets();
    static ActionSheet* lastSheet();

Q_SIGNALS:
    void clicked(int buttonIndex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void placePanel();

    QString m_title;
    QStringList m_buttonTitles;
    int m_cancelIndex = -1;
    int m_destructiveIndex = -1;
    Style m_style = Style::Default;
    DelegatePointer<ActionSheetDelegate> m_delegate;
    QWidget* m_panel = nullptr;
    QList<QPushButton*> m_buttons;
    bool m_closed = false;
};
