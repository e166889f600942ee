/*
 * Picks the hotline number: a run-time environment override is used only when it is exactly ten
 * ASCII digits. Otherwise the compiled-in build setting is returned, and a bad override is warned
 * about once per process.
 */
#include "PublicClasses/State/CustomerHotline.h"

#include "platform/LogCategories.h"

#ifndef BODYSCALE_CUSTOMER_HOTLINE
#error "BODYSCALE_CUSTOMER_HOTLINE must be set by the build"
#endif

namespace {
namespace customer_hotline {

bool isTenDigits(const QString& text)
{
    if (text.size() != CustomerHotline::kDigits)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace customer_hotline
} // namespace

QString CustomerHotline::defaultNumber()
{
    // sizeof of a string literal counts its terminating null, so a ten-digit setting gives 11.
    static_assert(sizeof(BODYSCALE_CUSTOMER_HOTLINE) == kDigits + 1, "the built-in hotline has 10 digits");
    const QString overridden = qEnvironmentVariable(kVariable);
    if (!overridden.isEmpty()) {
        if (customer_hotline::isTenDigits(overridden))
            return overridden;
        // The static flag makes the warning appear once per process, however often the number is
        // read.
        static bool reported = false;
        if (!reported) {
            reported = true;
            qCWarning(lcApp) << kVariable << "is not 10 digits; the built-in hotline is used";
        }
    }
    return QStringLiteral(BODYSCALE_CUSTOMER_HOTLINE);
}
