/*
 * Parses minisign public keys and signatures and checks an update's digest against them with
 * libsodium. Both kinds of file arrive wrapped in an outer layer of base64; `decodedLines` removes
 * it, and the parsers then decode the inner base64 lines and check their lengths. The digest given
 * to `verifySignature` is BLAKE2b-512, which Blake2bHasher computes piece by piece.
 * `trustedCommentFields` checks no signature itself, so its result deserves belief only after
 * `verifySignature` has returned nothing for that comment.
 */
#include "updates/minisign.h"

#include <algorithm>
#include <vector>

namespace parlex::updates {

namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment:";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
// The longest text accepted as a key or signature file; real ones are a few hundred bytes.
constexpr std::size_t kMaxFileText = 8192;

bool sodiumReady() {
    // A static local runs the initialisation once and remembers the result for later calls.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Strict decoding: whitespace is not skipped, and anything left after the base64 text makes the
// result empty.
std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text) {
    // Four characters hold three bytes, and the extra 3 covers the rounding: 10 characters give
    // room for 9 bytes. `resize` then cuts the buffer to the decoded length.
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

// The decoded file split into lines; a final newline is optional, a carriage return before each
// newline is dropped.
std::optional<std::vector<std::string>> decodedLines(std::string_view base64File) {
    if (base64File.empty() || base64File.size() > kMaxFileText) return std::nullopt;
    const auto bytes = fromBase64(base64File);
    if (!bytes) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    if (text.find('\0') != std::string::npos) return std::nullopt;
    // One final newline is removed, or the split would add an empty line and upset the exact line
    // counts in the parsers. "a\r\nb\n" gives "a" and "b".
    if (!text.empty() && text.back() == '\n') text.pop_back();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Reads exactly N bytes without a check; callers must have verified the source's length.
template <std::size_t N>
void copyInto(std::array<std::uint8_t, N>& out, const std::uint8_t* from) {
    std::copy(from, from + N, out.begin());
}

}  // namespace

std::variant<PublicKey, std::string> parsePublicKey(std::string_view base64File) {
    const auto lines = decodedLines(base64File);
    if (!lines || lines->size() != 2 || !startsWith((*lines)[0], kUntrustedPrefix)) {
        return std::string("the update key is not a minisign public key");
    }
    const auto bytes = fromBase64((*lines)[1]);
    // The 42 bytes are the algorithm at 0 to 1, the key id at 2 to 9 and the Ed25519 key at 10 to
    // 41.
    if (!bytes || bytes->size() != 2 + 8 + 32 || (*bytes)[0] != 'E' || (*bytes)[1] != 'd') {
        return std::string("the update key is not a minisign Ed25519 public key");
    }
    PublicKey key;
    copyInto(key.keyId, bytes->data() + 2);
    copyInto(key.key, bytes->data() + 10);
    return key;
}

std::variant<Signature, std::string> parseSignature(std::string_view base64File) {
    const auto lines = decodedLines(base64File);
    if (!lines || lines->size() != 4 || !startsWith((*lines)[0], kUntrustedPrefix) ||
        !startsWith((*lines)[2], kTrustedPrefix)) {
        return std::string("the update signature is not a minisign signature");
    }
    const auto signatureLine = fromBase64((*lines)[1]);
    // The same layout as the key, with a signature of 64 bytes from offset 10: 74 bytes in all.
    if (!signatureLine || signatureLine->size() != 2 + 8 + 64) {
        return std::string("the update signature has the wrong length");
    }
    const auto globalLine = fromBase64((*lines)[3]);
    if (!globalLine || globalLine->size() != 64) {
        return std::string("the update signature's trusted comment signature has the wrong length");
    }
    Signature signature;
    // Stored unchecked, so that `verifySignature` can tell a legacy signature from an unknown one.
    signature.algorithm.assign(reinterpret_cast<const char*>(signatureLine->data()), 2);
    copyInto(signature.keyId, signatureLine->data() + 2);
    copyInto(signature.signature, signatureLine->data() + 10);
    // The prefix, with its space, is cut off because the global signature covers only the text
    // after it. Trimming more would make verification fail.
    signature.trustedComment = (*lines)[2].substr(kTrustedPrefix.size());
    copyInto(signature.globalSignature, globalLine->data());
    return signature;
}

std::optional<std::string> verifySignature(const PublicKey& key, const Signature& signature, const Blake2b512& fileDigest) {
    if (!sodiumReady()) return std::string("the signature library could not start");
    // "ED" signs the BLAKE2b-512 digest of the file, while "Ed" signs the file's own bytes and
    // cannot be checked from a digest.
    if (signature.algorithm != "ED") {
        return signature.algorithm == "Ed" ? std::string("the update is signed with the legacy algorithm")
                                           : std::string("the update is signed with an unknown algorithm");
    }
    // Compared first to give a clearer reason; the signature checks below are what prove the key.
    if (signature.keyId != key.keyId) return std::string("the update is signed with another key");
    if (crypto_sign_verify_detached(signature.signature.data(), fileDigest.data(), fileDigest.size(), key.key.data()) != 0) {
        return std::string("the update's signature does not match the downloaded file");
    }
    // The global signature covers the 64 signature bytes followed by the comment. This ties the
    // comment to this one signature, so a comment taken from another release fails.
    std::vector<std::uint8_t> global(signature.signature.begin(), signature.signature.end());
    global.insert(global.end(), signature.trustedComment.begin(), signature.trustedComment.end());
    if (crypto_sign_verify_detached(signature.globalSignature.data(), global.data(), global.size(), key.key.data()) != 0) {
        return std::string("the update's trusted comment does not match its signature");
    }
    return std::nullopt;
}

// Splits the comment at spaces and tabs, and each field at its first colon: "file:a:b note" gives
// "file" the value "a:b" and skips "note". A field with an empty name is skipped as well.
std::optional<std::map<std::string, std::string>> trustedCommentFields(std::string_view comment) {
    std::map<std::string, std::string> fields;
    std::size_t at = 0;
    while (at < comment.size()) {
        if (comment[at] == ' ' || comment[at] == '\t') {
            ++at;
            continue;
        }
        const std::size_t end = std::min(comment.find_first_of(" \t", at), comment.size());
        const std::string_view field = comment.substr(at, end - at);
        at = end;
        const std::size_t colon = field.find(':');
        if (colon == std::string_view::npos || colon == 0) continue;
        // A repeated name voids the whole result, so no choice between two values is made.
        if (!fields.emplace(std::string(field.substr(0, colon)), std::string(field.substr(colon + 1))).second) {
            return std::nullopt;
        }
    }
    return fields;
}

Blake2bHasher::Blake2bHasher() {
    sodiumReady();
    // No key, and 64 bytes of output to match Blake2b512; the length given at the end must be the
    // same.
    crypto_generichash_init(&state_, nullptr, 0, 64);
}

// May be called repeatedly; how the data is cut into pieces does not change the digest.
void Blake2bHasher::add(const void* data, std::size_t size) {
    crypto_generichash_update(&state_, static_cast<const unsigned char*>(data), size);
}

// Closes the hash state, so the hasher takes no more data afterwards; another digest needs a new
// object.
Blake2b512 Blake2bHasher::finish() {
    Blake2b512 digest{};
    crypto_generichash_final(&state_, digest.data(), digest.size());
    return digest;
}

}  // namespace parlex::updates
