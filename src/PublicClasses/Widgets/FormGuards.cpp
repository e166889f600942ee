/*
 * Guards for the account forms: a length guard that rolls back any user edit past its cap, the
 * test for when the phone field's clear button hides, and password encryption that alerts instead
 * of handing back an empty result. The guard is a child of its field and keeps the last accepted
 * text, so a refused edit can be undone whole.
 */
#include "PublicClasses/Widgets/FormGuards.h"

#include "PublicClasses/Backend/BackendCipher.h"
#include "PublicClasses/State/AppAlert.h"

#include <QLineEdit>

namespace FormGuards {

LengthGuard::LengthGuard(QLineEdit* field, int cap, std::function<void(const QString&)> changed)
    : QObject(field)
    , m_field(field)
    , m_cap(cap)
    , m_changed(std::move(changed))
    , m_last(field->text())
{
    // textEdited fires only for user edits, not for setText, so text set in code goes unseen until
    // reset() is called.
    connect(field, &QLineEdit::textEdited, this, &LengthGuard::edited);
}

LengthGuard* LengthGuard::attach(QLineEdit* field, int cap, std::function<void(const QString&)> changed)
{
    return new LengthGuard(field, cap, std::move(changed));
}

void LengthGuard::reset()
{
    m_last = m_field->text();
}

void LengthGuard::edited()
{
    const QString before = m_last;
    if (m_field->text().size() > m_cap) {
        // Moves the cursor back by the refused growth: typing at 5 into a full 11-character field
        // gives 12 characters and cursor 6, so 6 - (12 - 11) = 5.
        const int cursor = qMax(0, m_field->cursorPosition() - int(m_field->text().size() - m_last.size()));
        m_field->setText(m_last);
        m_field->setCursorPosition(qMin(cursor, int(m_last.size())));
        return;
    }
    m_last = m_field->text();
    if (m_changed && m_last != before)
        m_changed(before);
}

bool clearButtonHidesAfter(const QString& before, const QString& now, int cursorPosition)
{
    return before.size() - now.size() == 1 && cursorPosition == 0 && before.mid(1) == now;
}

std::optional<QString> encryptedPasswordOrAlert(const QString& password, const QString& failureMessage,
                                                QWidget* controller)
{
    const QString encrypted = BackendCipher::encrypt_rsa_stringNSString(password);
    if (encrypted.isEmpty()) {
        AppAlert::showSystemAlertWithMessage(failureMessage, controller);
        return std::nullopt;
    }
    return encrypted;
}

} // namespace FormGuards
