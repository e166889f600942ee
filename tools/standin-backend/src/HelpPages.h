#pragma once

#include "HttpServer.h"

#include <QByteArray>
#include <QString>

// The app's help pages ("/html/help.html" and the page it links to):
// static HTML in UTF-8 (said so in the header: a page without a charset
// shows its Chinese garbled).
namespace HelpPages {

HttpResponse page(const QByteArray& method, const QString& path);

} // namespace HelpPages
