/*
 * Collects Qt log messages by installing a message handler while a LogCapture lives and restoring
 * the previous handler when it ends. A static current() pointer tells the handler which capture to
 * append to; each capture also remembers the capture that was current before it. Only a capture
 * created with none current installs the category filter; the filter it replaced is kept in
 * outerFilter() and put back by that capture's destructor.
 */
#include "LogCapture.h"

#include <cstdio>

namespace {
LogCapture*& current()
{
    static LogCapture* capture = nullptr;
    return capture;
}

// The filter that was in place before the outermost capture.
QLoggingCategory::CategoryFilter& outerFilter()
{
    static QLoggingCategory::CategoryFilter filter = nullptr;
    return filter;
}
} // namespace

LogCapture::LogCapture()
    : m_outer(current())
{
    current() = this;
    m_previous = qInstallMessageHandler(&LogCapture::handler);
    if (!m_outer)
        outerFilter() = QLoggingCategory::installFilter(&LogCapture::enableAppCategories);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    current() = m_outer;
    if (!m_outer)
        QLoggingCategory::installFilter(outerFilter());
}

void LogCapture::enableAppCategories(QLoggingCategory* category)
{
    // The filter that was in place runs first, so its decisions stand for every other category and
    // this one only adds levels.
    if (outerFilter())
        outerFilter()(category);
    // The 10 characters compared are exactly "bodyscale.", so every category under that prefix
    // logs at all four levels.
    if (qstrncmp(category->categoryName(), "bodyscale.", 10) == 0) {
        for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
            category->setEnabled(type, true);
    }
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
    // With no capture current the message is dropped here.
    if (!capture)
        return;
    capture->m_lines.append(message);
    if (capture->m_previous)
        capture->m_previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}
