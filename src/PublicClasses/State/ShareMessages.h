#pragma once

#include "PublicClasses/State/ShareDraft.h"
#include "platform/ShareKits.h"

#include <QByteArray>
#include <QString>

// The share message as both apps show it, made from the share being
// prepared: one title, one description, one thumbnail rule. WeChat and Weibo
// differ only in the envelope around them.
namespace ShareMessages {

inline constexpr char kWeChatThumbnail[] = "icon-114.png";
inline constexpr char kWeiboThumbnail[] = "icon-180.png";
inline constexpr char kMomentsTagName[] = "WECHAT_TAG_JUMP_SHOWRANK";
inline constexpr char kWeiboObjectID[] = "identifier1";
inline constexpr char kWeiboScope[] = "all";

// "一起悦衡 精彩人生 D<day count>".
QString title(const ShareDraft& draft);
// Three lines: the weight, body-fat rate and body-age changes, each with one
// decimal and a "+" when 0 or more.
QString description(const ShareDraft& draft);
// The bytes of an image of the app's bundle; empty when it is missing.
QByteArray bundleImage(const char* name);

// The WeChat web-page message to a friend (scene 0) or the Moments (scene 1,
// with the tag name).
WeChatSendRequest weChatRequest(const ShareDraft& draft, int scene);
// The Weibo message; the page address goes also as text when the Weibo app
// is missing.
WeiboMessage weiboMessage(const ShareDraft& draft);
// Sends the message under an authorisation request (the redirect setting,
// scope "all") with the last access token, none while it is empty.
QString sendWeiboShare(const WeiboMessage& message, const QString& accessToken);

} // namespace ShareMessages
