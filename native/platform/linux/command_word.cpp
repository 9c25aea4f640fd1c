/*
 * Returns paths of ASCII letters, digits and the listed punctuation unchanged, and shell-quotes
 * the rest, including an empty one: "/opt/my app" becomes "'/opt/my app'".
 */
#include "command_word.h"

#include <glib.h>

#include <algorithm>

namespace parlex::os {

std::string commandWord(const std::string& executable) {
    const bool plain = !executable.empty() && std::ranges::all_of(executable, [](char c) {
        return g_ascii_isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '+';
    });
    if (plain) return executable;
    gchar* quoted = g_shell_quote(executable.c_str());
    std::string word(quoted);
    g_free(quoted);
    return word;
}

}  // namespace parlex::os
