# The rule for the update's public key (TM_UPDATE_PUBLIC_KEY): empty (a
# build that starts no downloaded installer) or the 32 key bytes as 64
# hex digits, nothing else. A mistyped key would otherwise build a program
# that calls every update unsigned.
#
# tm_update_public_key_valid(<value> <result variable>) sets the variable
# to TRUE or FALSE.

# CMake's regular expressions have no counted repeats: 64 is checked as a
# length beside "hex digits only".
function(tm_update_public_key_valid value result)
  string(LENGTH "${value}" length)
  if(length EQUAL 0 OR (length EQUAL 64 AND "${value}" MATCHES "^[0-9A-Fa-f]+$"))
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()
