/*
 * Runs a downloaded update through a chain of checks that stops at the first refusal and returns
 * its reason. The key and signature texts are parsed first, then the signature is verified against
 * the file digest, and only after that are the trusted comment's fields read and compared with the
 * offer and the running version.
 */
#include "updates/signed_release.h"

#include "updates/version_order.h"

namespace parlex::updates {

namespace {

QString text(const std::string& message) {
    return QString::fromStdString(message);
}

}  // namespace

std::optional<QString> refuseRelease(const QString& publicKey, const FeedOffer& offer, const Blake2b512& fileDigest,
                                     const QString& runningVersion) {
    const auto key = parsePublicKey(publicKey.toStdString());
    if (const auto* error = std::get_if<std::string>(&key)) return text(*error);
    const auto signature = parseSignature(offer.signature.toStdString());
    if (const auto* error = std::get_if<std::string>(&signature)) return text(*error);
    const Signature& signed_ = std::get<Signature>(signature);
    // This comes before any field of the trusted comment is used, because the global signature is
    // what ties that comment to the key.
    if (auto refusal = verifySignature(std::get<PublicKey>(key), signed_, fileDigest)) return text(*refusal);

    const auto fields = trustedCommentFields(signed_.trustedComment);
    if (!fields) return QStringLiteral("the update's trusted comment cannot be read");
    const auto field = [&](const char* name) -> std::optional<QString> {
        const auto found = fields->find(name);
        if (found == fields->end()) return std::nullopt;
        return QString::fromStdString(found->second);
    };
    const auto version = field("version");
    if (!version || *version != offer.version) {
        return QStringLiteral("the update's signed version is not the version the feed offers");
    }
    const auto file = field("file");
    if (!file || *file != fileNameOf(offer.url)) {
        return QStringLiteral("the update's signed file name is not the file the feed offers");
    }
    // An equal version is refused too, and so is a version that cannot be read on either side,
    // since isNewerVersion is then false.
    if (!isNewerVersion(version->toStdString(), runningVersion.toStdString())) {
        return QStringLiteral("the update's signed version is not newer than the running version");
    }
    return std::nullopt;
}

}  // namespace parlex::updates
