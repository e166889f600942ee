/*
 * Builds the test harness around an in-process StandinBackend. startDemoStandin creates the
 * backend, seeds the demo account and starts it listening. StandinFixture::SetUp then points
 * BackendSettings at it, so the app's RequestManager talks to it. Requests go through call(),
 * which spins the Qt event loop until a callback fires, and login() stores a successful answer's
 * token and id in Session. Every line the backend prints is kept in m_console, where
 * lastCodeOnConsole finds six-digit codes.
 */
#include "StandinFixture.h"

#include "support/DevKeys.h"

#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Backend/RequestManager.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/PlatformClock.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>

#include <memory>

ProfileUpdate demoProfile()
{
    ProfileUpdate profile;
    profile.userName = QStringLiteral("演示用户");
    profile.birthDate = QDate(1990, 1, 20);
    profile.gender = 1;
    profile.height = 175;
    return profile;
}

QVariantMap registrationForm(const QString& phone, const QString& name)
{
    // Every value is a QString, numbers included, and QQ and WeChat are sent as null strings, so
    // those keys are present but empty.
    return {{QStringLiteral("UserName"), name},
            {QStringLiteral("Phone"), phone},
            {QStringLiteral("Birthdate"), QStringLiteral("2001-3-5")},
            {QStringLiteral("Gender"), QStringLiteral("2")},
            {QStringLiteral("Height"), QStringLiteral("162")},
            {QStringLiteral("QQ"), QString()},
            {QStringLiteral("WeChat"), QString()},
            {QStringLiteral("DeviceNumber"), QStringLiteral("desktop")},
            {QStringLiteral("Source"), QStringLiteral("1")}};
}

StandinApi::CoachDemo demoCoach(qint64 demoUserId)
{
    StandinApi::CoachDemo demo;
    demo.advisorId = QStringLiteral("YH20161205");
    demo.advisorPin = QByteArrayLiteral("880512");
    demo.coachPhone = QStringLiteral("13800000002");
    demo.password = kDemoPassword;
    demo.demoUserId = demoUserId;
    return demo;
}

std::unique_ptr<StandinBackend> startDemoStandin(const ProfileUpdate& profile, qint64* demoId,
                                                 StandinBackend::Options options)
{
    // Any clock the caller passed is replaced, so a test that puts PlatformClock into manual mode
    // moves the backend's time as well.
    options.clock = [] { return PlatformClock::instance().now(); };
    auto backend = std::make_unique<StandinBackend>(options);
    // ADD_FAILURE records a non-fatal failure and lets the function return nullptr, leaving the
    // caller to stop the test.
    if (!backend->setupError().isEmpty()) {
        ADD_FAILURE() << backend->setupError().toStdString();
        return nullptr;
    }
    *demoId = backend->seedAccount(QString::fromLatin1(kDemoPhone), kDemoPassword, profile);
    // A zero from either call is read as failure; if seeding returns 0, listenLocal is never
    // called because of the short-circuit.
    if (*demoId == 0 || backend->listenLocal(0) == 0) {
        ADD_FAILURE() << "the stand-in did not seed its demo account or listen";
        return nullptr;
    }
    return backend;
}

void StandinFixture::SetUp()
{
    UiTestCase::SetUp();
    StandinBackend::Options options;
    options.tokenLifetimeSeconds = kTokenLifetimeSeconds;
    // The lambda captures this, which is safe only because TearDown destroys the backend while the
    // fixture is still alive.
    options.console = [this](const QString& line) { m_console.append(line); };
    m_backend = startDemoStandin(demoProfile(), &m_demoId, options);
    // ASSERT_NE ends SetUp here on failure, so the lines below never dereference a null m_backend.
    ASSERT_NE(m_backend, nullptr);
    BackendSettings::setBaseURL(m_backend->baseURL());
    // The app encrypts passwords with the development public key, whose private half DevKeys gives
    // the backend side.
    BackendSettings::setRsaPublicKeyPath(DevKeys::publicKeyPath());
}

void StandinFixture::TearDown()
{
    // The backend goes first, so its connections close and no console callback reaches m_console
    // during the rest of TearDown.
    m_backend.reset();
    // Runs pending deleteLater deletions now, so this test's request objects are not freed during
    // the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    BackendSettings::setBaseURL(QString());
    BackendSettings::setRsaPublicKeyPath(QString());
    UiTestCase::TearDown();
}

QString lastCodeOnConsole(const QStringList& console)
{
    // Matches a full-width colon followed by exactly six digits at the end of a line; being
    // static, the pattern is compiled once.
    static const QRegularExpression code(QStringLiteral("：(\\d{6})$"));
    // Walks from the newest line back, so the latest code wins: lines ending "：111111" then
    // "：222222" give "222222". With no match, or an empty list, the result is a null QString.
    for (auto line = console.crbegin(); line != console.crend(); ++line) {
        const QRegularExpressionMatch match = code.match(*line);
        if (match.hasMatch())
            return match.captured(1);
    }
    return QString();
}

QString StandinFixture::lastSmsCode() const
{
    return lastCodeOnConsole(m_console);
}

QJsonObject StandinFixture::call(bool isGet, const char* path, const QVariantMap& parameters)
{
    // Shared with the callbacks, which may come after a wait that gave up.
    struct Outcome {
        bool done = false;
        QJsonObject answer;
    };
    const auto outcome = std::make_shared<Outcome>();
    // The path is appended as is, so it must carry its own leading slash, as "/User/LoginExt"
    // does.
    const QString url = BackendSettings::baseURL() + QLatin1String(path);
    auto success = [outcome](RequestTask*, const QJsonObject& json) {
        outcome->answer = json;
        outcome->done = true;
    };
    // A failure also ends the wait but leaves answer empty, so a transport error returns {}
    // without a timeout failure.
    auto failure = [outcome](RequestTask*, const RequestError&) { outcome->done = true; };
    if (isGet)
        RequestManager::GET(url, parameters, success, failure);
    else
        RequestManager::POST(url, parameters, success, failure);
    // On timeout this records a non-fatal failure naming the path, and the empty answer is
    // returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome->done; }, kAnswerWaitMs)) << path;
    return outcome->answer;
}

QJsonObject StandinFixture::get(const char* path, const QVariantMap& parameters)
{
    return call(true, path, parameters);
}

QJsonObject StandinFixture::post(const char* path, const QVariantMap& parameters)
{
    return call(false, path, parameters);
}

QJsonObject StandinFixture::login(const QString& phone, const QString& password)
{
    const QJsonObject answer = get("/User/LoginExt", {{QStringLiteral("phone"), phone},
                                                      {QStringLiteral("pwd"), Unity::encrypt_rsa_stringNSString(password)}});
    // Only a success answer updates Session; a refused login leaves the earlier token and login id
    // in place.
    if (ReplyEnvelope::status(answer) == ReplyEnvelope::kSuccess) {
        Session::instance()->setToken(answer.value(QStringLiteral("token")).toString());
        // toInteger yields 0 when data or id is missing, so the stored login id is then "0".
        Session::instance()->setCurrentLoginID(
            QString::number(answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toInteger()));
    }
    return answer;
}
