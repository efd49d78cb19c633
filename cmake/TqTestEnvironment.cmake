# Every test runs with folders of its own below the build tree and never touches the user's: its
# settings file and Windows folder, and its XDG data, config, runtime and cache folders (the fee
# database, the transfer file "1.txt", the instance lock). Two tests running at once share none of
# them, so a parallel ctest run is as good as a serial one. (Each test program also sets folders of
# its own itself, before its first line, so one started by hand is as safe:
# tests/support/OwnTestFolders.cpp.)
#
#   tq_test_environment(<out-var> <home>)  the environment entries of a test whose folders are below <home>
#   tq_isolate_test(<test> <home>)         gives a test of the current folder those entries (added last,
#                                          so they win over what the test set before)
#   tq_isolate_directory()                 at the end of the current folder, isolates every test of it
#                                          that has no home yet, below <binary dir>/homes/<test>
# The runtime folders (0700, as the desktop makes them) are created whenever ctest reads the tests.

function(tq_test_environment out home)
  set(${out}
      "TQ_REGISTRY_FILE=${home}/registry.ini"
      "TQ_WINDOWS_DIR=${home}/windows"
      "XDG_DATA_HOME=${home}/data"
      "XDG_CONFIG_HOME=${home}/config"
      "XDG_RUNTIME_DIR=${home}/runtime"
      "XDG_CACHE_HOME=${home}/cache"
      "LC_ALL=C.UTF-8"
      PARENT_SCOPE)
endfunction()

# The ctest-time script that makes the runtime folders of the given homes.
function(tq_test_homes_script out_var)
  set(script "")
  foreach(home IN LISTS ARGN)
    string(APPEND script "file(MAKE_DIRECTORY \"${home}/runtime\")\n"
                         "file(CHMOD \"${home}/runtime\" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)\n")
  endforeach()
  set(${out_var} "${script}" PARENT_SCOPE)
endfunction()

function(tq_isolate_test test home)
  tq_test_environment(env ${home})
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${env})
  set_property(TEST ${test} PROPERTY TQ_TEST_HOME ${home})
  set_property(DIRECTORY APPEND PROPERTY TQ_TEST_HOMES ${home})
  tq_isolate_directory()
endfunction()

function(tq_isolate_directory)
  get_property(scheduled DIRECTORY PROPERTY TQ_ISOLATION_SCHEDULED)
  if(NOT scheduled)
    set_property(DIRECTORY PROPERTY TQ_ISOLATION_SCHEDULED 1)
    cmake_language(DEFER CALL _tq_isolate_remaining_tests)
  endif()
endfunction()

function(_tq_isolate_remaining_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_property(home TEST ${test} PROPERTY TQ_TEST_HOME)
    if(NOT home)
      string(MAKE_C_IDENTIFIER "${test}" folder)
      tq_test_environment(env ${CMAKE_CURRENT_BINARY_DIR}/homes/${folder})
      set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${env})
      set_property(DIRECTORY APPEND PROPERTY TQ_TEST_HOMES ${CMAKE_CURRENT_BINARY_DIR}/homes/${folder})
    endif()
  endforeach()
  get_property(homes DIRECTORY PROPERTY TQ_TEST_HOMES)
  tq_test_homes_script(script ${homes})
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/tq_test_homes.cmake "${script}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/tq_test_homes.cmake)
endfunction()
