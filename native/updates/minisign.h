#pragma once

#include <sodium.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace parlex::updates {

using KeyId = std::array<std::uint8_t, 8>;
using Blake2b512 = std::array<std::uint8_t, 64>;

// A minisign public key: its key id and Ed25519 key.
struct PublicKey {
    KeyId keyId{};
    std::array<std::uint8_t, 32> key{};
};

// A minisign signature: the algorithm ("ED" prehashed, "Ed" legacy), the id of the key that made it,
// the signature of the file, the trusted comment and the global signature over both.
struct Signature {
    std::string algorithm;
    KeyId keyId{};
    std::array<std::uint8_t, 64> signature{};
    std::string trustedComment;
    std::array<std::uint8_t, 64> globalSignature{};
};

// Reads a public key given as the base64 text of a minisign public key file (its untrusted comment
// line and its key line). An error text when it is anything else.
std::variant<PublicKey, std::string> parsePublicKey(std::string_view base64File);

// Reads a signature given as the base64 text of a minisign signature file. An error text when it
// is anything else, including a line of the wrong length.
std::variant<Signature, std::string> parseSignature(std::string_view base64File);

// Checks `signature` against `key` for a file whose BLAKE2b-512 digest is `fileDigest`: only the
// prehashed algorithm, the same key id, the file signature and the global signature over the
// signature and its trusted comment. nullopt when all hold, otherwise why not.
std::optional<std::string> verifySignature(const PublicKey& key, const Signature& signature, const Blake2b512& fileDigest);

// The `name:value` fields of a trusted comment, separated by blanks or tabs ("timestamp:…
// file:… version:…"). A name given twice makes the comment unreadable: nullopt.
std::optional<std::map<std::string, std::string>> trustedCommentFields(std::string_view comment);

// BLAKE2b-512 over data fed in pieces.
class Blake2bHasher {
public:
    Blake2bHasher();
    void add(const void* data, std::size_t size);
    Blake2b512 finish();

private:
    crypto_generichash_state state_{};
};

}  // namespace parlex::updates
