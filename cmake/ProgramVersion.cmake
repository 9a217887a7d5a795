# The rule for a program version, as the internet update reads the
# versions of the running program and of an offered update: 1 to 4
# numbers of 1 to 9 digits, no leading zero (but "0"), joined by single
# dots. A build whose own version the update cannot read would refuse
# every update as not newer, so the build checks its version with the
# same rule.
#
# tm_program_version_valid(<value> <result variable>) sets the variable
# to TRUE or FALSE.

# One number: "0", or 1 to 9 digits not starting with 0. CMake's regular
# expressions have no counted repeats, hence the spelled-out optionals.
set(_tm_version_number "(0|[1-9][0-9]?[0-9]?[0-9]?[0-9]?[0-9]?[0-9]?[0-9]?[0-9]?)")
set(TM_PROGRAM_VERSION_REGEX
    "^${_tm_version_number}(\\.${_tm_version_number})?(\\.${_tm_version_number})?(\\.${_tm_version_number})?$")

function(tm_program_version_valid value result)
  if("${value}" MATCHES "${TM_PROGRAM_VERSION_REGEX}")
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()
