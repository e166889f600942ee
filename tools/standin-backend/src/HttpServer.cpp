#include "HttpServer.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <limits>
#include <tuple>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <linux/sockios.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

constexpr qsizetype kReadBytes = 64 * 1024;
// Room for the method and version around a target of the longest length.
constexpr qsizetype kRequestLineSlack = 32;
constexpr qsizetype kChunkLineBytes = 1024;
// After an answer that ends the connection, what the client still sends is
// read and dropped for a while, so that closing does not reset the
// connection before the client has read the answer.
constexpr int kLingerMs = 2000;
constexpr int kRetryAcceptMs = 200;
// New clients wait here for their turn: one the kernel drops for want of
// room tries again only a second later. The kernel may allow fewer.
constexpr int kBacklog = 1024;
constexpr int kAcceptsPerWake = 64;
// The kernel's buffer for what a connection has not sent yet: left to grow
// on its own, readers that take nothing pin megabytes each, and hundreds of
// them push the whole machine's TCP memory past its pressure mark, where
// every connection slows, new clients' included.
constexpr int kSendBufferBytes = 256 * 1024;
// Descriptors held back for the time the process runs out of them anyway.
constexpr int kSpareDescriptors = 8;
// Descriptors kept free beside the connections the limit allows.
constexpr int kHeadroom = 16;
// Progress lately is kept by a tenth of the rate window.
constexpr int kRecentSlots = 11;

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const char* reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Unknown";
    }
}

// The status line and headers of an answer, up to and with the blank line.
QByteArray headOf(const HttpResponse& response, bool close)
{
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    if (!response.contentType.isEmpty())
        bytes += "Content-Type: " + response.contentType + "\r\n";
    for (const auto& [name, value] : response.headers)
        bytes += name + ": " + value + "\r\n";
    bytes += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    if (close)
        bytes += "Connection: close\r\n";
    return bytes + "\r\n";
}

bool isToken(const QByteArray& text)
{
    static const QByteArray extra = "!#$%&'*+-.^_`|~";
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || extra.contains(c);
    });
}

bool hasControl(const QByteArray& text, bool allowTab)
{
    return std::any_of(text.begin(), text.end(), [allowTab](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && !(allowTab && c == '\t')) || u == 0x7f;
    });
}

bool isDigits(const QByteArray& text, int base)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [base](char c) {
        return (c >= '0' && c <= '9') || (base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    });
}

// How the body of a request is framed, and whether its connection ends.
struct Framing {
    qint64 contentLength = 0;
    bool chunked = false;
    bool close = false;
};

// The request line and headers (without the blank line that ends them):
// 0 when well formed, else the status that refuses them. Framing must be
// unambiguous: one Content-Length of digits, or chunked alone.
int parseHead(const QByteArray& head, const HttpLimits& limits, HttpRequest* request, Framing* framing)
{
    QList<QByteArray> lines = head.split('\n');
    // Every line but the last still ends in CR; a CR or LF left anywhere
    // else is a control character, which fails the checks below.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].endsWith('\r'))
            return 400;
        lines[i].chop(1);
    }

    const QList<QByteArray> parts = lines[0].split(' ');
    if (parts.size() != 3)
        return 400;
    request->method = parts[0];
    request->target = parts[1];
    if (request->target.size() > limits.maxTargetBytes)
        return 414;
    const QByteArray& version = parts[2];
    if (!isToken(request->method) || !request->target.startsWith('/') || hasControl(request->target, false)
        || (version != "HTTP/1.1" && version != "HTTP/1.0"))
        return 400;
    framing->close = version == "HTTP/1.0";
    // A host of our own, so that a target such as "//x/y" stays a path.
    const QUrl url = QUrl::fromEncoded("http://standin" + request->target);
    request->path = url.path();
    request->query = url.query(QUrl::FullyEncoded).toUtf8();

    int lengths = 0;
    int encodings = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return 400;
        const QByteArray name = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (!isToken(name) || hasControl(value, true))
            return 400;
        request->headers.append({name, value});
        const QByteArray key = name.toLower();
        if (key == "content-length") {
            ++lengths;
            if (!isDigits(value, 10))
                return 400;
            framing->contentLength = value.size() > 18 ? std::numeric_limits<qint64>::max() : value.toLongLong();
        } else if (key == "transfer-encoding") {
            ++encodings;
            if (value.toLower() != "chunked")
                return 501;
            framing->chunked = true;
        } else if (key == "connection") {
            for (const QByteArray& option : value.split(','))
                framing->close = framing->close || option.trimmed().toLower() == "close";
        }
    }
    if (lengths > 1 || encodings > 1 || (lengths && encodings))
        return 400;
    if (framing->contentLength > limits.maxBodyFor(request->path))
        return 413;
    return 0;
}

// Connections the descriptor limit leaves room for, beside what is open
// now and some room for the store, the console and the like.
int connectionsTheLimitAllows()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<int>::max();
    // The lowest free descriptor: about as many are in use.
    const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (probe < 0)
        return 1;
    ::close(probe);
    const rlim_t room = limit.rlim_cur > rlim_t(probe + kHeadroom) ? limit.rlim_cur - rlim_t(probe + kHeadroom) : 1;
    return int(std::min<rlim_t>(room, rlim_t(std::numeric_limits<int>::max())));
}

} // namespace

QByteArray HttpRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

// One client connection: reads a request, hands it over, writes its answer,
// and only then reads the next one, so that a client never has more than
// one request's worth of memory here. Of the socket it reads no more than
// the request in progress can take: what a client sends ahead stays with
// the kernel until its turn.
class HttpConnection : public QObject {
public:
    // Anything but a request in hand, which is answered: what the server
    // may close to make room for a new client.
    bool mayClose() const { return m_fd >= 0 && m_phase != Phase::Handling; }
    bool lingering() const { return m_phase == Phase::Closing; }
    // Sending its body, or taking its answer, at the minimum rate or
    // faster over the last rate window, however bursty: what makes room for
    // a new client last.
    bool keepsPace() const
    {
        if (m_phase != Phase::Body && m_phase != Phase::Chunks && m_phase != Phase::Writing)
            return false;
        if (recentBalance(nowMs()) >= 0)
            return true;
        // A body behind only by this side's own reading: bytes of it wait
        // to be read. (An answer's reader that takes nothing leaves no room
        // to send into, so there is nothing to ask of it.)
        pollfd socket{m_fd, POLLIN, 0};
        return m_phase != Phase::Writing && ::poll(&socket, 1, 0) > 0 && (socket.revents & POLLIN);
    }
    // When it began to wait for its request, or to be answered: orders
    // connections by age.
    quint64 since() const { return m_waitingSince; }
    quint32 address() const { return m_address; }
    void close() { drop(); }

    HttpConnection(int descriptor, quint32 address, HttpServer& server, std::function<void()> closed)
        : QObject(&server)
        , m_fd(descriptor)
        , m_address(address)
        , m_server(server)
        , m_limits(server.m_limits)
        , m_callbacks(server.m_callbacks)
        , m_closed(std::move(closed))
        , m_reader(descriptor, QSocketNotifier::Read)
        , m_writer(descriptor, QSocketNotifier::Write)
    {
        m_writer.setEnabled(false);
        m_timer.setSingleShot(true);
        connect(&m_reader, &QSocketNotifier::activated, this, [this] { readable(); });
        connect(&m_writer, &QSocketNotifier::activated, this, [this] { flush(); });
        connect(&m_timer, &QTimer::timeout, this, [this] { timedOut(); });
        m_timer.start(m_limits.idleTimeoutMs);
        m_waitingSince = ++s_waitClock;
    }

    ~HttpConnection() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

private:
    enum class Phase { Idle, Head, Body, Chunks, Handling, Writing, Closing };
    enum class Chunk { Size, Data, DataEnd, Trailer };

    void readable()
    {
        char buffer[kReadBytes];
        qint64 room = kReadBytes;
        if (m_phase == Phase::Idle || m_phase == Phase::Head)
            room = m_limits.maxHeadBytes + 1 - m_in.size();
        else if (m_phase == Phase::Body)
            room = m_contentLength - m_request.body.size() - m_in.size();
        const ssize_t n = ::recv(m_fd, buffer, size_t(std::clamp<qint64>(room, 1, kReadBytes)), 0);
        if (n < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                drop();
            return;
        }
        if (n == 0) {
            // The client has sent all it will. Its complete requests are
            // still answered (reading is off while one is in hand); a part
            // of one never will be.
            m_peerClosed = true;
            m_reader.setEnabled(false);
            if (m_phase != Phase::Handling && m_phase != Phase::Writing)
                drop();
            return;
        }
        if (m_phase == Phase::Closing)
            return;
        if (m_phase == Phase::Body || m_phase == Phase::Chunks) {
            if (m_paceFrom < 0)
                m_paceFrom = nowMs();
            progressed(n);
        }
        m_in.append(buffer, n);
        m_received += n;
        process();
    }

    void process()
    {
        for (;;) {
            switch (m_phase) {
            case Phase::Idle:
                // Blank lines before a request are allowed.
                while (m_in.startsWith("\r\n"))
                    m_in.remove(0, 2);
                if (m_in.isEmpty())
                    return;
                m_phase = Phase::Head;
                m_request = HttpRequest();
                m_request.peer = peerText();
                m_timer.start(m_limits.headTimeoutMs);
                break;
            case Phase::Head:
                if (!readHead())
                    return;
                break;
            case Phase::Body: {
                const qsizetype take = qsizetype(std::min<qint64>(m_in.size(), m_contentLength - m_request.body.size()));
                if (!roomInBody(take))
                    return;
                m_request.body.append(m_in.constData(), take);
                m_in.remove(0, take);
                if (m_request.body.size() == m_contentLength)
                    dispatch();
                return;
            }
            case Phase::Chunks:
                readChunks();
                return;
            default:
                return;
            }
        }
    }

    // True when the head was read and the body is next.
    bool readHead()
    {
        const qsizetype end = m_in.indexOf("\r\n\r\n");
        const qsizetype lineEnd = m_in.indexOf("\r\n");
        if ((lineEnd < 0 ? m_in.size() : lineEnd) > m_limits.maxTargetBytes + kRequestLineSlack) {
            refuse(414);
            return false;
        }
        if ((end < 0 ? m_in.size() : end + 4) > m_limits.maxHeadBytes) {
            refuse(431);
            return false;
        }
        if (end < 0)
            return false;
        Framing framing;
        const int status = parseHead(m_in.left(end), m_limits, &m_request, &framing);
        m_in.remove(0, end + 4);
        if (status != 0) {
            refuse(status);
            return false;
        }
        m_close = framing.close;
        if (!framing.chunked && framing.contentLength == 0) {
            dispatch();
            return false;
        }
        // An upload takes its place among its address's before a byte of
        // its body is read; its bytes are counted as they come.
        if (m_limits.maxBodyFor(m_request.path) > m_limits.maxBodyBytes) {
            int& uploads = m_server.m_uploadsFrom[m_address];
            if (uploads >= m_limits.maxUploadsPerAddress) {
                refuse(503);
                return false;
            }
            ++uploads;
            m_upload = true;
        }
        if (framing.chunked) {
            m_phase = Phase::Chunks;
            m_chunk = Chunk::Size;
            m_trailerBytes = 0;
        } else {
            m_phase = Phase::Body;
            m_contentLength = framing.contentLength;
        }
        // The rate runs from the first byte of the body (or from here, until
        // one comes).
        m_paceFrom = m_in.isEmpty() ? -1 : nowMs();
        startRecent(m_in.size());
        startWindow(m_received - m_in.size(), framing.chunked ? std::numeric_limits<qint64>::max() : m_contentLength, true);
        return true;
    }

    void readChunks()
    {
        for (;;) {
            switch (m_chunk) {
            case Chunk::Size: {
                const qsizetype eol = m_in.indexOf("\r\n");
                if (eol < 0) {
                    if (m_in.size() > kChunkLineBytes)
                        refuse(400);
                    return;
                }
                QByteArray size = m_in.left(eol);
                m_in.remove(0, eol + 2);
                if (const qsizetype extension = size.indexOf(';'); extension >= 0)
                    size.truncate(extension);
                while (size.endsWith(' ') || size.endsWith('\t'))
                    size.chop(1);
                if (!isDigits(size, 16))
                    return refuse(400);
                const qint64 bytes = size.size() > 15 ? std::numeric_limits<qint64>::max() : size.toLongLong(nullptr, 16);
                if (bytes > m_limits.maxBodyFor(m_request.path) - m_request.body.size())
                    return refuse(413);
                m_chunkLeft = bytes;
                m_chunk = bytes == 0 ? Chunk::Trailer : Chunk::Data;
                break;
            }
            case Chunk::Data: {
                const qsizetype take = qsizetype(std::min<qint64>(m_in.size(), m_chunkLeft));
                if (take == 0 || !roomInBody(take))
                    return;
                m_request.body.append(m_in.constData(), take);
                m_in.remove(0, take);
                m_chunkLeft -= take;
                if (m_chunkLeft == 0)
                    m_chunk = Chunk::DataEnd;
                break;
            }
            case Chunk::DataEnd:
                if (m_in.size() < 2)
                    return;
                if (!m_in.startsWith("\r\n"))
                    return refuse(400);
                m_in.remove(0, 2);
                m_chunk = Chunk::Size;
                break;
            case Chunk::Trailer: {
                // Trailer fields are read past, within the head's limit.
                const qsizetype eol = m_in.indexOf("\r\n");
                if (m_trailerBytes + (eol < 0 ? m_in.size() : eol + 2) > m_limits.maxHeadBytes)
                    return refuse(431);
                if (eol < 0)
                    return;
                m_in.remove(0, eol + 2);
                if (eol == 0)
                    return dispatch();
                m_trailerBytes += eol + 2;
                break;
            }
            }
        }
    }

    // Room in the body for `more` bytes: what it allocates is counted
    // first, growing by doubling up to the most the body may be. False,
    // and the request refused, past the bound.
    bool roomInBody(qint64 more)
    {
        const qint64 wanted = m_request.body.size() + more;
        if (wanted <= m_request.body.capacity())
            return true;
        const qint64 most = m_phase == Phase::Body ? m_contentLength : m_limits.maxBodyFor(m_request.path);
        const qint64 capacity = std::min(most, std::max({wanted, 2 * qint64(m_request.body.capacity()), qint64(kReadBytes)}));
        if (!take(m_upload ? m_server.m_uploads : m_server.m_buffered, capacity - m_held)) {
            refuse(503);
            return false;
        }
        m_request.body.reserve(qsizetype(capacity));
        return true;
    }

    void endUpload()
    {
        if (!m_upload)
            return;
        m_upload = false;
        if (auto uploads = m_server.m_uploadsFrom.find(m_address);
            uploads != m_server.m_uploadsFrom.end() && --uploads.value() <= 0)
            m_server.m_uploadsFrom.erase(uploads);
    }

    void dispatch()
    {
        m_phase = Phase::Handling;
        m_timer.stop();
        m_reader.setEnabled(false);
        QPointer<HttpConnection> self(this);
        const quint64 serial = ++m_serial;
        m_callbacks.handle(m_request, [self, serial](const HttpResponse& response) {
            if (self && self->m_serial == serial && self->m_phase == Phase::Handling)
                self->answer(response, false);
        });
    }

    void refuse(int status)
    {
        answer(m_callbacks.refuse(m_request, status), true);
    }

    // The answer takes the place of the request's body in the bytes held:
    // one that would go past a bound is a 503 instead.
    void answer(const HttpResponse& response, bool last)
    {
        m_request.body = QByteArray();
        giveBack();
        endUpload();
        m_closeAfterWrite = last || m_close || m_peerClosed;
        // The body is sent from the answer's own bytes, never copied: a
        // picture many clients ask for is held once.
        m_head = headOf(response, m_closeAfterWrite);
        m_body = response.body;
        if (!take(m_server.m_buffered, m_head.size(), last, m_body)) {
            m_closeAfterWrite = true;
            const HttpResponse busy = m_callbacks.refuse(m_request, 503);
            m_head = headOf(busy, true);
            m_body = busy.body;
            take(m_server.m_buffered, m_head.size(), true, m_body);
        }
        m_sent = 0;
        m_answerBytes = m_head.size() + m_body.size();
        m_phase = Phase::Writing;
        m_reader.setEnabled(false);
        m_waitingSince = ++s_waitClock;
        // What an earlier answer left in the kernel counts as this one's.
        const qint64 earlier = unsent();
        m_paceFrom = nowMs();
        startRecent(0);
        startWindow(-earlier, m_answerBytes + earlier, true);
        flush();
    }

    void flush()
    {
        while (m_sent < m_answerBytes) {
            iovec parts[2];
            int count = 0;
            if (m_sent < m_head.size())
                parts[count++] = {const_cast<char*>(m_head.constData()) + m_sent, size_t(m_head.size() - m_sent)};
            const qsizetype intoBody = std::max<qsizetype>(m_sent - m_head.size(), 0);
            if (intoBody < m_body.size())
                parts[count++] = {const_cast<char*>(m_body.constData()) + intoBody, size_t(m_body.size() - intoBody)};
            msghdr message{};
            message.msg_iov = parts;
            message.msg_iovlen = size_t(count);
            const ssize_t n = ::sendmsg(m_fd, &message, MSG_NOSIGNAL);
            if (n > 0) {
                m_sent += n;
                // Once the kernel's buffers were full, what it takes the client took.
                if (m_writer.isEnabled())
                    progressed(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                m_writer.setEnabled(true);
                return;
            } else {
                return drop();
            }
        }
        m_writer.setEnabled(false);
        giveBack();
        m_head.clear();
        m_body.clear();
        if (m_closeAfterWrite || (m_peerClosed && m_in.isEmpty()))
            return linger();
        m_phase = Phase::Idle;
        m_waitingSince = ++s_waitClock;
        m_timer.start(m_limits.idleTimeoutMs);
        m_reader.setEnabled(!m_peerClosed);
        // A request the client sent ahead of this answer.
        if (!m_in.isEmpty())
            QMetaObject::invokeMethod(this, [this] { process(); }, Qt::QueuedConnection);
    }

    void linger()
    {
        ::shutdown(m_fd, SHUT_WR);
        if (m_peerClosed)
            return drop();
        m_phase = Phase::Closing;
        m_in.clear();
        m_reader.setEnabled(true);
        m_timer.start(kLingerMs);
    }

    void timedOut()
    {
        switch (m_phase) {
        case Phase::Head:
            return refuse(408);
        case Phase::Body:
        case Phase::Chunks:
            if (!nextWindow(m_received))
                return refuse(408);
            return;
        case Phase::Writing:
            // A reader that takes too little: closed, its answer unfinished.
            if (!nextWindow(taken()))
                return drop();
            return;
        default:
            return drop(); // idle, or the end of lingering
        }
    }

    // A window of the minimum rate from `from` bytes read (or, answering,
    // taken by the client), in which at least its share of the bytes still
    // to come must come; a first one starts with the allowance.
    void startWindow(qint64 from, qint64 bytesToCome, bool first)
    {
        m_windowFrom = from;
        m_windowToCome = bytesToCome;
        m_windowStart = nowMs();
        if (first) {
            m_lead = allowance();
            m_restDue = false;
        }
        m_timer.start(m_limits.rateWindowMs);
    }

    qint64 allowance() const { return m_limits.minBytesPerSecond * m_limits.rateWindowMs / 1000 / 16; }

    // What the rate needs of the window by `at`, from its start or the
    // body's first byte, whichever is later: all that is left once the rest
    // was due in the window before.
    qint64 need(qint64 at) const
    {
        const qint64 from = std::max(m_windowStart, m_paceFrom);
        const qint64 byRate = m_limits.minBytesPerSecond * std::max<qint64>(at - from, 0) / 1000;
        return m_restDue ? m_windowToCome : std::min(m_windowToCome, byRate);
    }

    // What the window has brought at `at` beyond its need, with the lead
    // earlier windows left: below zero, too little.
    qint64 balance(qint64 progress, qint64 at) const { return m_lead + progress - m_windowFrom - need(at); }

    // At a window's end: false when it fell short or brought nothing, else
    // the next one. The lead makes up for a rate a little short, not for the
    // rest of a body: a rest all due in this window gets none in the next.
    bool nextWindow(qint64 progress)
    {
        const qint64 now = nowMs();
        const qint64 left = balance(progress, now);
        const qint64 done = progress - m_windowFrom;
        if (left < 0 || done <= 0)
            return false;
        m_restDue = need(now) >= m_windowToCome;
        m_lead = m_restDue ? 0 : std::min(left, allowance());
        m_paceFrom = now;
        startWindow(progress, m_windowToCome == std::numeric_limits<qint64>::max() ? m_windowToCome
                                                                                     : m_windowToCome - done,
                    false);
        return true;
    }

    // Progress lately, for making room: bytes read of a body, or sent of an
    // answer once the kernel's buffers are full (so taken by the client), in
    // the last rate window against what the rate needs in it, with the
    // allowance. A body in bursts at the rate or faster keeps pace between
    // them; one burst, then nothing, is behind a window later.
    qint64 recentBalance(qint64 at) const
    {
        const qint64 since = std::min<qint64>(at - m_recentFrom, m_limits.rateWindowMs);
        const qint64 slot = (at - m_recentFrom) / recentSlotMs();
        qint64 bytes = 0;
        for (qint64 i = std::max<qint64>(slot - kRecentSlots + 1, 0); i <= m_recentSlot; ++i)
            bytes += m_recent[size_t(i % kRecentSlots)];
        return allowance() + bytes - m_limits.minBytesPerSecond * since / 1000;
    }

    // A window's worth of slots, and one more for the slot under way.
    qint64 recentSlotMs() const { return std::max(m_limits.rateWindowMs / (kRecentSlots - 1), 1); }

    void startRecent(qint64 bytes)
    {
        m_recent.fill(0);
        m_recentFrom = nowMs();
        m_recentSlot = 0;
        m_recent[0] = bytes;
    }

    void progressed(qint64 bytes)
    {
        const qint64 slot = (nowMs() - m_recentFrom) / recentSlotMs();
        for (qint64 skipped = m_recentSlot + 1; skipped <= slot && skipped <= m_recentSlot + kRecentSlots; ++skipped)
            m_recent[size_t(skipped % kRecentSlots)] = 0;
        m_recentSlot = std::max(m_recentSlot, slot);
        m_recent[size_t(m_recentSlot % kRecentSlots)] += bytes;
    }

    // Of the answer, what the client has taken.
    qint64 taken() const { return m_sent - unsent(); }

    bool take(HttpServer::Held& held, qint64 bytes, bool force = false, const QByteArray& shared = {})
    {
        if (!m_server.hold(held, m_address, bytes, shared, force))
            return false;
        m_heldIn = &held;
        m_held += bytes;
        if (!shared.isEmpty())
            m_shared = shared.constData();
        return true;
    }

    // Bytes handed to the kernel that the client has not taken yet.
    qint64 unsent() const
    {
        int bytes = 0;
        return ::ioctl(m_fd, SIOCOUTQ, &bytes) == 0 ? bytes : 0;
    }

    void giveBack()
    {
        if (m_held > 0 || m_shared)
            m_server.release(*m_heldIn, m_address, m_held, m_shared);
        m_held = 0;
        m_shared = nullptr;
    }

    QByteArray peerText() const
    {
        in_addr address{};
        address.s_addr = htonl(m_address);
        char text[INET_ADDRSTRLEN] = {};
        return ::inet_ntop(AF_INET, &address, text, sizeof text) ? QByteArray(text) : QByteArray();
    }

    // Closes at once; the object goes when control is back in the event loop.
    void drop()
    {
        if (m_fd < 0)
            return;
        m_reader.setEnabled(false);
        m_writer.setEnabled(false);
        m_timer.stop();
        ::close(m_fd);
        m_fd = -1;
        giveBack();
        endUpload();
        m_phase = Phase::Closing;
        m_closed();
        deleteLater();
    }

    int m_fd;
    const quint32 m_address;
    HttpServer& m_server;
    const HttpLimits& m_limits;
    const HttpServer::Callbacks& m_callbacks;
    std::function<void()> m_closed;
    QSocketNotifier m_reader;
    QSocketNotifier m_writer;
    QTimer m_timer;

    Phase m_phase = Phase::Idle;
    QByteArray m_in;
    QByteArray m_head; // of the answer being sent
    QByteArray m_body;
    qsizetype m_sent = 0;
    qint64 m_answerBytes = 0;
    HttpRequest m_request;
    qint64 m_contentLength = 0;
    Chunk m_chunk = Chunk::Size;
    qint64 m_chunkLeft = 0;
    qsizetype m_trailerBytes = 0;
    quint64 m_serial = 0;
    bool m_close = false;
    bool m_closeAfterWrite = false;
    bool m_peerClosed = false;
    bool m_upload = false; // counted among its address's uploads in flight
    qint64 m_received = 0; // bytes read from the client in all
    qint64 m_held = 0;     // counted against a bound on bytes held, its own
    const void* m_shared = nullptr; // and the answer's body, which others may share
    HttpServer::Held* m_heldIn = nullptr;
    // The minimum rate's window: m_received, or what the client took when
    // answering, at its start, the bytes still to come then, when it
    // started (ms), and the lead earlier windows left.
    qint64 m_windowFrom = 0;
    qint64 m_windowToCome = 0;
    qint64 m_windowStart = 0;
    qint64 m_lead = 0;
    // When the rate began to count: the body's first byte or the answer's
    // start (ms); -1 while a body's first byte has not come.
    qint64 m_paceFrom = -1;
    // Once a window's need was all that was left: the next has no lead.
    bool m_restDue = false;
    // Progress lately, by slots of a tenth of a window from when it began
    // to count (ms), m_recentSlot the latest.
    std::array<qint64, kRecentSlots> m_recent = {};
    qint64 m_recentFrom = 0;
    qint64 m_recentSlot = 0;
    quint64 m_waitingSince = 0;
    // Counts the times any connection began to wait for a request or for
    // its answer to be taken: orders them by age.
    static inline quint64 s_waitClock = 0;
};

HttpServer::HttpServer(const HttpLimits& limits, Callbacks callbacks, QObject* parent)
    : QObject(parent)
    , m_limits(limits)
    , m_callbacks(std::move(callbacks))
    , m_cap(limits.maxConnections)
{
    m_buffered.bound = limits.maxBufferedBytes;
    m_uploads.bound = limits.maxUploadBytes;
    m_retryAccept.setSingleShot(true);
    m_retryAccept.setInterval(kRetryAcceptMs);
    connect(&m_retryAccept, &QTimer::timeout, this, [this] { m_acceptor->setEnabled(true); });
    reserveDescriptors();
}

HttpServer::~HttpServer()
{
    // Connections go first, while what they refer to is still here.
    const QObjectList children = this->children();
    for (QObject* child : children)
        delete dynamic_cast<HttpConnection*>(child);
    m_acceptor.reset();
    if (m_listening >= 0)
        ::close(m_listening);
    for (const int fd : std::as_const(m_spare))
        ::close(fd);
}

quint16 HttpServer::listenLocal(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    socklen_t length = sizeof address;
    if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0
        || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, kBacklog) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0)
            ::close(fd);
        return 0;
    }
    m_listening = fd;
    m_cap = m_limits.maxConnections = std::min(m_limits.maxConnections, connectionsTheLimitAllows());
    m_acceptor = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_acceptor.get(), &QSocketNotifier::activated, this, [this] { acceptPending(); });
    return ntohs(address.sin_port);
}

bool HttpServer::reserveDescriptors()
{
    while (m_spare.size() < kSpareDescriptors) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        m_spare.append(fd);
    }
    return true;
}

// Some at a time: clients who reconnect the moment a connection is closed
// for room would otherwise keep the queue full and this loop from ever
// handing back to the event loop, where requests are read and answered.
// Not too few: a new client waits for those queued before it, and each
// round of the loop reads every connection that has sent something.
void HttpServer::acceptPending()
{
    for (int accepted = 0; accepted < kAcceptsPerWake; ++accepted) {
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        const int fd = ::accept4(m_listening, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            accept(fd, ntohl(peer.sin_addr.s_addr));
        } else if (errno == EMFILE || errno == ENFILE) {
            if (m_spare.isEmpty()) {
                // Nothing left to give up: again when a connection closes,
                // or after a while.
                m_acceptor->setEnabled(false);
                m_retryAccept.start();
                return;
            }
            outOfDescriptors();
        } else if (errno != EINTR && errno != ECONNABORTED) {
            // Nothing pending, or a failure to try again after a while
            // (memory, buffers) rather than at once.
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                m_acceptor->setEnabled(false);
                m_retryAccept.start();
            }
            return;
        }
    }
}

// At the cap a new client still gets in while some connection is not
// waiting for its answer: an older one is closed for it (its client, if it
// comes back, connects anew). How much of a request a connection has sent
// does not count, so sending more buys no place. A client at its own cap
// makes room from its own connections, so that one address cannot push
// everybody else out. Only when every connection in question is waiting
// for its answer is the new one refused.
void HttpServer::accept(int fd, quint32 address)
{
    const bool addressFull = m_openFrom.value(address) >= m_limits.maxConnectionsPerAddress;
    if (addressFull || m_open >= m_cap) {
        const bool room = makeRoom(address, addressFull ? std::optional(address) : std::nullopt);
        if (addressFull && !m_addressAtCap) {
            m_addressAtCap = true;
            m_callbacks.note(QStringLiteral("%1 connections from one client: its own make room for its new ones")
                                 .arg(m_limits.maxConnectionsPerAddress));
        } else if (!addressFull && !m_atCap && m_cap == m_limits.maxConnections) {
            m_atCap = true;
            m_callbacks.note(room ? QStringLiteral("%1 connections open: closing older ones for new clients").arg(m_cap)
                                  : QStringLiteral("%1 connections open: refusing new ones").arg(m_open));
        }
        if (!room) {
            const HttpResponse refused = m_callbacks.refuse(HttpRequest(), 503);
            const QByteArray busy = headOf(refused, true) + refused.body;
            ::send(fd, busy.constData(), size_t(busy.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
            ::close(fd);
            return;
        }
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kSendBufferBytes, sizeof kSendBufferBytes);
    ++m_open;
    ++m_openFrom[address];
    new HttpConnection(fd, address, *this, [this, address] { connectionClosed(address); });
}

// Out of descriptors, the reserve is given up: the process keeps some to
// work with, and new clients are accepted only to be refused at once, not
// left waiting in the backlog. Once connections close and the reserve is
// whole again, the cap is back.
void HttpServer::outOfDescriptors()
{
    for (const int fd : std::as_const(m_spare))
        ::close(fd);
    m_spare.clear();
    if (m_cap == m_limits.maxConnections) {
        m_callbacks.note(QStringLiteral("out of file descriptors with %1 connections open: "
                                        "refusing new ones until some close")
                             .arg(m_open));
    }
    m_cap = m_open;
}

// One lingering after its answer goes first, then one that makes no
// progress at the minimum rate (idle, on a head, a body or an answer that
// lags), before any body or answer that moves at it; among each, one of an
// address over its share of the cap (the cap split evenly among the
// addresses with connections, the new one's included) first, then the
// oldest. So a new connection goes last, one address that holds many
// cannot push out another that holds few, and holders from more addresses
// than the cap has places close one another, not an upload under way.
bool HttpServer::makeRoom(quint32 from, std::optional<quint32> address)
{
    const qsizetype addresses = m_openFrom.size() + (m_openFrom.contains(from) ? 0 : 1);
    const int share = int(m_cap / std::max<qsizetype>(addresses, 1));
    const auto rank = [&](const HttpConnection& c) {
        return std::tuple(!c.lingering(), c.keepsPace(), m_openFrom.value(c.address()) <= share, c.since());
    };
    HttpConnection* first = nullptr;
    std::tuple<bool, bool, bool, quint64> firstRank;
    for (QObject* child : children()) {
        auto* connection = dynamic_cast<HttpConnection*>(child);
        if (!connection || !connection->mayClose() || (address && connection->address() != *address))
            continue;
        const auto ranked = rank(*connection);
        if (!first || ranked < firstRank) {
            first = connection;
            firstRank = ranked;
        }
    }
    if (!first)
        return false;
    first->close();
    return true;
}

// One address may take at most half of what the others leave free: it
// cannot hold the last of it, whatever it announces or sends. A body shared
// with answers already holding it adds nothing to all, only to the address
// if none of its answers held it yet.
bool HttpServer::hold(Held& held, quint32 address, qint64 bytes, const QByteArray& shared, bool force)
{
    const auto known = shared.isEmpty() ? held.shared.constEnd() : held.shared.constFind(shared.constData());
    const bool anywhere = known != held.shared.constEnd();
    const qint64 toAll = bytes + (shared.isEmpty() || anywhere ? 0 : shared.size());
    const qint64 from = held.from.value(address) + bytes
        + (shared.isEmpty() || (anywhere && known->holders.contains(address)) ? 0 : shared.size());
    const qint64 others = held.all + toAll - from;
    if (!force && 2 * from > held.bound - others) {
        if (!held.atBound) {
            held.atBound = true;
            m_callbacks.note(QStringLiteral("%1 bytes held for %2: refusing what would take more, "
                                            "or more than half of what is free for one client")
                                 .arg(held.bound)
                                 .arg(&held == &m_uploads ? QStringLiteral("uploads")
                                                          : QStringLiteral("requests and answers")));
        }
        return false;
    }
    held.all += toAll;
    held.from[address] = from;
    if (!shared.isEmpty()) {
        Held::Shared& body = held.shared[shared.constData()];
        body.bytes = shared.size();
        ++body.holders[address];
    }
    return true;
}

void HttpServer::release(Held& held, quint32 address, qint64 bytes, const void* shared)
{
    qint64 fromAddress = bytes;
    held.all -= bytes;
    if (auto body = held.shared.find(shared); shared && body != held.shared.end()) {
        if (auto holders = body->holders.find(address); holders != body->holders.end() && --holders.value() <= 0) {
            body->holders.erase(holders);
            fromAddress += body->bytes;
        }
        if (body->holders.isEmpty()) {
            held.all -= body->bytes;
            held.shared.erase(body);
        }
    }
    if (auto from = held.from.find(address); from != held.from.end() && (from.value() -= fromAddress) <= 0)
        held.from.erase(from);
}

void HttpServer::connectionClosed(quint32 address)
{
    --m_open;
    if (auto open = m_openFrom.find(address); open != m_openFrom.end() && --open.value() <= 0)
        m_openFrom.erase(open);
    if (m_cap < m_limits.maxConnections && reserveDescriptors()) {
        m_cap = m_limits.maxConnections;
        m_callbacks.note(QStringLiteral("accepting connections again"));
    }
    if (m_retryAccept.isActive()) {
        m_retryAccept.stop();
        m_acceptor->setEnabled(true);
    }
}
