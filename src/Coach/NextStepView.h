#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>

// The one-button bar at the bottom of the guest screens. The host places it
// (addTo) and decides what the button does.
class NextStepView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    explicit NextStepView(QWidget* parent = nullptr);

    QPushButton* button() const { return m_button; }
    void setButton(QPushButton* button) { m_button = button; }

    // Adds a new bar to the view: full width, on its bottom edge, 44 points high.
    static NextStepView* addTo(QWidget* view);

    // Enabled only once the guest "0" has a stored result; pale until then.
    void refreshTheButtonState();

private:
    QPointer<QPushButton> m_button;
};
