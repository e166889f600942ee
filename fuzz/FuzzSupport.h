// What the readers' fuzz harnesses share: a broken invariant aborts with its
// reason, so libFuzzer keeps the input, and Qt's messages are silenced, since
// millions of warnings about skipped input say nothing.
#pragma once

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

[[noreturn]] inline void fail(const char* reader, const char* what)
{
    std::fprintf(stderr, "%s invariant broken: %s\n", reader, what);
    std::abort();
}

inline void silenceQtMessages()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

} // namespace fuzz
