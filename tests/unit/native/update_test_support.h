#pragma once

// Helpers of the update tests: an application object for Qt's event loop, and files signed by
// Debian's minisign tool with keys made for the test.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "updates/minisign.h"

namespace update_test {

inline void ensureApplication() {
    static int argc = 1;
    static char name[] = "parlex_native_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

inline void runTool(const QString& program, const QStringList& args, const QString& folder) {
    ensureApplication();
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, args);
    ASSERT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    ASSERT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
}

inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline parlex::updates::Blake2b512 digestOf(const QByteArray& bytes) {
    parlex::updates::Blake2bHasher hasher;
    hasher.add(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return hasher.finish();
}

// Two minisign key pairs, "release" and "other", in a folder of their own.
class Signer {
public:
    Signer() {
        for (const char* name : {"release", "other"}) {
            runTool("minisign", {"-G", "-W", "-f", "-p", QString("%1.pub").arg(name), "-s", QString("%1.key").arg(name)},
                    dir_.path());
        }
    }

    // The public key as the build setting gives it: base64 of the key file.
    QString publicKey(const char* name = "release") const {
        return QString::fromLatin1(readAll(dir_.filePath(QString("%1.pub").arg(name))).toBase64());
    }

    // The base64 text of the signature file that minisign makes for `content`.
    QString sign(const QByteArray& content, const QString& trustedComment, const char* key = "release",
                 bool legacy = false) const {
        const QString file = dir_.filePath("signed-file");
        writeAll(file, content);
        QStringList args{"-S", "-s", QString("%1.key").arg(key), "-m", file, "-x", "signed-file.minisig", "-t", trustedComment};
        if (legacy) args.prepend("-l");
        runTool("minisign", args, dir_.path());
        return QString::fromLatin1(readAll(dir_.filePath("signed-file.minisig")).toBase64());
    }

private:
    QTemporaryDir dir_;
};

}  // namespace update_test
