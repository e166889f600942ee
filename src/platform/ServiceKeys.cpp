/*
 * Returns each outside-service key from a run-time override or, failing that, the value compiled
 * in. The #error checks below stop any build that leaves a key or the Weibo redirect address
 * undefined, so every function here has a built fallback.
 */
#include "platform/ServiceKeys.h"

#if !defined(BODYSCALE_ANALYTICS_APP_KEY) || !defined(BODYSCALE_PUSH_APP_ID) || !defined(BODYSCALE_PUSH_APP_KEY) \
    || !defined(BODYSCALE_PUSH_APP_SECRET) || !defined(BODYSCALE_WEIBO_APP_KEY) || !defined(BODYSCALE_WECHAT_APP_ID)
#error "the service keys must be set by the build"
#endif
#if !defined(BODYSCALE_WEIBO_REDIRECT_URI)
#error "the Weibo redirect address must be set by the build"
#endif

namespace {
QString keyOf(const char* variable, const char* built)
{
    const QString fromEnv = qEnvironmentVariable(variable);
    // An empty variable counts as unset: with BODYSCALE_PUSH_APP_ID set to "" the built value is
    // still returned.
    return fromEnv.isEmpty() ? QString::fromUtf8(built) : fromEnv;
}
} // namespace

namespace ServiceKeys {

QString analyticsAppKey()
{
    return keyOf("BODYSCALE_ANALYTICS_APP_KEY", BODYSCALE_ANALYTICS_APP_KEY);
}

QString pushAppId()
{
    return keyOf("BODYSCALE_PUSH_APP_ID", BODYSCALE_PUSH_APP_ID);
}

QString pushAppKey()
{
    return keyOf("BODYSCALE_PUSH_APP_KEY", BODYSCALE_PUSH_APP_KEY);
}

QString pushAppSecret()
{
    return keyOf("BODYSCALE_PUSH_APP_SECRET", BODYSCALE_PUSH_APP_SECRET);
}

QString weiboAppKey()
{
    return keyOf("BODYSCALE_WEIBO_APP_KEY", BODYSCALE_WEIBO_APP_KEY);
}

QString weChatAppId()
{
    return keyOf("BODYSCALE_WECHAT_APP_ID", BODYSCALE_WECHAT_APP_ID);
}

QString weiboRedirectURI()
{
    return keyOf("BODYSCALE_WEIBO_REDIRECT_URI", BODYSCALE_WEIBO_REDIRECT_URI);
}

} // namespace ServiceKeys
