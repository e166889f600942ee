#include "StandinFixture.h"

#include "PushSender.h"

#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "platform/PushClient.h"

#include <QJsonArray>
#include <QScopeGuard>

namespace {
namespace message_routes_test {

// Phone of the third account, which owns the foreign message; it differs from the inviter's and
// from kPhone.
constexpr char kOtherPhone[] = "13800000002";

// A missing error field reads as 0 through toInt's default.
int error(const QJsonObject& answer)
{
    return answer.value(QStringLiteral("error")).toInt();
}

// The app's push client's delegate: the pushes it heard of.
class PushInbox : public PushClientDelegate {
public:
    void pushClientDidRegister(const QString&) override {}
    void pushClientDidReceivePayload(const QString& payloadId, const QString& taskId, const QString& messageId,
                                     const QString&) override
    {
        // The payload id is kept so the push test can fetch the body by it, and task and message
        // ids are joined by a space to compare against "t1 <messageId>".
        payloadIds.append(payloadId);
        payloads.append(taskId + QLatin1Char(' ') + messageId);
    }
    void pushClientDidSendMessage(const QString&, int) override {}
    void pushClientDidFail(const QString&) override {}
    void pushClientStateChanged(int) override {}
    void pushClientDidSetMode(bool, const QString&) override {}

    QStringList payloadIds;
    QStringList payloads;
};

} // namespace message_routes_test
} // namespace

using namespace message_routes_test;

// The account's messages: the unread count, pages that mark what they show
// as read, accepting an open request, deleting, and the refusals.
class MessageRoutes : public StandinFixture {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        ProfileUpdate family = demoProfile();
        family.userName = QStringLiteral("家人演示");
        // The inviter is a separate account whose id the family test expects as manager;
        // seedAccount gives 0 on failure.
        m_inviterId = backend().seedAccount(QStringLiteral("13800000001"), "family123456", family);
        ASSERT_NE(m_inviterId, 0);
        // Seeds the demo account's messages, tied to the inviter, before the login.
        ASSERT_TRUE(backend().seedDemoMessages(demoId(), m_inviterId));
        // Logging in last leaves the demo account's session in place for every test; status 0
        // means success.
        ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    }
    // A missing or non-numeric count reads as -1, so a broken answer never passes for zero unread.
    int unread() { return get("/Message/HasMessage", {}).value(QStringLiteral("data")).toInt(-1); }
    QJsonObject accept(const QString& id)
    {
        return post("/Message/UpdateConfirmStatus", {{QStringLiteral("messageId"), id}, {QStringLiteral("confirmStatus"), QStringLiteral("1")}});
    }
    // Reads the store behind the routes and dereferences the optional, so the message must still
    // exist.
    int confirmStatus(const QString& id) { return backend().store().message(id.toLongLong())->confirmStatus; }
    // The page index goes through as a string, so tests can send malformed ones.
    QJsonObject page(const QString& pi) { return get("/Message/GetPager", {{QStringLiteral("pi"), pi}}); }
    static QJsonArray items(const QJsonObject& answer)
    {
        return answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("items")).toArray();
    }
    // The first message of the demo's with this confirm status.
    QString messageWith(int confirmStatus)
    {
        int total = 0;
        // Scans the demo's stored messages in the order the store returns them, and that order
        // decides which one is "first".
        for (const StoredMessage& message : backend().store().messages(demoId(), 100, 1, &total)) {
            if (message.confirmStatus == confirmStatus)
                return QString::number(message.id);
        }
        // Empty when no message has the status.
        return QString();
    }
    qint64 otherAccountsMessage()
    {
        // Seeds a third account and one open message it owns, so tests can check that the demo's
        // session cannot count, accept or delete it.
        const qint64 other = backend().seedAccount(QString::fromLatin1(kOtherPhone), "other123456", demoProfile());
        StoredMessage message;
        message.userId = other;
        message.title = QStringLiteral("别人的消息");
        message.content = QStringLiteral("内容");
        message.confirmStatus = StoredMessage::Open;
        message.updated = QDateTime::currentDateTime();
        // Returns the new message's id; tests treat 0 as failure.
        return backend().store().addMessage(message);
    }

    qint64 m_inviterId = 0;
};

TEST_F(MessageRoutes, pagesOfTenNewestFirstMarkWhatTheyShowAsRead)
{
    // The demo's 25, the newest six unread; another account's unread one does not count.
    ASSERT_NE(otherAccountsMessage(), 0);
    // Six, not seven: the foreign open message is not counted for the demo account.
    EXPECT_EQ(unread(), 6);

    const QJsonObject first = page(QStringLiteral("1"));
    ASSERT_EQ(ReplyEnvelope::status(first), 0);
    // totalcount covers all 25 messages although the page holds ten.
    EXPECT_EQ(first.value(QStringLiteral("data")).toObject().value(QStringLiteral("totalcount")).toInt(), 25);
    const QJsonArray rows = items(first);
    ASSERT_EQ(rows.size(), 10);
    const QJsonObject newest = rows[0].toObject();
    for (const char* key : {"confirmstatus", "content", "headimg", "messageid", "readstatus", "title", "updated"})
        EXPECT_TRUE(newest.contains(QLatin1String(key))) << key;
    // The answer shows the state before the reading.
    EXPECT_EQ(newest.value(QStringLiteral("readstatus")).toInt(), 0);
    EXPECT_EQ(newest.value(QStringLiteral("title")).toString(), QStringLiteral("家庭邀请"));
    EXPECT_EQ(newest.value(QStringLiteral("confirmstatus")).toInt(), 0);
    for (int i = 1; i < rows.size(); ++i) {
        // Each row's updated string is not below the next one's, which is how newest first is
        // checked.
        EXPECT_GE(rows[i - 1].toObject().value(QStringLiteral("updated")).toString(),
                  rows[i].toObject().value(QStringLiteral("updated")).toString());
    }
    // Page 1's ten rows held all six unread messages, so reading it drops the count to zero.
    EXPECT_EQ(unread(), 0);

    // 25 messages at ten a page leave 5 on page 3; page 4 is empty, not an error.
    EXPECT_EQ(items(page(QStringLiteral("3"))).size(), 5);
    EXPECT_EQ(items(page(QStringLiteral("4"))).size(), 0);
    // Zero, negative, non-numeric and empty indexes are each refused as BadParameter.
    for (const QString& bad : {QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("abc"), QString()}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_EQ(error(page(bad)), ErrorCode::BadParameter);
    }
}

TEST_F(MessageRoutes, onlyTheAccountsOwnOpenRequestIsAcceptedAndOnlyItsOwnMessagesDeleted)
{
    const qint64 foreign = otherAccountsMessage();
    const QString open = messageWith(StoredMessage::Open);
    const QString closed = messageWith(StoredMessage::Closed);
    const QString notice = messageWith(StoredMessage::Notice);
    // Unlike the member accept, this one takes any status, so the refusals can send bad ones.
    const auto accept = [this](const QString& id, const QString& status) {
        return post("/Message/UpdateConfirmStatus", {{QStringLiteral("messageId"), id}, {QStringLiteral("confirmStatus"), status}});
    };
    const auto remove = [this](const QString& id) { return post("/Message/DeleteById", {{QStringLiteral("messageId"), id}}); };

    // The initializers run in order before anything is accepted, so every refusal meets the seeded
    // state.
    const struct {
        const char* name;
        QJsonObject answer;
        int error;
    } refusals[] = {
        {"status 2", accept(open, QStringLiteral("2")), ErrorCode::BadParameter},
        {"no status", accept(open, QString()), ErrorCode::BadParameter},
        {"closed", accept(closed, QStringLiteral("1")), 2007},
        {"notice", accept(notice, QStringLiteral("1")), 2007},
        {"foreign", accept(QString::number(foreign), QStringLiteral("1")), ErrorCode::NoSuchRecord},
        {"unknown", accept(QStringLiteral("999999"), QStringLiteral("1")), ErrorCode::NoSuchRecord},
        {"not a number", accept(QStringLiteral("x1"), QStringLiteral("1")), ErrorCode::BadParameter},
        {"delete foreign", remove(QString::number(foreign)), ErrorCode::NoSuchRecord},
        {"delete unknown", remove(QStringLiteral("999999")), ErrorCode::NoSuchRecord},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        EXPECT_EQ(ReplyEnvelope::status(refusal.answer), 1);
        EXPECT_EQ(error(refusal.answer), refusal.error);
        // Every refusal carries status 1, its own code and a non-empty message.
        EXPECT_FALSE(refusal.answer.value(QStringLiteral("error_message")).toString().isEmpty());
    }
    // Nothing of those changed anything.
    EXPECT_EQ(backend().store().message(open.toLongLong())->confirmStatus, StoredMessage::Open);
    EXPECT_EQ(backend().store().message(foreign)->confirmStatus, StoredMessage::Open);

    const QJsonObject accepted = accept(open, QStringLiteral("1"));
    EXPECT_EQ(ReplyEnvelope::status(accepted), 0);
    EXPECT_EQ(accepted.value(QStringLiteral("data")).toString(), QStringLiteral("已同意该请求"));
    EXPECT_EQ(backend().store().message(open.toLongLong())->confirmStatus, StoredMessage::Accepted);
    // Once accepted the request is no longer open, so accepting it again gets the same code as the
    // closed and notice messages.
    EXPECT_EQ(error(accept(open, QStringLiteral("1"))), 2007);

    EXPECT_EQ(ReplyEnvelope::status(remove(open)), 0);
    EXPECT_FALSE(backend().store().message(open.toLongLong()));
    // Deleting one of 25 leaves totalcount at 24, while the foreign message survives the refused
    // delete.
    EXPECT_EQ(page(QStringLiteral("1")).value(QStringLiteral("data")).toObject().value(QStringLiteral("totalcount")).toInt(), 24);
    EXPECT_TRUE(backend().store().message(foreign));
}

// An invitation in the message centre does what it says when accepted, as
// long as it still can.
TEST_F(MessageRoutes, anAcceptedFamilyInvitationPutsTheReaderIntoTheInvitersGroup)
{
    QStringList open;
    int total = 0;
    for (const StoredMessage& message : backend().store().messages(demoId(), 100, 1, &total)) {
        if (message.confirmStatus == StoredMessage::Open)
            open.append(QString::number(message.id));
    }
    ASSERT_EQ(open.size(), 5);
    // The invitation text begins with the user name SetUp gave the inviter.
    EXPECT_TRUE(backend().store().message(open[0].toLongLong())->content.startsWith(QStringLiteral("家人演示")));

    // The inviter had no group: it gets one and manages it.
    ASSERT_EQ(ReplyEnvelope::status(accept(open[0])), 0);
    const std::optional<FamilyGroup> family = backend().store().familyOf(demoId());
    ASSERT_TRUE(family);
    EXPECT_EQ(family->managerId, m_inviterId);
    // The members list the inviter first, then the reader.
    EXPECT_EQ(family->members, (QList<qint64>{m_inviterId, demoId()}));
    // Another invitation into the same group is accepted as done.
    EXPECT_EQ(ReplyEnvelope::status(accept(open[1])), 0);
    // The second invitation succeeds without adding anyone: still two members.
    EXPECT_EQ(backend().store().familyOf(demoId())->members.size(), 2);

    // In a group of its own, the reader is refused and the invitation stays open.
    ASSERT_TRUE(backend().store().removeFamilyMember(demoId()));
    // The reader leaves and founds a family of its own, which makes the next accept conflict.
    ASSERT_NE(backend().store().createFamily(demoId()), 0);
    const QJsonObject refused = accept(open[2]);
    EXPECT_EQ(error(refused), 2004);
    // A refused accept leaves the message Open.
    EXPECT_EQ(confirmStatus(open[2]), StoredMessage::Open);

    // The inviter's account has gone: the invitation closes.
    ASSERT_TRUE(backend().store().dissolveFamily(backend().store().familyOf(demoId())->id));
    ASSERT_TRUE(backend().store().deleteAccount(m_inviterId));
    // With the reader's own family dissolved and the inviter deleted, the accept fails and closes
    // the invitation instead of creating a family.
    EXPECT_EQ(ReplyEnvelope::errorMessage(accept(open[2])), QStringLiteral("该邀请已失效！"));
    EXPECT_EQ(confirmStatus(open[2]), StoredMessage::Closed);
    EXPECT_FALSE(backend().store().familyOf(demoId()));
}

TEST_F(MessageRoutes, aSentMessageIsStoredUnreadAndPushedToTheAccountsClientIdOnlyWhereAnAppListens)
{
    // The app's push client: its id made, not yet listening.
    PushInbox inbox;
    PushClient::shared().reset();
    // The shared push client is reset before the test and again on every exit, so its state never
    // carries into other tests.
    const auto stopPushes = qScopeGuard([] { PushClient::shared().reset(); });
    PushClient::shared().startSdk(QStringLiteral("app"), QStringLiteral("key"), QStringLiteral("secret"), &inbox);
    const QString clientId = PushClient::shared().clientId();
    // Entering the background stops the listening while the client id stays, which the first send
    // relies on.
    PushClient::shared().enterBackground();
    ASSERT_EQ(ReplyEnvelope::status(post("/User/UploadClientID", {{QStringLiteral("clientId"), clientId},
                                                                   {QStringLiteral("DeviceNumber"), QStringLiteral("PC")}})),
              0);
    EXPECT_EQ(unread(), 6);

    // Nobody listens: stored, and said so.
    StandinApi::SentMessage sent = backend().storeMessage(QString::fromLatin1(kPhone), QStringLiteral("新消息"), QStringLiteral("你好"));
    ASSERT_TRUE(sent.problem.isEmpty()) << sent.problem.toStdString();
    EXPECT_EQ(sent.clientId, clientId);
    // The stored message adds one unread: 6 to 7.
    EXPECT_EQ(unread(), 7);
    QString problem;
    EXPECT_FALSE(PushSender::send(sent.clientId, PushSender::payloadLine(QStringLiteral("新消息"), QString(), QString()), &problem));
    EXPECT_TRUE(problem.contains(QStringLiteral("no app is listening"))) << problem.toStdString();

    // The app listens: the stand-in shows the key it left and the push
    // arrives whole.
    PushClient::shared().startSdk(QStringLiteral("app"), QStringLiteral("key"), QStringLiteral("secret"), &inbox);
    ASSERT_TRUE(PushClient::shared().isListening());
    const QByteArray line = PushSender::payloadLine(QStringLiteral("新消息"), QStringLiteral("t1"), QString::number(sent.messageId));
    EXPECT_TRUE(PushSender::send(clientId, line, &problem)) << problem.toStdString();
    // Waits up to 5000 ms for the delegate to hear the push.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !inbox.payloads.isEmpty(); }, 5000));
    EXPECT_EQ(inbox.payloads, (QStringList{QStringLiteral("t1 %1").arg(sent.messageId)}));
    // The body fetched by payload id is the title passed to payloadLine.
    EXPECT_EQ(QString::fromUtf8(PushClient::shared().retrivePayloadById(inbox.payloadIds.value(0))), QStringLiteral("新消息"));

    // Refusals: no account, no text; and no id the app could have made.
    EXPECT_FALSE(backend().storeMessage(QStringLiteral("13900000000"), QStringLiteral("t"), QStringLiteral("c")).problem.isEmpty());
    EXPECT_FALSE(backend().storeMessage(QString::fromLatin1(kPhone), QStringLiteral(" "), QStringLiteral("c")).problem.isEmpty());
    // Still 7: neither refusal stored anything.
    EXPECT_EQ(unread(), 7);
    // Ids the push client never issued, including a path-like one, are refused.
    EXPECT_FALSE(PushSender::send(QStringLiteral("plovanterix"), line, &problem));
    EXPECT_FALSE(PushSender::send(QStringLiteral("../../etc/x"), line, &problem));
}
