# tq_add_golden_test(<name> GOLDEN <path below tests/golden> PRODUCED <file>
#                    [COMMAND <program> <args>...] [LABELS <label>...] [DEPENDS <target>...])
# A ctest that runs COMMAND (when given), then compares the file it produced with the reference
# tests/golden/<GOLDEN>: a difference prints a unified diff and fails, a missing reference fails.
# Produce text (transfer files, cell values and texts read back from a workbook), not zip bytes.
# Every golden test carries the label "golden"; scripts/update-golden.sh rewrites the references.
set(TQ_GOLDEN_DIR ${PROJECT_SOURCE_DIR}/tests/golden CACHE INTERNAL "Reviewed reference files")

function(tq_add_golden_test name)
  cmake_parse_arguments(G "" "GOLDEN;PRODUCED" "COMMAND;LABELS;DEPENDS" ${ARGN})
  if(NOT G_GOLDEN OR NOT G_PRODUCED)
    message(FATAL_ERROR "tq_add_golden_test(${name}): GOLDEN and PRODUCED are required")
  endif()
  # Quoted, the command travels as one argument, its ";" separators intact.
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} "-DCOMMAND=${G_COMMAND}" -DPRODUCED=${G_PRODUCED}
            -DGOLDEN=${TQ_GOLDEN_DIR}/${G_GOLDEN} -P ${PROJECT_SOURCE_DIR}/cmake/GoldenCompare.cmake)
  set_tests_properties(${name} PROPERTIES LABELS "golden;${G_LABELS}")
  # Its own folders, as every test (cmake/TqTestEnvironment.cmake).
  tq_isolate_directory()
  foreach(target IN LISTS G_DEPENDS)
    if(NOT TARGET ${target})
      message(FATAL_ERROR "tq_add_golden_test(${name}): no target ${target}")
    endif()
  endforeach()
endfunction()
