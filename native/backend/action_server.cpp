/*
 * Answers the app's HTTP requests, either at once or later, when the AI service has replied.
 * handleRequest picks the route, runAction parses the call and looks at the settings, and
 * callService starts the upstream call and records whether it succeeded. A reply can arrive after
 * the client has left, so the callbacks hold guarded pointers and test them before they write.
 * Requests share the last call's result and a settings generation, which currentSettings keeps in
 * step with the settings.
 */
#include "backend/action_server.h"

#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QPointer>
#include <QTcpSocket>
#include <algorithm>

#include "backend/action_call.h"
#include "backend/status_answer.h"

namespace parlex::backend {

namespace {

// "OTHER" is neither OPTIONS nor POST, so on the action path routeFor turns such a method into
// MethodNotAllowed.
QByteArray methodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    default: return "OTHER";
    }
}

// The header list is taken by value, so the prepend does not change the list a caller or callback
// still holds. The response goes to the socket as raw bytes, so it must be complete here.
void answer(QTcpSocket* socket, int status, HeaderList headers, const QByteArray& body) {
    headers.prepend({"Content-Type", "application/json"});
    socket->write(httpResponse(status, headers, body));
}

// Two decimals: 1534 ms becomes "1.53".
QString seconds(const QElapsedTimer& timer) {
    return QString::number(timer.elapsed() / 1000.0, 'f', 2);
}

}  // namespace

// The settings source is kept by reference and must outlive this server.
ActionServer::ActionServer(SettingsSource& settings, QByteArray appOrigin, QObject* parent)
    : QAbstractHttpServer(parent), settings_(settings), appOrigin_(std::move(appOrigin)) {}

std::variant<quint16, QString> ActionServer::start(const ListenAddress& address) {
    auto* server = new GuardedTcpServer(appOrigin_, this);
    if (!server->listen(address.host, address.port)) {
        // The text is copied out first, because the object that holds it is deleted on the next
        // line.
        const QString reason = server->errorString();
        delete server;
        return reason;
    }
    // Bound only once it listens, so a failed start leaves nothing attached. The port is then read
    // from the socket, since asking for port 0 lets the system choose one.
    bind(server);
    return server->serverPort();
}

bool ActionServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // The guard is found among the socket's children and told before routing, so this also happens
    // for requests that are refused below.
    if (auto* guard = socket->findChild<RequestSizeGuard*>()) guard->requestComplete();
    const QByteArray origin = request.value("origin");
    const QString path = request.url().path();
    switch (routeFor(methodName(request.method()), path, origin, appOrigin_)) {
    case Route::Preflight: {
        // The same comparison as in corsHeaders, so that the 204 goes out with the grant and the
        // 403 without it.
        const bool granted = origin == appOrigin_;
        const bool privateNetwork = request.value("access-control-request-private-network") == "true";
        answer(socket, granted ? 204 : 403, corsHeaders(origin, appOrigin_, true, privateNetwork), {});
        return true;
    }
    case Route::NotFound:
        answer(socket, 404, corsHeaders(origin, appOrigin_, false, false),
               errorAnswer(QStringLiteral("No such endpoint: this server answers POST %1.").arg(QLatin1String(kActionPath))));
        return true;
    case Route::MethodNotAllowed:
        answer(socket, 405, {{"Allow", "POST, OPTIONS"}},
               errorAnswer(QStringLiteral("%1 answers POST only.").arg(QLatin1String(kActionPath))));
        return true;
    case Route::ForeignOrigin:
        // The origin is the caller's own text, so the log takes at most 200 bytes of it.
        qWarning().noquote() << "refused a call from the web origin" << QString::fromUtf8(origin.left(200));
        answer(socket, 403, corsHeaders(origin, appOrigin_, false, false),
               errorAnswer(QStringLiteral("Calls are accepted from the Parlex app only.")));
        return true;
    case Route::Action:
        // The answer may be written long after this returns; true only says that the request has
        // been taken.
        runAction(request, socket, corsHeaders(origin, appOrigin_, false, false));
        return true;
    }
    // Each Route value returns above, so only a value outside the enum would get here.
    return false;
}

void ActionServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    answer(socket, 404, corsHeaders(request.value("origin"), appOrigin_, false, false),
           errorAnswer(QStringLiteral("No such endpoint.")));
}

const SettingsState& ActionServer::currentSettings() {
    bool changed = false;
    const SettingsState& state = settings_.current(&changed);
    if (!changed) return state;
    // Calls made with other settings say nothing about these.
    ++settingsGeneration_;
    lastCallSucceeded_.reset();
    // A change to settings that cannot be used still starts a new generation, but there is nothing
    // to describe in the log.
    if (state.settings) {
        qInfo().noquote() << QStringLiteral("settings read again from %1 (AI service %2, models %3 and %4, API key %5)")
                                 .arg(settings_.path(), shownAddress(state.settings->baseUrl), state.settings->transcribeModel,
                                      state.settings->chatModel,
                                      state.settings->apiKey.isEmpty() ? QStringLiteral("not set") : QStringLiteral("set"));
    }
    return state;
}

// The generation is noted when the call starts and compared when it ends. A call begun in
// generation 3 that ends in generation 4 leaves lastCallSucceeded_ alone, yet its caller still
// gets the outcome.
UpstreamCall* ActionServer::callService(const ActionCall& call, const Settings& settings, OutcomeHandler done) {
    const quint64 generation = settingsGeneration_;
    const QPointer<ActionServer> self(this);
    OutcomeHandler counted = [self, generation, done = std::move(done)](const Outcome& outcome) {
        // Recorded before done runs, because the status answer built in done reads this field.
        if (self && self->settingsGeneration_ == generation) self->lastCallSucceeded_ = outcome.ok;
        done(outcome);
    };
    if (const auto* transcription = std::get_if<TranscribeCall>(&call)) {
        return upstream_.transcribe(*transcription, settings, std::move(counted));
    }
    // Anything but a transcription must be a CompleteCall here; a StatusCall would make std::get
    // throw.
    return upstream_.complete(std::get<CompleteCall>(call), settings, std::move(counted));
}

void ActionServer::answerStatus(const StatusCall& call, const SettingsState& state, QTcpSocket* socket,
                                const HeaderList& cors) {
    // Without a requested check, or with nothing to check against, the answer goes out at once and
    // carries no check outcome.
    if (!call.check || !configured(state)) {
        answer(socket, 200, cors, successAnswer(statusValue(state, lastCallSucceeded_, std::nullopt)));
        return;
    }
    // A copy, so that the shorter limit holds for this check only. A configured timeout below
    // kCheckTimeoutSeconds is kept.
    Settings settings = *state.settings;
    settings.timeoutSeconds = std::min(settings.timeoutSeconds, kCheckTimeoutSeconds);
    QElapsedTimer timer;
    timer.start();
    const QPointer<QTcpSocket> client(socket);
    const QPointer<ActionServer> self(this);
    // The answer reads the state when the check ends: the file may have changed meanwhile.
    UpstreamCall* pending = callService(checkCall(), settings, [self, client, cors, timer](const Outcome& outcome) {
        if (outcome.ok) qInfo().noquote() << "connection check answered in" << seconds(timer) << "s";
        else qWarning().noquote() << "connection check failed after" << seconds(timer) << "s:" << outcome.text;
        // Tested after logging, so the result of a check is logged even when nobody is left to
        // answer.
        if (!self || !client || client->state() != QAbstractSocket::ConnectedState) return;
        answer(client, 200, cors, successAnswer(statusValue(self->currentSettings(), self->lastCallSucceeded_, outcome)));
    });
    const QPointer<UpstreamCall> running(pending);
    // With the call as the context object, the connection ends when the call is destroyed.
    connect(socket, &QTcpSocket::disconnected, pending, [running] {
        if (running) running->cancel();
    });
}

// The order matters: a malformed call is refused before the settings are looked at, and a status
// call is answered before the configured test, so that the app can ask for the status while the
// settings are unusable.
void ActionServer::runAction(const QHttpServerRequest& request, QTcpSocket* socket, const HeaderList& cors) {
    const auto parsed = parseActionCall(request.body());
    if (const auto* problem = std::get_if<QString>(&parsed)) {
        qWarning().noquote() << "refused a call:" << *problem;
        answer(socket, 560, cors, errorAnswer(*problem));
        return;
    }
    const ActionCall& call = std::get<ActionCall>(parsed);
    const SettingsState& state = currentSettings();
    if (const auto* status = std::get_if<StatusCall>(&call)) {
        answerStatus(*status, state, socket, cors);
        return;
    }
    const QString name = actionName(call);
    // When settings exist but are not enough, the hint below is dereferenced, so missingKeyHint
    // must have a value whenever configured() refuses existing settings.
    if (!configured(state)) {
        // The app tells this failure apart by its data and sends the user to set the service up.
        const QString reason = state.settings ? *missingKeyHint(*state.settings, settings_.path()) : state.problem;
        qWarning().noquote() << name << "failed:" << reason;
        answer(socket, 560, cors, errorAnswer(reason, QJsonObject{{"code", "notConfigured"}}));
        return;
    }

    QElapsedTimer timer;
    timer.start();
    const QPointer<QTcpSocket> client(socket);
    // The callback outlives this function, so it captures copies of the headers, the name and the
    // running timer.
    UpstreamCall* pending = callService(call, *state.settings, [client, cors, name, timer](const Outcome& outcome) {
        if (outcome.ok) qInfo().noquote() << name << "answered in" << seconds(timer) << "s";
        else qWarning().noquote() << name << "failed after" << seconds(timer) << "s:" << outcome.text;
        // The socket object can outlive its connection, so both the pointer and the state are
        // tested.
        if (!client || client->state() != QAbstractSocket::ConnectedState) return;
        answer(client, outcome.ok ? 200 : 560, cors, outcome.ok ? successAnswer(outcome.text) : errorAnswer(outcome.text));
    });
    // The app gone, nobody waits for the answer: stop the call.
    const QPointer<UpstreamCall> running(pending);
    connect(socket, &QTcpSocket::disconnected, pending, [running] {
        if (running) running->cancel();
    });
}

}  // namespace parlex::backend
