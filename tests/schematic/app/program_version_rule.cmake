# Runs the build's version check on every value of TABLE (see
# tests/data/updater/program_versions.txt) and fails on the first value
# it judges otherwise than the table.
#   cmake -DSOURCE_DIR=<repository> -DTABLE=<table> -P program_version_rule.cmake
cmake_minimum_required(VERSION 3.25)
set(RULE_FILE ${SOURCE_DIR}/cmake/ProgramVersion.cmake)
set(RULE tm_program_version_valid)
include(${CMAKE_CURRENT_LIST_DIR}/../../rule_table.cmake)
