# Runs one of the build's checks of a configured value on every value of
# TABLE and fails on the first it judges otherwise than the table. A table
# line is "accept" or "refuse", a blank, the value in double quotes; lines
# starting with # are comments.
#   cmake -DRULE_FILE=<file defining RULE> -DRULE=<function> -DTABLE=<table> -P rule_table.cmake
# RULE(<value> <result variable>) sets the variable to TRUE or FALSE.
cmake_minimum_required(VERSION 3.25)
include(${RULE_FILE})

file(STRINGS "${TABLE}" lines ENCODING UTF-8)
set(count 0)
set(wrong "")
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^(accept|refuse) \"(.*)\"$")
    message(FATAL_ERROR "unreadable line in ${TABLE}: '${line}'")
  endif()
  set(expected ${CMAKE_MATCH_1})
  set(value "${CMAKE_MATCH_2}")
  cmake_language(CALL ${RULE} "${value}" ok)
  if(ok)
    set(got accept)
  else()
    set(got refuse)
  endif()
  if(NOT got STREQUAL expected)
    string(APPEND wrong "\n  '${value}': ${got}s, the table says ${expected}")
  endif()
  math(EXPR count "${count} + 1")
endforeach()
if(count LESS 10)
  message(FATAL_ERROR "only ${count} values read from ${TABLE}")
endif()
if(wrong)
  message(FATAL_ERROR "${RULE} disagrees with the table:${wrong}")
endif()
message(STATUS "${count} values judged as the table says")
