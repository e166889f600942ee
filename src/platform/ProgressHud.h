#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class ImageView;
class QLabel;

// The look of every waiting overlay: a dark translucent rounded box with a
// spinner above a white text, readable over any page.
struct WaitingPanel {
    QWidget* box = nullptr;
    ImageView* spinner = nullptr;
    QLabel* label = nullptr;

    // The box is named `name` (its style sheet is scoped to it) and filled
    // with `background`, a style sheet colour.
    static WaitingPanel make(QWidget* parent, const QString& name, int spinnerSize,
                             const QString& background = QStringLiteral("rgba(0, 0, 0, 75%)"));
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
