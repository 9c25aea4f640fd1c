#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "bridge/command_bridge.h"
#include "updates/executable_swap.h"
#include "updates/https_fetch.h"
#include "updates/installation.h"
#include "updates/update_feed.h"

namespace parlex::shell {

// The build's update settings: the feed's HTTPS address and the public key that signs updates
// (the base64 text of a minisign public key file). Either empty means updates are not set up.
struct UpdateSettings {
    QString feedUrl;
    QString publicKey;
    QList<QSslCertificate> extraAuthorities;  // only a test build trusts more than the system's store
    QString runningVersion;
    QString platform;
    QString executable;  // the running executable as started
};

// The signed-update facility, one step at a time:
//   check_for_update   fetches the feed; null when it offers nothing newer than the running
//                      version, else {version, packageManaged}
//   download_update    fetches the offered file beside the installation and verifies it
//                      (signature, key, signed version and file name)
//   install_update     puts the verified file in the executable's place
//   restart_to_update  ends Parlex and starts the installed executable
// A step asked for while another runs is refused. Only a per-user installation that Parlex owns
// is ever written.
class UpdateService : public QObject {
    Q_OBJECT
public:
    using Reply = std::function<void(const bridge::Outcome&)>;

    explicit UpdateService(UpdateSettings settings, QObject* parent = nullptr);
    ~UpdateService() override;

    void check(Reply reply);
    void download(Reply reply);
    void install(Reply reply);

    // The steps as calls of the pages; each answers once it is done.
    void registerCommands(bridge::CommandBridge& bridge);

private:
    bool begin(const Reply& reply);
    void end(const Reply& reply, const bridge::Outcome& outcome);
    void verifyDownload(std::shared_ptr<updates::StagedFile> staged, Reply reply);

    UpdateSettings settings_;
    QNetworkAccessManager network_;
    updates::Installation installation_;
    std::unique_ptr<updates::HttpsFetch> fetch_;
    bool busy_ = false;
    bool leftoversCleared_ = false;
    std::optional<updates::FeedOffer> offer_;
    std::shared_ptr<updates::StagedFile> verified_;
    QString verifiedVersion_;
    QString installedVersion_;
};

}  // namespace parlex::shell
