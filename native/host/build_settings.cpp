#include <QFile>

#include "host/app_config.h"

// Compiled once per executable, with the version and update settings that executable was built with.

QString parlex::host::version() {
    return QStringLiteral(PARLEX_VERSION);
}

QString parlex::host::updateFeedUrl() {
    return QStringLiteral(PARLEX_UPDATE_FEED_URL);
}

QString parlex::host::updatePublicKey() {
    return QStringLiteral(PARLEX_UPDATE_PUBLIC_KEY);
}

QByteArray parlex::host::updateExtraAuthorities() {
    QFile file(QStringLiteral(":/updates/authorities.pem"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
