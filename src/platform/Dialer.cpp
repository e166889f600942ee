/*
 * Handles "telprompt:" URLs by asking with an alert and recording, not placing, the call. Dialled
 * numbers live in one static list that reset clears.
 */
#include "platform/Dialer.h"

#include "platform/AlertView.h"
#include "platform/LogCategories.h"

namespace {
namespace platform_dialer {

QStringList& dialled()
{
    static QStringList numbers;
    return numbers;
}

// What a phone accepts as a number to dial here; anything else could make
// the URL stand for something other than a call.
bool isDialable(const QString& number)
{
    if (number.isEmpty())
        return false;
    for (const QChar c : number) {
        // Only ASCII digits pass, since isDigit alone accepts digits of other scripts; "+" and "-"
        // are the only other characters allowed.
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('+') && c != QLatin1Char('-'))
            return false;
    }
    return true;
}

QString schemeOf(const QString& url)
{
    const qsizetype colon = url.indexOf(QLatin1Char(':'));
    // The scheme is lowercased, so "TELPROMPT:" is handled too; a URL with no colon has an empty
    // scheme.
    return colon < 0 ? QString() : url.left(colon).toLower();
}

void dial(const QString& number)
{
    dialled().append(number);
    qCInfo(lcPlatform).noquote() << QStringLiteral("dialling %1 (no call is placed on this machine)").arg(number);
}

} // namespace platform_dialer
} // namespace

bool Dialer::handlesURL(const QString& url)
{
    return platform_dialer::schemeOf(url) == QLatin1String("telprompt");
}

bool Dialer::openURL(const QString& url)
{
    using namespace platform_dialer;
    if (!handlesURL(url))
        return false;
    const QString number = url.mid(url.indexOf(QLatin1Char(':')) + 1);
    if (!isDialable(number)) {
        qCWarning(lcPlatform) << "not a number the dialler takes; nothing is dialled";
        return false;
    }
    auto* alert = new AlertView(number, QString(), nullptr, QStringLiteral("取消"), {QStringLiteral("呼叫")});
    alert->setSafeButtonIndex(0);
    // 取消 is button 0 and 呼叫 is button 1; only 1 dials. openURL returns true before any answer.
    QObject::connect(alert, &AlertView::clicked, [number](int index) {
        if (index == 1)
            dial(number);
    });
    alert->show();
    return true;
}

QStringList Dialer::dialledNumbers()
{
    return platform_dialer::dialled();
}

void Dialer::reset()
{
    platform_dialer::dialled().clear();
}
