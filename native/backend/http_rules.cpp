/*
 * Holds the rules that turn a request's method, path and origin into a route and cross-origin
 * headers, and lays out the response bytes. The functions work from their arguments alone, so they
 * can be called in any order.
 */
#include "backend/http_rules.h"

namespace parlex::backend {

namespace {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 560: return "Function Failed";
    default: return "Status";
    }
}

}  // namespace

Route routeFor(const QByteArray& method, const QString& path, const QByteArray& origin, const QByteArray& appOrigin) {
    // The path comes first, so another path is NotFound whatever its method. OPTIONS comes before
    // the origin test, so a foreign preflight is still routed as a Preflight and the caller
    // refuses it.
    if (path != QLatin1String(kActionPath)) return Route::NotFound;
    if (method == "OPTIONS") return Route::Preflight;
    if (method != "POST") return Route::MethodNotAllowed;
    if (!origin.isEmpty() && origin != appOrigin) return Route::ForeignOrigin;
    return Route::Action;
}

HeaderList corsHeaders(const QByteArray& origin, const QByteArray& appOrigin, bool preflight, bool privateNetworkAsked) {
    // Vary is sent even without a grant, so that a cache does not reuse this answer for another
    // origin.
    if (origin.isEmpty() || origin != appOrigin) return {{"Vary", "Origin"}};
    HeaderList headers{{"Access-Control-Allow-Origin", origin}, {"Vary", "Origin"}};
    if (preflight) {
        headers += HeaderList{{"Access-Control-Allow-Methods", "POST, OPTIONS"},
                              {"Access-Control-Allow-Headers", "Content-Type, Convex-Client"},
                              {"Access-Control-Max-Age", "600"}};
        if (privateNetworkAsked) headers += HeaderList{{"Access-Control-Allow-Private-Network", "true"}};
    }
    return headers;
}

QByteArray httpResponse(int status, const HeaderList& headers, const QByteArray& body) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    for (const auto& [name, value] : headers) out += name + ": " + value + "\r\n";
    // Counts bytes, not characters. A 204 has no length header, so its caller must pass an empty
    // body.
    if (status != 204) out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "\r\n" + body;
    return out;
}

}  // namespace parlex::backend
