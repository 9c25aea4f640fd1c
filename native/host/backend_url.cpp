#include "host/app_config.h"

// Compiled once per executable, with the backend address that executable was configured for.
QString parlex::host::backendUrl() {
    return QStringLiteral(PARLEX_BACKEND_URL);
}
