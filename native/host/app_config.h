#pragma once

#include <QString>

namespace parlex::host {

inline constexpr const char* kProductName = "Parlex";
inline constexpr const char* kVersion = "0.1.1";
inline constexpr const char* kAppIdentifier = "app.parlex.desktop";
inline constexpr const char* kOrganization = "parlex.app";
// The desktop entry that launches Parlex (parlex.desktop), named without its extension.
inline constexpr const char* kDesktopEntryName = "parlex";

// The URL scheme and host the front end is served from: parlex://app/index.html
inline constexpr const char* kScheme = "parlex";
inline constexpr const char* kSchemeHost = "app";

QString appOrigin();

// The AI backend address the build was configured with (may be empty).
QString backendUrl();

// The version this executable reports and updates from: kVersion, except in the test executable
// that stands for a later release.
QString version();

// The update feed's HTTPS address and the base64 text of the minisign public key that signs the
// updates, as the build was configured (both empty: no updates).
QString updateFeedUrl();
QString updatePublicKey();

// PEM text of certificate authorities that the update transfers trust beside the system's: empty
// except in the test executables.
QByteArray updateExtraAuthorities();

// The content security policy for both windows. `backendUrl` empty keeps the backend service's
// cloud wildcard; otherwise its origin and the matching WebSocket origin are allowed.
QString contentSecurityPolicy(const QString& backendUrl);

}  // namespace parlex::host
