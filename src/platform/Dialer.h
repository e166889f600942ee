#pragma once

#include <QString>
#include <QStringList>

// The phone's dialler, as far as the app reaches it: a "telprompt:" URL asks
// first, with the number and 取消 / 呼叫, and 呼叫 dials. This machine places
// no calls: a dialled number is only recorded and logged.
class Dialer {
public:
    // Whether the URL is the dialler's ("telprompt:").
    static bool handlesURL(const QString& url);
    // Asks about a "telprompt:" URL whose number holds only digits, "+" and
    // "-"; false (and nothing asked or dialled) for anything else.
    static bool openURL(const QString& url);

    // The numbers dialled so far, oldest first.
    static QStringList dialledNumbers();
    // Back to a fresh process (tests).
    static void reset();
};
