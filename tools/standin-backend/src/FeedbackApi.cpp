// Opinions sent from the app's feedback screen.
#include "StandinApi.h"

namespace {
namespace feedback_api {
// In UTF-16 units, as the app counts them.
constexpr qsizetype kMaxContent = 200;
constexpr qsizetype kMaxContact = 50;
} // namespace feedback_api
} // namespace

// Every refusal comes back as HTTP 200 with a failure envelope, and only checked input reaches the
// store.
ApiReply StandinApi::addFeedback(const ApiCall& call)
{
    const QString content = call.optionalText(QStringLiteral("content"));
    const QString contact = call.optionalText(QStringLiteral("contact"));
    // The content must have some non-blank text. The length limits below count the untrimmed text,
    // so surrounding blanks count towards 200.
    if (content.trimmed().isEmpty())
        return {200, Envelope::failure(ErrorCode::BadParameter, QStringLiteral("请填写您的意见！"))};
    if (content.size() > feedback_api::kMaxContent)
        return {200, Envelope::failure(ErrorCode::BadParameter, QStringLiteral("意见不能超过200个字！"))};
    // Contact is optional; an empty one passes.
    if (contact.size() > feedback_api::kMaxContact)
        return {200, Envelope::failure(ErrorCode::BadParameter, QStringLiteral("联系方式不能超过50个字！"))};
    if (!m_store.addFeedback(call.accountId, call.now, content, contact))
        return {200, Envelope::failure(ErrorCode::StoreFailed, QStringLiteral("服务器繁忙，请稍候再试！"))};
    return okReply(QStringLiteral("提交成功"));
}
