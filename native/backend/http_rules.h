#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace parlex::backend {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// The one path this server answers.
inline constexpr const char* kActionPath = "/api/action";

// The largest request body: an hour of 16 kHz 16-bit mono audio as base64 (153.6 MB), plus room
// for the rest of the call.
inline constexpr qint64 kRequestLimitBytes = 160LL * 1024 * 1024;

enum class Route {
    Action,            // POST /api/action from the app, or from a program that sends no origin
    Preflight,         // OPTIONS /api/action
    NotFound,          // any other path
    MethodNotAllowed,  // /api/action with another method
    ForeignOrigin,     // a web page of another origin: refused before anything runs
};

// `origin` is the request's Origin header (empty when absent), `appOrigin` the app's own origin.
Route routeFor(const QByteArray& method, const QString& path, const QByteArray& origin, const QByteArray& appOrigin);

// The cross-origin headers of an answer: a grant for the app's origin only, and for a preflight
// the methods and headers the app's client uses (and the private network grant when asked).
HeaderList corsHeaders(const QByteArray& origin, const QByteArray& appOrigin, bool preflight, bool privateNetworkAsked);

// A whole HTTP/1.1 response: status line, the headers, Content-Length (none for 204) and the body.
QByteArray httpResponse(int status, const HeaderList& headers, const QByteArray& body);

}  // namespace parlex::backend
