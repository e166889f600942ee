/*
 * Checks the push client and the phone application singletons. The client id is made at first
 * start and kept in a private file. A local socket server accepts pushes only from connections
 * whose first line is the key written beside it. Each line is parsed as a payload or a remote
 * notification, and remote registration is answered. PushClientTest resets both singletons before
 * and after each test and installs its own delegates, so callbacks from one test cannot reach
 * another. Tests process events after start, because state and id arrive on the next event-loop
 * turn.
 */
#include "support/AppTestCase.h"
#include "support/LogCapture.h"

#include "platform/AppPaths.h"
#include "platform/PhoneApplication.h"
#include "platform/PushClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTest>

namespace {
namespace push_client_test {

// What the push client told, one line per callback.
class Recorder : public PushClientDelegate {
public:
    // Each callback becomes one text line, so a whole sequence compares in one equality; payload
    // ids are also kept apart for fetching.
    void pushClientDidRegister(const QString& clientId) override { heard.append(QStringLiteral("id ") + clientId); }
    void pushClientDidReceivePayload(const QString& payloadId, const QString& taskId, const QString& messageId,
                                     const QString& appId) override
    {
        payloads.append(payloadId);
        heard.append(QStringLiteral("payload %1 %2 %3").arg(taskId, messageId, appId));
    }
    // Not under test, so left empty.
    void pushClientDidSendMessage(const QString&, int) override {}
    void pushClientDidFail(const QString& error) override { heard.append(QStringLiteral("fail ") + error); }
    void pushClientStateChanged(int state) override { heard.append(QStringLiteral("state %1").arg(state)); }
    void pushClientDidSetMode(bool, const QString&) override {}

    QStringList heard;
    QStringList payloads;
};

// The phone's side: remote notifications and the registration's answers.
class PhoneDelegate : public ApplicationLifeCycleDelegate {
public:
    // Each kind of answer goes in its own list so the registration test can count them separately.
    void applicationDidReceiveRemoteNotification(const QVariantMap& userInfo) override { remote.append(userInfo); }
    void applicationDidRegisterUserNotificationSettings(int types) override { settings.append(types); }
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& token) override
    {
        tokens.append(token);
    }
    void applicationDidFailToRegisterForRemoteNotificationsWithError(const QString& error) override
    {
        failures.append(error);
    }
    QList<QVariantMap> remote;
    QList<int> settings;
    QList<QByteArray> tokens;
    QStringList failures;
};

} // namespace push_client_test
} // namespace

using namespace push_client_test;

class PushClientTest : public AppTestCase {
protected:
    void SetUp() override
    {
        AppTestCase::SetUp();
        // Both singletons are reset before the delegate is set, so nothing from an earlier test
        // remains.
        PushClient::shared().reset();
        PhoneApplication::shared().reset();
        PhoneApplication::shared().setLifeCycleDelegate(&m_phone);
        PhoneApplication::shared().becomeActive();
    }
    void TearDown() override
    {
        PushClient::shared().reset();
        PhoneApplication::shared().reset();
        AppTestCase::TearDown();
    }
    void start() { PushClient::shared().startSdk(QStringLiteral("app"), QStringLiteral("key"), QStringLiteral("secret"), &m_recorder); }
    // The key the push client left for local senders.
    static QByteArray key()
    {
        QFile file(PushClient::shared().keyPath());
        // Empty when the file cannot be opened, for example after the background removed it.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A local process's connection to the push client: the key as a sender
    // reads it from its file, then the lines as they are.
    std::unique_ptr<QLocalSocket> connectAndSend(const QByteArray& bytes, const QByteArray& firstLine = key())
    {
        // The default first line is read from the key file at call time, so it is the current key;
        // tests pass their own line to act as senders without it.
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(PushClient::shared().serverName());
        EXPECT_TRUE(socket->waitForConnected(2000));
        // Key and body go in one write; the key file ends in a newline, so it forms the first line
        // on its own.
        socket->write(firstLine + bytes);
        socket->flush();
        return socket;
    }

    Recorder m_recorder;
    PhoneDelegate m_phone;
};

TEST_F(PushClientTest, aKeptIdOfAnotherFormIsReplacedAndAGoodOneKept)
{
    const QString good = QStringLiteral("0123456789abcdef0123456789abcdef");
    // A good kept id is 32 lowercase hex digits; the other cases change its case, its length by
    // one either way, or one digit to a non-hex letter, or leave the file empty.
    const struct {
        QByteArray kept;
        bool keptAsItIs;
    } cases[] = {
        {good.toLatin1() + "\n", true},
        {"0123456789ABCDEF0123456789ABCDEF", false},
        {"0123456789abcdef0123456789abcdef0", false},
        {"0123456789abcdef0123456789abcde", false},
        {"0123456789abcdeg0123456789abcdef", false},
        {"", false},
    };
    const QString path = AppPaths::privateFolder(QStringLiteral("PushClient")) + QStringLiteral("/clientid");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept.toStdString());
        QString error;
        ASSERT_TRUE(AppPaths::writePrivateFile(path, c.kept, &error)) << error.toStdString();
        // The reset makes start read the file again instead of keeping the id held in memory.
        PushClient::shared().reset();
        start();
        const QString id = PushClient::shared().clientId();
        // A trailing newline is trimmed and the id kept.
        if (c.keptAsItIs) {
            EXPECT_EQ(id, good);
        } else {
            EXPECT_EQ(id.size(), 32);
            // A replaced id still has 32 characters but differs from what was written.
            EXPECT_NE(id.toLatin1(), c.kept.trimmed());
        }
    }
}

TEST_F(PushClientTest, theClientIdIsMadeOnceKeptOwnerOnlyAndReportedAfterEveryStartOnTheNextTurn)
{
    start();
    const QString id = PushClient::shared().clientId();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(id).hasMatch()) << id.toStdString();
    // Not within the start itself.
    EXPECT_TRUE(m_recorder.heard.isEmpty());
    QCoreApplication::processEvents();
    // State 1 comes before the id.
    EXPECT_EQ(m_recorder.heard, (QStringList{QStringLiteral("state 1"), QStringLiteral("id ") + id}));
    // In the private runtime folder, not in the temporary one all can list;
    // the key beside it, owner-only.
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    ASSERT_FALSE(runtime.isEmpty());
    // The server name is the runtime folder, a fixed prefix and the id; the key path adds .key to
    // it.
    EXPECT_EQ(PushClient::shared().serverName(), runtime + QStringLiteral("/bodyscale-push-") + id);
    EXPECT_EQ(PushClient::shared().keyPath(), PushClient::shared().serverName() + QStringLiteral(".key"));
    // The same name must not appear in the shared temporary folder.
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + QStringLiteral("/bodyscale-push-") + id));
    const QFileInfo keyFile(PushClient::shared().keyPath());
    const QByteArray firstKey = key();
    // 64 key characters plus the newline.
    EXPECT_EQ(firstKey.size(), 65);
    EXPECT_TRUE(firstKey.endsWith('\n'));

    // The data folder holds exactly one file, the id; it and the key must have no group or other
    // read or write bits.
    const QFileInfoList kept = QDir(AppPaths::dataRoot() + QStringLiteral("/PushClient")).entryInfoList(QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    for (const QFileInfo& privateFile : {kept[0], keyFile})
        EXPECT_EQ(privateFile.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                  QFileDevice::Permissions()) << privateFile.filePath().toStdString();

    // The background ends the listening and takes the key away; the next
    // start keeps the id, with a new key.
    PushClient::shared().enterBackground();
    EXPECT_FALSE(PushClient::shared().isListening());
    EXPECT_FALSE(QFileInfo::exists(keyFile.filePath()));
    m_recorder.heard.clear();
    start();
    QCoreApplication::processEvents();
    EXPECT_EQ(PushClient::shared().clientId(), id);
    EXPECT_EQ(m_recorder.heard, (QStringList{QStringLiteral("state 1"), QStringLiteral("id ") + id}));
    EXPECT_TRUE(PushClient::shared().isListening());
    EXPECT_FALSE(key().isEmpty());
    // Each start writes a new key, so a key read before the background no longer matches.
    EXPECT_NE(key(), firstKey);
}

TEST_F(PushClientTest, aConnectionWithoutTheKeyIsClosedUnread)
{
    start();
    QCoreApplication::processEvents();
    LogCapture log;
    // Each sender tries two pushes, so one close per connection is told apart from one rejection
    // per line.
    const QByteArray push = R"({"payload": "伪造的消息"})" "\n";
    // Same length as the real key but all zeros, so length alone cannot pass.
    const QByteArray wrongKey = QByteArray(key().size() - 1, '0') + '\n';
    const struct {
        const char* what;
        QByteArray firstLine;
    } senders[] = {
        {"no key at all", QByteArray()},
        {"a wrong key", wrongKey},
        {"the key with more on its line", key().trimmed() + ' ' + QByteArray(300, 'k')},
    };
    for (const auto& sender : senders) {
        SCOPED_TRACE(sender.what);
        log.clear();
        std::unique_ptr<QLocalSocket> socket = connectAndSend(push + push, sender.firstLine);
        // Waiting for the unconnected state shows the server itself closed the connection.
        ASSERT_TRUE(QTest::qWaitFor([&] { return socket->state() == QLocalSocket::UnconnectedState; }, 5000));
        // Exactly one log line per rejected connection.
        EXPECT_EQ(log.lines().filter(QStringLiteral("without the client's key was closed")).size(), 1);
    }
    // None of their pushes came through; a sender that read the key does.
    EXPECT_TRUE(m_recorder.payloads.isEmpty());
    // The default first line is the current key, so this push arrives.
    std::unique_ptr<QLocalSocket> trusted = connectAndSend(push);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder.payloads.size() == 1; }, 5000));
    // Text from rejected pushes never reaches the log.
    EXPECT_FALSE(log.contains(QStringLiteral("伪造")));
}

TEST_F(PushClientTest, payloadAndRemoteLinesArriveAndBadLinesAreLoggedAndDropped)
{
    start();
    QCoreApplication::processEvents();
    LogCapture log;
    QByteArray lines;
    // A numeric messageid comes out as the text 42, and the app id given to start is appended.
    lines += R"({"payload": "你有一条新消息", "taskid": "t-1", "messageid": 42})" "\n";
    lines += "not json\n";
    // This line, the one above and the one below (not JSON, a non-string payload, an array) make
    // up the three counted as neither kind below.
    lines += R"({"payload": 5})" "\n";
    lines += R"(["payload"])" "\n";
    // Longer than kMaxLineBytes, so it is logged separately and not parsed.
    lines += QByteArray(PushClient::kMaxLineBytes + 10, 'x') + "\n";
    // A CRLF ending is accepted.
    lines += R"({"remote": {"aps": {"alert": "hi"}}})" "\r\n";
    // The last line comes without its end before the sender leaves.
    lines += R"({"payload": "末行"})";
    std::unique_ptr<QLocalSocket> sender = connectAndSend(lines);
    // Disconnecting right after the write: the unended last line must still be parsed when the
    // connection closes.
    sender->disconnectFromServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder.payloads.size() == 2 && m_phone.remote.size() == 1; }, 5000));

    // The first two entries are the state and id; the last payload has no task or message id,
    // hence the spaces.
    EXPECT_EQ(m_recorder.heard.mid(2), (QStringList{QStringLiteral("payload t-1 42 app"), QStringLiteral("payload   app")}));
    EXPECT_EQ(QString::fromUtf8(PushClient::shared().retrivePayloadById(m_recorder.payloads[0])), QStringLiteral("你有一条新消息"));
    // Fetched once.
    EXPECT_TRUE(PushClient::shared().retrivePayloadById(m_recorder.payloads[0]).isNull());
    EXPECT_EQ(QString::fromUtf8(PushClient::shared().retrivePayloadById(m_recorder.payloads[1])), QStringLiteral("末行"));
    EXPECT_EQ(m_phone.remote[0].value(QStringLiteral("aps")).toMap().value(QStringLiteral("alert")), QStringLiteral("hi"));
    EXPECT_EQ(log.lines().filter(QStringLiteral("neither a payload nor a remote notification")).size(), 3);
    EXPECT_EQ(log.lines().filter(QStringLiteral("over 64 KiB")).size(), 1);
    // No line's content reaches the log.
    EXPECT_FALSE(log.contains(QStringLiteral("not json")));
}

TEST_F(PushClientTest, anEndlessLineIsDroppedInPiecesAndTheNextLineStillCounts)
{
    start();
    QCoreApplication::processEvents();
    LogCapture log;
    // Three times the limit with no newline yet, so the client must drop the line as it grows
    // rather than wait for its end.
    std::unique_ptr<QLocalSocket> sender = connectAndSend(QByteArray(3 * PushClient::kMaxLineBytes, 'y'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains(QStringLiteral("over 64 KiB")); }, 5000));
    // yyy with a newline ends the long line; the line after it must parse normally.
    sender->write(QByteArray("yyy\n") + R"({"payload": "ok"})" "\n");
    sender->flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder.payloads.size() == 1; }, 5000));
    EXPECT_EQ(PushClient::shared().retrivePayloadById(m_recorder.payloads[0]), QByteArray("ok"));
    // One log line for the whole oversized line, though it arrived as several chunks.
    EXPECT_EQ(log.lines().filter(QStringLiteral("over 64 KiB")).size(), 1);
}

TEST_F(PushClientTest, remoteRegistrationAnswersOnTheNextTurnWithOneTokenOrTheFailureTestsAskFor)
{
    PhoneApplication& phone = PhoneApplication::shared();
    // Both answers come on a later turn, not inside these calls.
    phone.registerUserNotificationSettings(7);
    phone.registerForRemoteNotifications();
    EXPECT_TRUE(m_phone.settings.isEmpty());
    EXPECT_TRUE(m_phone.tokens.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_phone.settings, QList<int>{7});
    ASSERT_EQ(m_phone.tokens.size(), 1);
    // One 32-byte token.
    EXPECT_EQ(m_phone.tokens[0].size(), 32);

    phone.registerForRemoteNotifications();
    QCoreApplication::processEvents();
    ASSERT_EQ(m_phone.tokens.size(), 2);
    // Registering again yields the same token.
    EXPECT_EQ(m_phone.tokens[1], m_phone.tokens[0]);

    // With failure switched on, the next registration gives one failure and no new token.
    phone.setRemoteRegistrationFails(true);
    phone.registerForRemoteNotifications();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_phone.tokens.size(), 2);
    EXPECT_EQ(m_phone.failures.size(), 1);
}
