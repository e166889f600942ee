// The account's messages: the unread count, the pages, accepting a request,
// deleting; a message stored from the command line, and the demo's messages.
#include "StandinApi.h"

#include <QJsonArray>

namespace {
namespace message_api {

constexpr int kPageSize = 10;
constexpr int kNotOpen = 2007;

} // namespace message_api
} // namespace

ApiReply StandinApi::hasMessage(const ApiCall& call)
{
    return okReply(m_store.unreadMessageCount(call.accountId));
}

QJsonObject StandinApi::messageAnswer(const StoredMessage& message)
{
    return {
        {QStringLiteral("messageid"), message.id},
        {QStringLiteral("title"), message.title},
        {QStringLiteral("content"), message.content},
        {QStringLiteral("headimg"), message.headImage},
        {QStringLiteral("confirmstatus"), message.confirmStatus},
        {QStringLiteral("readstatus"), message.read ? 1 : 0},
        {QStringLiteral("updated"), message.updated.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))},
    };
}

// Ten a page, newest first; what a page shows has been read.
ApiReply StandinApi::messagePage(const ApiCall& call)
{
    const int page = int(call.integer(QStringLiteral("pi"), 1, 1000000));
    int total = 0;
    const QList<StoredMessage> found = m_store.messages(call.accountId, message_api::kPageSize, page, &total);
    QJsonArray items;
    for (const StoredMessage& message : found) {
        items.append(messageAnswer(message));
        if (!message.read)
            m_store.markMessageRead(message.id);
    }
    return okReply(QJsonObject{{QStringLiteral("items"), items}, {QStringLiteral("totalcount"), total}});
}

std::optional<StoredMessage> StandinApi::ownMessage(const ApiCall& call)
{
    const std::optional<StoredMessage> message =
        m_store.message(call.integer(QStringLiteral("messageId"), 1, INT64_MAX));
    if (!message || message->userId != call.accountId)
        return std::nullopt;
    return message;
}

ApiReply StandinApi::confirmMessage(const ApiCall& call)
{
    using namespace message_api;
    // Only accepting is asked for: anything but "1" is refused as a bad parameter.
    call.integer(QStringLiteral("confirmStatus"), 1, 1);
    const std::optional<StoredMessage> message = ownMessage(call);
    if (!message)
        return failReply(ErrorCode::NoSuchRecord, QStringLiteral("消息不存在！"));
    if (message->confirmStatus != StoredMessage::Open)
        return failReply(kNotOpen, QStringLiteral("该请求已处理或无需处理！"));
    // What the request asks happens first; a refusal leaves it open, unless
    // it can never be accepted.
    std::optional<ApiReply> refused;
    if (message->request == StoredMessage::BecomeClient)
        refused = acceptClientRequest(*message);
    else if (message->request == StoredMessage::JoinFamily)
        refused = acceptFamilyInvitation(*message);
    if (refused)
        return *refused;
    if (!m_store.setMessageConfirmStatus(message->id, StoredMessage::Accepted))
        return failReply(ErrorCode::StoreFailed, QStringLiteral("操作失败，请稍候再试！"));
    return okReply(QStringLiteral("已同意该请求"));
}

StoredMessage StandinApi::requestMessage(int request, const Account& sender, qint64 userId, const QString& title,
                                         const QString& content, const QDateTime& now)
{
    StoredMessage message;
    message.userId = userId;
    message.title = title;
    message.content = content;
    message.confirmStatus = StoredMessage::Open;
    message.updated = now;
    message.request = request;
    message.senderId = sender.id;
    return message;
}

ApiReply StandinApi::closeStaleRequest(const StoredMessage& message)
{
    // Its sender has gone (or is no coach any more): nothing can be accepted.
    m_store.setMessageConfirmStatus(message.id, StoredMessage::Closed);
    return failReply(message_api::kNotOpen, QStringLiteral("该邀请已失效！"));
}

ApiReply StandinApi::deleteMessage(const ApiCall& call)
{
    const std::optional<StoredMessage> message = ownMessage(call);
    if (!message)
        return failReply(ErrorCode::NoSuchRecord, QStringLiteral("消息不存在！"));
    // A coach's open request deleted is a no: the coach may not ask again at once.
    if (message->request == StoredMessage::BecomeClient && message->confirmStatus == StoredMessage::Open
        && !m_store.noteDeclined(message->userId, message->request, message->senderId, call.now))
        return failReply(ErrorCode::StoreFailed, QStringLiteral("删除失败，请稍候再试！"));
    if (!m_store.deleteMessage(message->id))
        return failReply(ErrorCode::StoreFailed, QStringLiteral("删除失败，请稍候再试！"));
    return okReply();
}

StandinApi::SentMessage StandinApi::storeMessage(const QString& phone, const QString& title, const QString& content,
                                                 const QDateTime& now)
{
    SentMessage sent;
    const std::optional<Account> account = m_store.accountByPhone(phone);
    if (!account) {
        sent.problem = QStringLiteral("no account has the phone number %1").arg(phone);
        return sent;
    }
    if (title.trimmed().isEmpty() || content.trimmed().isEmpty()) {
        sent.problem = QStringLiteral("a message needs a title and a content");
        return sent;
    }
    StoredMessage message;
    message.userId = account->id;
    message.title = title;
    message.content = content;
    message.updated = now;
    sent.messageId = m_store.addMessage(message);
    if (sent.messageId == 0)
        sent.problem = QStringLiteral("cannot store the message: ") + m_store.lastError();
    sent.clientId = account->pushClientId;
    return sent;
}

// Requests open, accepted and closed, and notices; the newest six unread.
// The same 25 on every run, relative to `now`. The open requests are
// invitations of the family account, which accepting carries out; the
// accepted ones are the account's coach's.
bool StandinApi::seedDemoMessages(qint64 userId, qint64 familyInviterId, const QDateTime& now)
{
    if (!m_store.accountById(userId) || m_store.hasAnyMessages(userId))
        return false;
    // Without such accounts the texts name them all the same; an invitation
    // of nobody is closed when accepted.
    Account inviter;
    inviter.userName = QStringLiteral("家人演示");
    inviter = m_store.accountById(familyInviterId).value_or(inviter);
    Account coach;
    coach.userName = QStringLiteral("演示教练");
    if (const std::optional<qint64> coachId = m_store.coachOf(userId))
        coach = m_store.accountById(*coachId).value_or(coach);
    const auto notice = [userId](const char* title, const char* content, int confirmStatus) {
        StoredMessage message;
        message.userId = userId;
        message.title = QString::fromUtf8(title);
        message.content = QString::fromUtf8(content);
        message.confirmStatus = confirmStatus;
        return message;
    };
    for (int i = 0; i < 25; ++i) {
        StoredMessage message;
        switch (i % 5) {
        case 0:
            message = familyInvitation(inviter, userId, now);
            break;
        case 1:
            message = notice("称重小贴士", "每天早上起床、如厕后空腹称重，数据最稳定。", StoredMessage::Notice);
            break;
        case 2:
            message = clientRequest(coach, userId, now);
            message.confirmStatus = StoredMessage::Accepted;
            break;
        case 3:
            message = notice("本周测量报告", "本周您称重3次，体重下降0.6kg，继续保持！", StoredMessage::Notice);
            break;
        default:
            message = notice("家庭邀请", "李女士邀请您加入TA的家庭组。", StoredMessage::Closed);
        }
        message.read = i >= 6;
        // Newest first by i: about a day and a half apart.
        message.updated = now.addSecs(-qint64(i) * 36 * 3600 - 600);
        if (m_store.addMessage(message) == 0)
            return false;
    }
    return true;
}
