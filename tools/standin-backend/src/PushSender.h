#pragma once

#include <QByteArray>
#include <QString>

// How a local process pushes to the app on this machine: the app's push
// client listens on a local socket named after its client id in the user's
// private runtime folder (XDG_RUNTIME_DIR) and takes the key it left beside
// the socket as the first line, then one JSON object per line.
namespace PushSender {

inline constexpr char kServerPrefix[] = "bodyscale-push-";
inline constexpr char kKeySuffix[] = ".key";
inline constexpr int kConnectWaitMs = 2000;

// Whether the text is a client id the app makes: 32 hexadecimal digits.
bool isClientId(const QString& clientId);
// {"payload": text, "taskid": …, "messageid": …} and the line's end.
QByteArray payloadLine(const QString& text, const QString& taskId, const QString& messageId);
// Sends the key, then the line, to the app listening under the client id.
// False, and why, when no app listens there or the line did not go out.
bool send(const QString& clientId, const QByteArray& line, QString* problem);

} // namespace PushSender
