# One argument of a systemd unit's Exec line, quoted and escaped so that the manager runs exactly
# that argument whatever characters it holds (the install path may hold spaces): no word
# splitting, no specifier and no variable expansion.
function(parlex_unit_exec_argument out argument)
  set(value "${argument}")
  if(value MATCHES "[ \t\n\r\"'\\\\;]" OR value STREQUAL "")
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "\n" "\\n" value "${value}")
    string(REPLACE "\t" "\\t" value "${value}")
    string(REPLACE "\r" "\\r" value "${value}")
    set(value "\"${value}\"")
  endif()
  string(REPLACE "%" "%%" value "${value}")
  string(REPLACE "$" "$$" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
