# tq_include_rule(<folder> ALLOWED <folder>... [SQLITE OWNER] [QT])
# Makes the build check that the files of <folder> include from the project's own folders only the
# ALLOWED ones (no Qt header unless QT, no "../" path): a core file that includes from app/ or
# editor/ fails the build. <sqlite3.h> belongs to db/ (SQLITE OWNER); anywhere else it fails the
# build. Rerun whenever a file of the folder changes.
#
# Every folder's check belongs to one target, tq_include_rule, and tq_include_rule_first() makes
# every compiled target depend on it: a wrong include fails the build before anything compiles.
function(tq_include_rule folder)
  cmake_parse_arguments(R "QT" "SQLITE" "ALLOWED" ${ARGN})
  if(NOT R_SQLITE)
    set(R_SQLITE REFUSED)
  endif()
  set(qt "")
  if(R_QT)
    set(qt ALLOWED)
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  string(REPLACE ";" "," allowed "${R_ALLOWED}")
  set(stamp ${PROJECT_BINARY_DIR}/include_rules/${folder}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${PROJECT_SOURCE_DIR}/${folder} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DALLOWED=${allowed} -DSQLITE=${R_SQLITE} -DQT=${qt} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Include rule of ${folder}/"
    VERBATIM)
  if(NOT TARGET tq_include_rule)
    add_custom_target(tq_include_rule ALL)
  endif()
  add_custom_target(tq_include_rule_${folder} DEPENDS ${stamp})
  add_dependencies(tq_include_rule tq_include_rule_${folder})
endfunction()

# Makes every library and program built below dir (tests and benchmarks included) wait for
# tq_include_rule. Called once, at the end of the top-level CMakeLists.txt.
function(tq_include_rule_first dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      add_dependencies(${target} tq_include_rule)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    tq_include_rule_first(${subdirectory})
  endforeach()
endfunction()
