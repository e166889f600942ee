/*
 * Registers Chinese-capable fallback families behind the Latin and Apple family names the screens
 * request, so text still gets Han glyphs.
 */
#include "platform/AppFonts.h"

#include <QFont>
#include <QStringList>

namespace AppFonts {

void install()
{
    const QStringList chinese{QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
                              QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Droid Sans Fallback")};
    // Each listed family gets the same four substitutes.
    for (const char* family : {"Arial", "Helvetica", "Helvetica-Bold", "PingFang SC", "Heiti SC"})
        QFont::insertSubstitutions(QString::fromLatin1(family), chinese);
}

} // namespace AppFonts
