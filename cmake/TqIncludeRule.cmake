# tq_include_rule(<folder> ALLOWED <folder>... [TARGET <target>] [SQLITE OWNER|REPORTED])
# Makes the build check, before <folder> compiles, that its files include from the project's own
# folders only the ALLOWED ones (and no Qt header, no "../" path): a core file that includes from
# app/ or editor/ fails the build. <sqlite3.h> belongs to db/ (SQLITE OWNER); elsewhere it fails
# the build, or with SQLITE REPORTED is only listed, for a folder that still includes it. Rerun
# whenever a file of the folder changes.
function(tq_include_rule folder)
  cmake_parse_arguments(R "" "TARGET;SQLITE" "ALLOWED" ${ARGN})
  if(NOT R_SQLITE)
    set(R_SQLITE REFUSED)
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  string(REPLACE ";" "," allowed "${R_ALLOWED}")
  set(stamp ${PROJECT_BINARY_DIR}/include_rules/${folder}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${PROJECT_SOURCE_DIR}/${folder} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DALLOWED=${allowed} -DSQLITE=${R_SQLITE} -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Include rule of ${folder}/"
    VERBATIM)
  add_custom_target(tq_include_rule_${folder} ALL DEPENDS ${stamp})
  if(R_TARGET AND TARGET ${R_TARGET})
    add_dependencies(${R_TARGET} tq_include_rule_${folder})
  endif()
endfunction()
