#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <variant>

namespace parlex::updates {

// What the feed offers this platform: the version it claims, the file's address and the base64
// text of the file's minisign signature.
struct FeedOffer {
    QString version;
    QUrl url;
    QString signature;
};

// Reads the update feed: `version`, then the download for `platform` in `platforms` (`url` and
// `signature`), or the top-level `url` and `signature` when there is no `platforms`. The download
// address must be HTTPS. An error text when the feed is anything else.
std::variant<FeedOffer, QString> parseFeed(const QByteArray& json, const QString& platform);

// The file name an address ends in ("parlex-0.2.0" for https://host/dl/parlex-0.2.0?x=1).
QString fileNameOf(const QUrl& url);

}  // namespace parlex::updates
