/*
 * Counts a code button's wait down by one each tick. start resets the value to 120, switches the
 * button off and starts a timer made on first use. Each tick lowers the value and retitles the
 * button; once the value reaches enableAt, the timer stops, the value returns to 120 and the
 * button comes back with its enabled title. Title and enable steps do nothing once the button is
 * gone.
 */
#include "Account/CaptchaCountdown.h"

#include "platform/PlatformClock.h"

#include <QPushButton>

CaptchaCountdown::CaptchaCountdown(QPushButton* button, int enableAt, QObject* parent)
    : QObject(parent)
    , m_button(button)
    , m_enableAt(enableAt)
    , m_enabledTitle(button ? button->text() : QString())
{
}

void CaptchaCountdown::showTitle()
{
    if (!m_button)
        return;
    m_button->setText(m_button->isEnabled() ? m_enabledTitle
                                            : QStringLiteral("重新获取(%1s)").arg(m_value));
}

void CaptchaCountdown::setButtonEnabled(bool enabled)
{
    if (!m_button)
        return;
    m_button->setEnabled(enabled);
    showTitle();
}

void CaptchaCountdown::start()
{
    if (!m_timer) {
        m_timer = new PlatformTimer(this);
        connect(m_timer, &PlatformTimer::timeout, this, &CaptchaCountdown::refreshTheCaptureBtnTitle);
    }
    m_value = kSeconds;
    setButtonEnabled(false);
    m_timer->start(kTickMs, true);
}

void CaptchaCountdown::stop()
{
    if (m_timer)
        m_timer->stop();
}

bool CaptchaCountdown::isRunning() const
{
    return m_timer && m_timer->isActive();
}

void CaptchaCountdown::refreshTheCaptureBtnTitle()
{
    --m_value;
    showTitle();
    // With enableAt 0, the button returns after 120 ticks; with 1, it returns after 119 ticks, and
    // the "(1s)" title is replaced at once.
    if (m_value <= m_enableAt) {
        stop();
        m_value = kSeconds;
        setButtonEnabled(true);
    }
}
