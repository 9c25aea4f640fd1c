// Which downloads may be installed: files signed by minisign, each refusal for its own reason.
#include <gtest/gtest.h>

#include "update_test_support.h"
#include "updates/signed_release.h"

using namespace parlex::updates;
using update_test::Signer;
using update_test::digestOf;

namespace {

// The literal is split after \x7f because 'E' is a hex digit and would otherwise be read as part
// of the escape. The text before the padding takes 18 bytes.
const QByteArray kRelease = QByteArray("\x7f" "ELF parlex 0.2.0 ") + QByteArray(4096, 'x');
const QString kFile = QStringLiteral("parlex-0.2.0-linux-x86_64");
// The file and version fields must agree with kFile and the default version of offer(), or the
// accepted case would be refused.
const QString kComment = QStringLiteral("timestamp:1700000000\tfile:parlex-0.2.0-linux-x86_64\tversion:0.2.0");

// The URL ends in kFile, so the file name taken from it matches the signed one. Passing another
// version changes what the feed claims, not what was signed.
FeedOffer offer(const QString& signature, const QString& version = QStringLiteral("0.2.0")) {
    return {version, QUrl("https://dl.example/dl/" + kFile), signature};
}

// Replaces the line of the decoded signature file at `index`.
QString withLine(const QString& base64Signature, int index, const QByteArray& line) {
    QList<QByteArray> lines = QByteArray::fromBase64(base64Signature.toLatin1()).split('\n');
    lines[index] = line;
    return QString::fromLatin1(lines.join('\n').toBase64());
}

}  // namespace

TEST(SignedRelease, AcceptsAPrehashedSignatureThatNamesTheOfferedVersionAndFile) {
    Signer signer;
    const QString signature = signer.sign(kRelease, kComment);
    // An empty optional means accepted; otherwise it holds a refusal. The last argument is the
    // running version, which must be older than the offered one.
    EXPECT_EQ(refuseRelease(signer.publicKey(), offer(signature), digestOf(kRelease), "0.1.1"), std::nullopt);
}

TEST(SignedRelease, RefusesEachKindOfBadRelease) {
    Signer signer;
    const QString good = signer.sign(kRelease, kComment);
    QByteArray tampered = kRelease;
    // Writing detaches this copy from kRelease, which stays intact for the other rows. Byte 100
    // lies in the padding of 'x', so the content really changes.
    tampered[100] = 'y';
    const QString signatureLine = QString::fromLatin1(QByteArray::fromBase64(good.toLatin1()).split('\n')[1]);

    struct Case {
        const char* what;
        QString key;
        FeedOffer offered;
        QByteArray file;
        QString running;
    };
    const QString key = signer.publicKey();
    // A row should break one thing and keep the rest valid, or another rule may refuse it first.
    // The older release, for instance, is signed and offered as 0.1.0 alike, which leaves only the
    // comparison with 0.1.1 to refuse it. The changed comment still names the right file and
    // version, so only its signature gives it away. Cutting four characters keeps the signature
    // line valid base64 but shortens it from 74 to 72 bytes.
    const std::vector<Case> cases = {
        {"a tampered file", key, offer(good), tampered, "0.1.1"},
        {"the signature of another file", key, offer(signer.sign("another file", kComment)), kRelease, "0.1.1"},
        {"another key", key, offer(signer.sign(kRelease, kComment, "other")), kRelease, "0.1.1"},
        {"the legacy algorithm", key, offer(signer.sign(kRelease, kComment, "release", true)), kRelease, "0.1.1"},
        {"a trusted comment naming another version", key,
         offer(signer.sign(kRelease, "file:" + kFile + " version:0.3.0")), kRelease, "0.1.1"},
        {"a trusted comment naming another file", key,
         offer(signer.sign(kRelease, "file:parlex-0.1.0 version:0.2.0")), kRelease, "0.1.1"},
        {"a trusted comment without a version", key, offer(signer.sign(kRelease, "file:" + kFile)), kRelease, "0.1.1"},
        {"a trusted comment without a file", key, offer(signer.sign(kRelease, "timestamp:1700000000\tversion:0.2.0")),
         kRelease, "0.1.1"},
        {"an older release offered as newer", key,
         offer(signer.sign(kRelease, "file:" + kFile + " version:0.1.0"), "0.1.0"), kRelease, "0.1.1"},
        {"the running version again", key, offer(good), kRelease, "0.2.0"},
        {"a trusted comment changed after signing", key,
         offer(withLine(good, 2, "trusted comment: file:" + kFile.toUtf8() + " version:0.2.0 ")), kRelease, "0.1.1"},
        {"a signature line of the wrong length", key,
         offer(withLine(good, 1, signatureLine.left(signatureLine.size() - 4).toLatin1())), kRelease, "0.1.1"},
        {"a signature that is not minisign's", key, offer(QString::fromLatin1(QByteArray("not a signature").toBase64())),
         kRelease, "0.1.1"},
        {"a signature that is not base64", key, offer("%%%"), kRelease, "0.1.1"},
        {"a key that is not a minisign key", QString::fromLatin1(QByteArray("untrusted comment: x\nRWQ=\n").toBase64()),
         offer(good), kRelease, "0.1.1"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(refuseRelease(c.key, c.offered, digestOf(c.file), c.running), std::nullopt) << c.what;
    }
}
