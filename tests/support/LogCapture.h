#pragma once

#include <QString>
#include <QStringList>
#include <QLoggingCategory>
#include <QtMessageHandler>

// Collects every Qt log line written while it lives (and still passes them
// on): the message only, without its category. The app's categories log at
// every level meanwhile, whatever QT_LOGGING_RULES says.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& lines() const { return m_lines; }
    // Lines equal to the text.
    int count(const QString& line) const { return int(m_lines.count(line)); }
    // Whether any line holds the text.
    bool contains(const QString& text) const;
    void clear() { m_lines.clear(); }

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static void enableAppCategories(QLoggingCategory* category);

    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
    LogCapture* m_outer = nullptr;
};
