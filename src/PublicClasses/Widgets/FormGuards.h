#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

// The rules the account forms share for what is typed.
namespace FormGuards {

// A field that refuses, whole, any change that would make it longer than
// `cap` characters (a typed key as a paste). `changed` runs after every
// accepted change with the text before it. Returns the guard (owned by the
// field); call reset() after setting the text in code.
class LengthGuard : public QObject {
    Q_OBJECT
public:
    static LengthGuard* attach(QLineEdit* field, int cap, std::function<void(const QString& before)> changed = {});
    // Takes the field's current text as the last accepted one.
    void reset();

private:
    LengthGuard(QLineEdit* field, int cap, std::function<void(const QString& before)> changed);
    void edited();

    QLineEdit* m_field;
    int m_cap;
    std::function<void(const QString&)> m_changed;
    QString m_last;
};

// The phone field's clear button: every edit shows it but one that removed
// exactly the first character, which hides it.
bool clearButtonHidesAfter(const QString& before, const QString& now, int cursorPosition);

// The encrypted form of a password, or, when the backend's key cannot be
// read, nothing after an alert with `failureMessage`: no password may travel
// or be stored in the clear.
std::optional<QString> encryptedPasswordOrAlert(const QString& password, const QString& failureMessage,
                                                QWidget* controller = nullptr);

} // namespace FormGuards
