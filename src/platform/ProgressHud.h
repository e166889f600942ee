#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class ImageView;
class QLabel;

// The look of every waiting overlay: a dark opaque rounded box with a
// spinner above a white text; nothing of the page under it shows through.
struct WaitingPanel {
    QWidget* box = nullptr;
    ImageView* spinner = nullptr;
    QLabel* label = nullptr;

    // The box's one colour, the dark a translucent black box had over a white page.
    static constexpr QRgb kBackground = 0xff404040;

    // The box is named `name` (its style sheet is scoped to it).
    static WaitingPanel make(QWidget* parent, const QString& name, int spinnerSize);
};

// The one window-level progress overlay: a spinner with a text in a dark box.
// In blocking mode a clear mask over the window takes every touch; otherwise
// touches pass through to the app.
class ProgressHud : public QWidget {
    Q_OBJECT
public:
    static ProgressHud* shared();

    void showText(const QString& text, bool blocksTouches);
    void dismiss();

    bool isShown() const { return m_shown; }
    bool blocksTouches() const { return m_blocking; }
    QString text() const;

private:
    explicit ProgressHud(QWidget* window);
    void attachToKeyWindow();

    QWidget* m_box = nullptr;
    ImageView* m_spinner = nullptr;
    QLabel* m_label = nullptr;
    bool m_shown = false;
    bool m_blocking = false;
};
