// Accelerators as stored settings hand them to the shortcut service. Input: the accelerator as
// UTF-8, or (first byte 1) as raw UTF-16, lone surrogates included. A parse never fails hard; what it
// accepts has a key and only the four modifiers; ASCII letter case never changes the outcome.
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <variant>

#include "shell/accelerator.h"

namespace {

using parlex::os::KeyChord;
using parlex::os::NamedKey;
using parlex::shell::parseAccelerator;

constexpr unsigned kModifiers = 1 | 2 | 4 | 8;

[[noreturn]] void fail(const char* what, const QString& accelerator) {
    std::fprintf(stderr, "accelerator fuzz: %s: \"%s\"\n", what, accelerator.toUtf8().constData());
    std::abort();
}

bool isAscii(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() >= 0x80) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QString accelerator;
    if (size > 0 && data[0] == 1) {
        accelerator = QString(reinterpret_cast<const QChar*>(data + 1), static_cast<qsizetype>((size - 1) / 2));
    } else {
        accelerator = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    }
    const auto parsed = parseAccelerator(accelerator);
    if (const auto* chord = std::get_if<KeyChord>(&parsed)) {
        if (chord->key.named == NamedKey::None && chord->key.character == 0) fail("accepted without a key", accelerator);
        if ((static_cast<unsigned>(chord->modifiers) & ~kModifiers) != 0) fail("accepted with an unknown modifier", accelerator);
    } else if (std::get<QString>(parsed).isEmpty()) {
        fail("refused without a reason", accelerator);
    }
    if (isAscii(accelerator)) {
        const auto upper = parseAccelerator(accelerator.toUpper());
        const auto lower = parseAccelerator(accelerator.toLower());
        if (upper.index() != parsed.index() || lower.index() != parsed.index()) {
            fail("letter case changed whether it parses", accelerator);
        }
        if (parsed.index() == 0 && (std::get<0>(upper) != std::get<0>(parsed) || std::get<0>(lower) != std::get<0>(parsed))) {
            fail("letter case changed the chord", accelerator);
        }
    }
    return 0;
}
