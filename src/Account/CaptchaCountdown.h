#pragma once

#include <QObject>
#include <QPointer>

class PlatformTimer;
class QPushButton;

// The SMS-code button's wait: a 1 s timer counting down from 120, the
// button's title "重新获取(%ds)" while it is off and its own title while it is
// on. One timer at most: starting again restarts it.
class CaptchaCountdown : public QObject {
    Q_OBJECT
public:
    static constexpr int kSeconds = 120;
    static constexpr qint64 kTickMs = 1000;

    // `enableAt`: the value at which the button comes back (0 for the forms,
    // 1 for the cancellation, whose display never shows 1).
    CaptchaCountdown(QPushButton* button, int enableAt, QObject* parent);

    // The button's title while on, as the layout gave it.
    void setEnabledTitle(const QString& title) { m_enabledTitle = title; }
    void setButtonEnabled(bool enabled);
    void start();
    void stop();
    bool isRunning() const;
    int captureTimeInterval() const { return m_value; }
    // One second gone.
    void refreshTheCaptureBtnTitle();

private:
    void showTitle();

    QPointer<QPushButton> m_button;
    int m_enableAt;
    int m_value = kSeconds;
    QString m_enabledTitle;
    PlatformTimer* m_timer = nullptr;
};
