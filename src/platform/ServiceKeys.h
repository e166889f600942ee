#pragma once

#include <QString>

// Keys of the outside services the app registers with at start-up. Build
// settings, each overridable at run time by the environment variable
// BODYSCALE_<NAME> (for example BODYSCALE_WECHAT_APP_ID). None of them is
// ever logged.
namespace ServiceKeys {
QString analyticsAppKey();
QString pushAppId();
QString pushAppKey();
QString pushAppSecret();
QString weiboAppKey();
QString weChatAppId();
// The web address of the Weibo authorisation request (not a secret, but a
// setting of the same kind).
QString weiboRedirectURI();
} // namespace ServiceKeys
