# One argument of a desktop entry's Exec key, quoted and escaped so that the desktop runs exactly
# that argument whatever characters it holds (the executable's install path may hold spaces).
function(parlex_exec_argument out argument)
  set(value "${argument}")
  if(value MATCHES "[ \t\n\r\"'\\\\><~|&;$*?#`()]" OR value STREQUAL "")
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "`" "\\`" value "${value}")
    string(REPLACE "$" "\\$" value "${value}")
    set(value "\"${value}\"")
  endif()
  # A lone % starts a field code; then the escapes of every string value of a desktop entry.
  string(REPLACE "%" "%%" value "${value}")
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  string(REPLACE "\t" "\\t" value "${value}")
  string(REPLACE "\r" "\\r" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
