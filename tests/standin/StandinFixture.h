#pragma once

#include "support/UiTestCase.h"

#include "StandinBackend.h"

#include <QJsonObject>
#include <QStringList>
#include <QVariantMap>

#include <memory>

inline constexpr char kDemoPhone[] = "13800000000";
// How long a test waits for an answer: a login's password digest alone takes
// over a second under the sanitizers, and more on a busy machine.
inline constexpr int kAnswerWaitMs = 30000;
inline constexpr char kDemoPassword[] = "demo123456";

// The last six-digit code the stand-in printed on its console (an SMS or a
// family invitation: "…：123456"); empty when none.
QString lastCodeOnConsole(const QStringList& console);

// The demo account's profile where a test does not need another.
ProfileUpdate demoProfile();

// Registration step 2's form as the app sends it (a woman of 162 cm born
// 2001-3-5).
QVariantMap registrationForm(const QString& phone, const QString& name);

// The coach demo as `--demo` seeds it (coach 13800000002 with the demo
// password, advisor YH20161205 / 880512), the demo account its client.
StandinApi::CoachDemo demoCoach(qint64 demoUserId);

// A stand-in backend in this process on a free port, on the platform clock,
// with the demo account (kDemoPhone / kDemoPassword, this profile) seeded;
// the account's id comes back in demoId.
std::unique_ptr<StandinBackend> startDemoStandin(const ProfileUpdate& profile, qint64* demoId,
                                                 StandinBackend::Options options = {});

// A stand-in backend in this process on a port of its own, with the app's
// client pointed at it (base URL and the development public key) and the
// demo account seeded, on the phone window. Its clock is the platform clock
// in manual mode, so a test moves sessions towards expiry with advance().
class StandinFixture : public UiTestCase {
protected:
    static constexpr const char* kPhone = kDemoPhone;
    static constexpr const char* kPassword = kDemoPassword;
    static constexpr qint64 kTokenLifetimeSeconds = 3600;

    void SetUp() override;
    void TearDown() override;

    StandinBackend& backend() { return *m_backend; }
    qint64 demoId() const { return m_demoId; }
    // What the stand-in printed: log lines and SMS codes.
    const QStringList& console() const { return m_console; }
    // The code of the last SMS the console showed.
    QString lastSmsCode() const;

    // One call through the app's request layer (its headers included),
    // waited for; an empty object when it failed at the transport.
    QJsonObject get(const char* path, const QVariantMap& parameters);
    QJsonObject post(const char* path, const QVariantMap& parameters);

    // The login as the app sends it (phone and RSA password form); on
    // success the token becomes the app's session token.
    QJsonObject login(const QString& phone, const QString& password);

private:
    QJsonObject call(bool isGet, const char* path, const QVariantMap& parameters);

    std::unique_ptr<StandinBackend> m_backend;
    QStringList m_console;
    qint64 m_demoId = 0;
};
