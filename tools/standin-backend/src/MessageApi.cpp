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
    if (!m_store.setMessageConfirmStatus(message->id, StoredMessage::Accepted))
        return failReply(ErrorCode::StoreFailed, QStringLiteral("操作失败，请稍候再试！"));
    return okReply(QStringLiteral("已同意该请求"));
}

ApiReply StandinApi::deleteMessage(const ApiCall& call)
{
    const std::optional<StoredMessage> message = ownMessage(call);
    if (!message)
        return failReply(ErrorCode::NoSuchRecord, QStringLiteral("消息不存在！"));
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
// The same 25 on every run, relative to `now`.
bool StandinApi::seedDemoMessages(qint64 userId, const QDateTime& now)
{
    if (!m_store.accountById(userId) || m_store.hasAnyMessages(userId))
        return false;
    struct Demo {
        const char* title;
        const char* content;
        int confirmStatus;
    };
    static const Demo kinds[] = {
        {"家庭邀请", "家人演示邀请您加入TA的家庭组，同意后可以互相查看测量数据。", StoredMessage::Open},
        {"称重小贴士", "每天早上起床、如厕后空腹称重，数据最稳定。", StoredMessage::Notice},
        {"教练关注请求", "健康顾问王教练想查看您的体成分数据，以便为您制定塑形方案。", StoredMessage::Accepted},
        {"本周测量报告", "本周您称重3次，体重下降0.6kg，继续保持！", StoredMessage::Notice},
        {"家庭邀请", "李女士邀请您加入TA的家庭组。", StoredMessage::Closed},
    };
    for (int i = 0; i < 25; ++i) {
        const Demo& kind = kinds[i % 5];
        StoredMessage message;
        message.userId = userId;
        message.title = QString::fromUtf8(kind.title);
        message.content = QString::fromUtf8(kind.content);
        message.confirmStatus = kind.confirmStatus;
        message.read = i >= 6;
        // Newest first by i: about a day and a half apart.
        message.updated = now.addSecs(-qint64(i) * 36 * 3600 - 600);
        if (m_store.addMessage(message) == 0)
            return false;
    }
    return true;
}
