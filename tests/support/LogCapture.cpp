#include "LogCapture.h"

#include <cstdio>

namespace {
LogCapture*& current()
{
    static LogCapture* capture = nullptr;
    return capture;
}
} // namespace

LogCapture::LogCapture()
    : m_outer(current())
{
    current() = this;
    m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    current() = m_outer;
}

bool LogCapture::contains(const QString& text) const
{
    for (const QString& line : m_lines) {
        if (line.contains(text))
            return true;
    }
    return false;
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    LogCapture* capture = current();
    if (!capture)
        return;
    capture->m_lines.append(message);
    if (capture->m_previous)
        capture->m_previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}
