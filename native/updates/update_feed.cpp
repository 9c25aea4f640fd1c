/*
 * Turns the feed's JSON bytes into a FeedOffer, or into the text of the first problem found. The
 * version is checked at the top level, then one object is chosen to supply the address and
 * signature, and the address is checked last. The signature text passes through undecoded.
 */
#include "updates/update_feed.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "updates/version_order.h"

namespace parlex::updates {

std::variant<FeedOffer, QString> parseFeed(const QByteArray& json, const QString& platform) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return QStringLiteral("the update feed is not a JSON object");
    }
    const QJsonObject feed = document.object();
    const QJsonValue version = feed.value(QLatin1String("version"));
    if (!version.isString() || !parseVersion(version.toString().toStdString())) {
        return QStringLiteral("the update feed names no readable version");
    }

    // Once `platforms` exists there is no falling back to the top level: a value that is not an
    // object converts to an empty one, so the platform counts as missing.
    QJsonObject download = feed;
    if (feed.contains(QLatin1String("platforms"))) {
        const QJsonValue entry = feed.value(QLatin1String("platforms")).toObject().value(platform);
        if (!entry.isObject()) return QStringLiteral("the update feed has no entry for %1").arg(platform);
        download = entry.toObject();
    }
    const QJsonValue url = download.value(QLatin1String("url"));
    const QJsonValue signature = download.value(QLatin1String("signature"));
    if (!url.isString() || !signature.isString()) {
        return QStringLiteral("the update feed gives no download address and signature");
    }
    const QUrl address(url.toString(), QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty()) return QStringLiteral("the update's download address is not valid");
    if (address.scheme() != QLatin1String("https")) return QStringLiteral("the update's download address is not HTTPS");
    if (fileNameOf(address).isEmpty()) return QStringLiteral("the update's download address names no file");
    return FeedOffer{version.toString(), address, signature.toString()};
}

QString fileNameOf(const QUrl& url) {
    // Percent escapes are decoded, so a%20b gives "a b".
    return url.fileName(QUrl::FullyDecoded);
}

}  // namespace parlex::updates
