/*
 * Tests an id's length and then its whole text against one anchored pattern, so partial matches
 * fail.
 */
#include "host/command_id.h"

#include <QRegularExpression>

namespace parlex::host {

bool isCommandId(const QString& id) {
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("builtin\\.[a-z][a-z0-9_]*|custom\\.[0-9]+")));
    return id.size() <= kMaxCommandIdLength && form.match(id).hasMatch();
}

}  // namespace parlex::host
