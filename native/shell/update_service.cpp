/*
 * Runs a signed update as separate steps that pass state through members: check fills `offer_`,
 * download turns the offer into `verified_`, and install moves that file over the executable and
 * notes `installedVersion_`. A step opens with begin and closes with end, which together keep
 * `busy_` and send the reply, so two steps cannot overlap. Fetches report back through callbacks,
 * while disk and signature work runs on a worker thread and returns to this object's thread before
 * members change.
 */
#include "shell/update_service.h"

#include <QFuture>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>

#include "shell/restart.h"
#include "updates/signed_release.h"
#include "updates/version_order.h"

namespace parlex::shell {

using bridge::Outcome;

namespace {

// The feed is a few hundred bytes; the executable some tens of megabytes.
constexpr updates::FetchLimits kFeedLimits{1 << 20, 20'000, 20'000, 5};
constexpr updates::FetchLimits kDownloadLimits{qint64(512) << 20, 30'000, 30 * 60'000, 5};

Outcome failure(const QString& reason) {
    return Outcome::failure(reason);
}

QString text(const std::string& message) {
    return QString::fromStdString(message);
}

}  // namespace

// Probing already here gives `restart_to_update` an executable path even if no check has run.
UpdateService::UpdateService(UpdateSettings settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)) {
    installation_ = updates::probeInstallation(settings_.executable.toStdString());
}

UpdateService::~UpdateService() = default;

// On false the reply has already been sent and the caller must just return. On true the caller
// owes exactly one call to end, on whatever path it leaves; without it `busy_` stays set and later
// steps are refused.
bool UpdateService::begin(const Reply& reply) {
    if (busy_) {
        reply(failure(QStringLiteral("another update step is running")));
        return false;
    }
    busy_ = true;
    return true;
}

void UpdateService::end(const Reply& reply, const Outcome& outcome) {
    // Cleared before the reply goes out, so the receiver can start the next step from inside its
    // callback.
    busy_ = false;
    // The fetch may be the caller: it goes once its own call has returned.
    if (fetch_) fetch_.release()->deleteLater();
    if (!outcome.ok) qWarning("Update step failed: %s", qPrintable(outcome.error));
    reply(outcome);
}

void UpdateService::check(Reply reply) {
    if (!begin(reply)) return;
    if (settings_.feedUrl.isEmpty() || settings_.publicKey.isEmpty()) {
        end(reply, failure(QStringLiteral("updates are not set up in this build")));
        return;
    }
    // Probed again because the installation may have changed since construction; download and
    // install rely on this result.
    installation_ = updates::probeInstallation(settings_.executable.toStdString());
    // The first check of a run comes once this version has started: what an earlier update kept
    // in reserve can go.
    if (!leftoversCleared_ && installation_.kind == updates::InstallationKind::ParlexOwned) {
        updates::removeLeftovers(installation_.executable);
        leftoversCleared_ = true;
    }

    // Shared by both callbacks, as the pieces arrive after this method has returned.
    auto body = std::make_shared<QByteArray>();
    fetch_ = std::make_unique<updates::HttpsFetch>(network_, updates::FetchTrust{settings_.extraAuthorities});
    fetch_->start(
        QUrl(settings_.feedUrl), kFeedLimits,
        [body](QByteArrayView piece) -> std::optional<QString> {
            body->append(piece);
            return std::nullopt;
        },
        [this, body, reply](std::optional<QString> problem) {
            if (problem) {
                end(reply, failure(*problem));
                return;
            }
            auto parsed = updates::parseFeed(*body, settings_.platform);
            if (const auto* error = std::get_if<QString>(&parsed)) {
                end(reply, failure(*error));
                return;
            }
            const updates::FeedOffer offer = std::get<updates::FeedOffer>(parsed);
            if (!updates::isNewerVersion(offer.version.toStdString(), settings_.runningVersion.toStdString())) {
                // Forgetting an earlier offer makes a following download answer that nothing is on
                // offer.
                offer_.reset();
                end(reply, Outcome::null());
                return;
            }
            // An already verified file is kept here; download compares its version with this offer
            // to decide whether it still serves.
            offer_ = offer;
            const QJsonObject found{
                {"version", offer.version},
                {"packageManaged", installation_.kind != updates::InstallationKind::ParlexOwned},
            };
            end(reply, Outcome::result(QJsonDocument(found).toJson(QJsonDocument::Compact)));
        });
}

void UpdateService::download(Reply reply) {
    if (!begin(reply)) return;
    if (!offer_) {
        end(reply, failure(QStringLiteral("no update is on offer")));
        return;
    }
    if (installation_.kind != updates::InstallationKind::ParlexOwned) {
        end(reply, failure(QStringLiteral("this installation is updated by the system's package manager")));
        return;
    }
    // Repeating the step is harmless: with 2.0 on offer and 2.0 already verified or installed, it
    // succeeds at once without fetching again.
    if (offer_->version == installedVersion_ || (verified_ && offer_->version == verifiedVersion_)) {
        end(reply, Outcome::null());
        return;
    }
    // The file held here belongs to another version than the offer, so it is dropped before the
    // new one is fetched; a failure from here on leaves install nothing to use.
    verified_.reset();

    auto created = updates::StagedFile::createBeside(installation_.executable);
    if (const auto* error = std::get_if<std::string>(&created)) {
        end(reply, failure(text(*error)));
        return;
    }
    auto staged = std::make_shared<updates::StagedFile>(std::move(std::get<updates::StagedFile>(created)));
    fetch_ = std::make_unique<updates::HttpsFetch>(network_, updates::FetchTrust{settings_.extraAuthorities});
    fetch_->start(
        offer_->url, kDownloadLimits,
        [staged](QByteArrayView piece) -> std::optional<QString> {
            // A write error, such as a full disk, is handed to the fetch as text; nullopt means
            // the piece was stored.
            if (auto error = staged->write(piece.data(), static_cast<std::size_t>(piece.size()))) return text(*error);
            return std::nullopt;
        },
        [this, staged, reply](std::optional<QString> problem) {
            if (problem) {
                end(reply, failure(*problem));
                return;
            }
            verifyDownload(staged, reply);
        });
}

void UpdateService::verifyDownload(std::shared_ptr<updates::StagedFile> staged, Reply reply) {
    // The worker gets copies so that it never reads members from another thread. `offer_` itself
    // cannot change meanwhile, since check is refused while `busy_` is set.
    const updates::FeedOffer offer = *offer_;
    const QString publicKey = settings_.publicKey;
    const QString running = settings_.runningVersion;
    // Flushing and reading back tens of megabytes stays off the event loop.
    QtConcurrent::run([staged, offer, publicKey, running]() -> std::optional<QString> {
        // The order matters: the file is finished before its digest is taken, and the release is
        // judged by that digest of the stored file rather than by the bytes as they arrived.
        if (auto error = staged->finish()) return text(*error);
        auto digest = staged->digest();
        if (const auto* error = std::get_if<std::string>(&digest)) return text(*error);
        return updates::refuseRelease(publicKey, offer, std::get<updates::Blake2b512>(digest), running);
    }).then(this, [this, staged, offer, reply](std::optional<QString> refusal) {
        if (refusal) {
            end(reply, failure(*refusal));
            return;
        }
        // The one place `verified_` is filled, reached when nothing was refused; install depends
        // on that. The version is stored with it, as a later check may replace the offer.
        verified_ = staged;
        verifiedVersion_ = offer.version;
        end(reply, Outcome::null());
    });
}

void UpdateService::install(Reply reply) {
    if (!begin(reply)) return;
    // A second install of the same version, after the first has used up the staged file, reports
    // success without touching the executable.
    if (offer_ && offer_->version == installedVersion_ && !verified_) {
        end(reply, Outcome::null());
        return;
    }
    if (!verified_) {
        end(reply, failure(QStringLiteral("no verified update is waiting")));
        return;
    }
    // Taken out before the attempt, so a failed replacement is not retried with the same file:
    // `verified_` is now empty and the next download fetches anew.
    auto staged = std::exchange(verified_, nullptr);
    const QString version = verifiedVersion_;
    const std::string executable = installation_.executable;
    QtConcurrent::run([staged, executable]() -> std::optional<QString> {
        if (auto error = staged->replace(executable)) return text(*error);
        return std::nullopt;
    }).then(this, [this, version, reply](std::optional<QString> error) {
        if (error) {
            end(reply, failure(*error));
            return;
        }
        // Set after the replacement succeeded. From now on download and install treat an offer of
        // this version as done, although the old version is still running.
        installedVersion_ = version;
        end(reply, Outcome::null());
    });
}

void UpdateService::registerCommands(bridge::CommandBridge& bridge) {
    using bridge::CheckedArgs;
    using LaterReply = bridge::CommandBridge::Reply;
    bridge.handleLater("check_for_update", [this](const CheckedArgs&, LaterReply reply) { check(std::move(reply)); });
    bridge.handleLater("download_update", [this](const CheckedArgs&, LaterReply reply) { download(std::move(reply)); });
    bridge.handleLater("install_update", [this](const CheckedArgs&, LaterReply reply) { install(std::move(reply)); });
    bridge.handle("restart_to_update", [this](const CheckedArgs&) {
        // Records the target and asks the loop to end; the process is replaced later, after the
        // loop has finished, so this call can still return its result.
        requestRestart(installation_.executable);
        return Outcome::null();
    });
}

}  // namespace parlex::shell
