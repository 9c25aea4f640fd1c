#pragma once

#include <QString>
#include <optional>

#include "updates/minisign.h"
#include "updates/update_feed.h"

namespace parlex::updates {

// Decides whether a downloaded file whose BLAKE2b-512 digest is `fileDigest` may be installed:
// `offer.signature` must be a prehashed minisign signature by `publicKey` (the base64 text of the
// public key file), and its signed trusted comment must name the feed's version and file. The
// signed version must also come after `runningVersion`: the feed's own `version` is not signed.
// nullopt when the file may be installed, otherwise why not.
std::optional<QString> refuseRelease(const QString& publicKey, const FeedOffer& offer, const Blake2b512& fileDigest,
                                     const QString& runningVersion);

}  // namespace parlex::updates
