/*
 * Builds raw HTTP/1.1 requests and drives loopback TCP clients against a local server. The GET and
 * POST helpers send one request over a fresh RawConnection and return the parsed answer. Three
 * generators each run a background thread: SustainedHold keeps nonblocking sockets sending a
 * payload and reconnects each one the moment anything happens to it. Holders connects each client
 * once, writes its bytes and reads at a capped rate. PacedRequest sends a head, then a body on a
 * schedule, and reads the status. Each destructor sets the stop flag and joins the thread before
 * closing descriptors, so the thread never touches a closed fd.
 */
#include "RawConnection.h"

#include <QUrl>

#include <algorithm>
#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Pairs are joined with '&' in the map's key order, and both key and value are percent-encoded;
// {a:"1", b:"x y"} gives "a=1&b=x%20y", and an empty map gives an empty array.
QByteArray formOf(const QVariantMap& parameters)
{
    QByteArray form;
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
        form += (form.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(it.key()) + '='
            + QUrl::toPercentEncoding(it.value().toString());
    return form;
}

// The connection is waited for before the request is sent, and it is dropped when this returns, so
// each call uses a connection of its own.
QJsonObject answerFrom(const char* source, quint16 port, const QByteArray& request)
{
    RawConnection connection(port, true, source);
    connection.send(request);
    return connection.answer().envelope;
}

} // namespace

QByteArray getRequest(const char* path, const QVariantMap& parameters)
{
    const QByteArray query = formOf(parameters);
    // The '?' appears only when there are parameters, so an empty map yields "GET /path HTTP/1.1";
    // "Connection: close" makes this the connection's only request.
    return "GET " + QByteArray(path) + (query.isEmpty() ? "" : "?") + query
        + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

QByteArray postRequest(const char* path, const QVariantMap& parameters)
{
    const QByteArray form = formOf(parameters);
    // Content-Length is the form's byte count ("a=1" gives 3), and the form follows the blank line
    // directly.
    return "POST " + QByteArray(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
        + QByteArray::number(form.size()) + "\r\n\r\n" + form;
}

QJsonObject getFrom(const char* source, quint16 port, const char* path, const QVariantMap& parameters)
{
    return answerFrom(source, port, getRequest(path, parameters));
}

QJsonObject postFrom(const char* source, quint16 port, const char* path, const QVariantMap& parameters)
{
    return answerFrom(source, port, postRequest(path, parameters));
}

SustainedHold::SustainedHold(quint16 port, size_t count, QByteArray payload, unsigned addresses)
    : m_port(port)
    , m_payload(std::move(payload))
    , m_addresses(addresses)
    , m_sockets(count, -1)
    , m_sent(count, false)
{
    // Every slot is opened before the thread starts, so run() never sees a -1 socket.
    for (size_t i = 0; i < count; ++i)
        open(i);
    m_thread = std::thread([this] { run(); });
}

SustainedHold::~SustainedHold()
{
    m_stop = true;
    m_thread.join();
    for (const int fd : m_sockets)
        if (fd >= 0)
            ::close(fd);
}

void SustainedHold::open(size_t i)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const unsigned n = unsigned(i % m_addresses);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    source.sin_addr.s_addr = htonl((127u << 24) | ((n / 254 + 1) << 8) | (n % 254 + 1));
    ::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(m_port);
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server);
    m_sockets[i] = fd;
    // Marked unsent, the socket is polled for writability first.
    m_sent[i] = false;
}

void SustainedHold::reopen(size_t i)
{
    ::close(m_sockets[i]);
    // The count is atomic because reopened() reads it from the test thread while run() writes it.
    ++m_reopened;
    open(i);
}

void SustainedHold::run()
{
    std::vector<pollfd> polled(m_sockets.size());
    while (!m_stop) {
        for (size_t i = 0; i < m_sockets.size(); ++i)
            polled[i] = {m_sockets[i], short(m_sent[i] ? POLLIN : POLLOUT), 0};
        // The 10 ms timeout bounds how long m_stop can go unseen; a timeout or a poll error just
        // starts the next round.
        if (::poll(polled.data(), polled.size(), 10) <= 0)
            continue;
        for (size_t i = 0; i < polled.size(); ++i) {
            if (!polled[i].revents)
                continue;
            if (!m_sent[i] && !(polled[i].revents & (POLLERR | POLLHUP))) {
                // A single send counts as done when it writes at least one byte. MSG_NOSIGNAL
                // turns a peer that has gone into an error return instead of SIGPIPE.
                m_sent[i] = ::send(m_sockets[i], m_payload.constData(), size_t(m_payload.size()), MSG_NOSIGNAL) > 0;
                if (!m_sent[i])
                    reopen(i);
                continue;
            }
            // Closed, refused or answered: at once again.
            reopen(i);
        }
    }
}

namespace {

qint64 clockMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

Holders::Holders(quint16 port, std::vector<Client> clients)
    : m_clients(std::move(clients))
    , m_states(m_clients.size())
{
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port);
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (size_t i = 0; i < m_clients.size(); ++i) {
        State& state = m_states[i];
        state.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, m_clients[i].source.constData(), &from.sin_addr);
        ::bind(state.fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
        ::connect(state.fd, reinterpret_cast<sockaddr*>(&server), sizeof server);
        // This timestamp is the start of the client's read allowance.
        state.connectedAt = clockMs();
    }
    m_thread = std::thread([this] { run(); });
}

Holders::~Holders()
{
    m_stop = true;
    m_thread.join();
    for (const State& state : m_states)
        ::close(state.fd);
}

int Holders::answeredWith(int status) const
{
    return int(std::count_if(m_states.begin(), m_states.end(), [status](const State& state) { return state.status == status; }));
}

int Holders::doneSending() const
{
    int done = 0;
    for (size_t i = 0; i < m_states.size(); ++i)
        done += m_states[i].status != 0 || m_states[i].closed || m_states[i].sent == m_clients[i].bytes.size();
    return done;
}

int Holders::ended() const
{
    return int(std::count_if(m_states.begin(), m_states.end(),
                             [](const State& state) { return state.status != 0 || state.closed; }));
}

void Holders::run()
{
    std::vector<pollfd> polled(m_states.size());
    while (!m_stop) {
        const qint64 now = clockMs();
        for (size_t i = 0; i < m_states.size(); ++i) {
            const Client& client = m_clients[i];
            const State& state = m_states[i];
            // A slow reader is not asked while it may take nothing yet, nor
            // one that reads nothing once it saw its status.
            short events = 0;
            if (state.sent < client.bytes.size())
                events = POLLOUT;
            else if (client.readBytesPerSecond < 0 || (client.readBytesPerSecond == 0 && state.status == 0)
                     || client.readBytesPerSecond * (now - state.connectedAt) / 1000 > state.read)
                events = POLLIN;
            // A negative fd makes poll skip the entry, so closed clients cost nothing.
            polled[i] = {state.closed ? -1 : state.fd, events, 0};
        }
        ::poll(polled.data(), polled.size(), 10);
        for (size_t i = 0; i < m_states.size(); ++i) {
            const Client& client = m_clients[i];
            State& state = m_states[i];
            if (!polled[i].revents)
                continue;
            if (state.sent < client.bytes.size()) {
                const ssize_t n = ::send(state.fd, client.bytes.constData() + state.sent,
                                         size_t(client.bytes.size() - state.sent), MSG_NOSIGNAL);
                if (n > 0)
                    state.sent += n;
                // EAGAIN just waits for the next round. Any other send error goes to receive(),
                // which records the close.
                if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                    receive(client, state, now);
                continue;
            }
            receive(client, state, now);
        }
    }
}

void Holders::receive(const Client& client, State& state, qint64 now)
{
    char buffer[65536];
    if (client.readBytesPerSecond == 0) {
        // The status line, looked at and left in place.
        const ssize_t n = ::recv(state.fd, buffer, 12, MSG_PEEK | MSG_DONTWAIT);
        // "HTTP/1.1 200" is exactly 12 bytes and the status is bytes 9–11; the peek leaves the
        // bytes unread, so the server's send buffer stays full.
        if (n == 12)
            state.status = QByteArray(buffer + 9, 3).toInt();
        state.closed = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        return;
    }
    qint64 room = sizeof buffer;
    if (client.readBytesPerSecond > 0)
        room = std::min(room, client.readBytesPerSecond * (now - state.connectedAt) / 1000 - state.read);
    if (room <= 0)
        return;
    const ssize_t n = ::recv(state.fd, buffer, size_t(room), MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
        state.closed = true;
        return;
    }
    if (n < 0)
        return;
    state.read += n;
    if (state.start.size() < 12) {
        // The first 12 bytes may come over several reads; they are gathered until the status can
        // be parsed.
        state.start.append(buffer, std::min<qsizetype>(n, 12 - state.start.size()));
        if (state.start.size() == 12)
            state.status = state.start.mid(9, 3).toInt();
    }
}

PacedRequest::PacedRequest(quint16 port, const char* source, QByteArray head, qint64 bodyBytes,
                           qint64 bytesPerSecond, int delayMs, qint64 burstBytes)
    : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &from.sin_addr);
    ::bind(m_fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port);
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // If the connect fails, m_status is set to 0 and no thread starts, so status() gives 0 at once
    // and the destructor skips the join.
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        m_status = 0;
        return;
    }
    m_thread = std::thread([=, this] { run(head, bodyBytes, bytesPerSecond, delayMs, burstBytes); });
}

PacedRequest::~PacedRequest()
{
    m_stop = true;
    ::shutdown(m_fd, SHUT_RDWR);
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_fd);
}

void PacedRequest::run(QByteArray head, qint64 bodyBytes, qint64 bytesPerSecond, int delayMs, qint64 burstBytes)
{
    using namespace std::chrono;
    // Each step lasts 1/32 s, which is 31.25 ms.
    constexpr int kSteps = 32; // a second's
    ::send(m_fd, head.constData(), size_t(head.size()), MSG_NOSIGNAL);
    const auto first = steady_clock::now() + milliseconds(delayMs);
    const QByteArray body(bodyBytes, 'b');
    qint64 sent = 0;
    for (qint64 step = 0; sent < bodyBytes && !m_stop; ++step) {
        std::this_thread::sleep_until(first + microseconds(step * 1000000 / kSteps));
        // Whatever is due by the end of this step, so that the rate holds at every moment.
        qint64 due = (step + 1) * bytesPerSecond / kSteps;
        if (burstBytes > 0)
            due = (step * bytesPerSecond / kSteps / burstBytes + 1) * burstBytes;
        due = std::min(bodyBytes, due);
        if (due > sent && ::send(m_fd, body.constData() + sent, size_t(due - sent), MSG_NOSIGNAL) <= 0)
            break;
        sent = std::max(sent, due);
        // An answer before the body is whole (a refusal) ends the sending.
        pollfd answer{m_fd, POLLIN, 0};
        // A zero timeout only checks for a reply already waiting and never delays the schedule.
        if (::poll(&answer, 1, 0) > 0)
            break;
    }
    QByteArray received;
    char buffer[4096];
    // Reading stops once a CRLF arrives (the status line is complete), at a close, or at stop; the
    // 100 ms poll keeps m_stop checked.
    while (!m_stop && !received.contains("\r\n")) {
        pollfd readable{m_fd, POLLIN, 0};
        if (::poll(&readable, 1, 100) <= 0)
            continue;
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        received.append(buffer, n);
    }
    // "HTTP/1.1 413 ..." gives 413, while no reply or any other start gives 0, so status() stops
    // being empty.
    m_status = received.startsWith("HTTP/1.1 ") ? received.mid(9, 3).toInt() : 0;
}
