# The golden-file comparison itself: an equal file passes, a changed file fails with a diff that
# shows the changed line, a missing reference fails (it is never written silently), and update
# mode writes the reference. Judged by exit codes and files only: CMake wraps the words of an error
# message to fit the build path's length, so the message text is no stable witness.
#   cmake -DSCRIPT=<cmake/GoldenCompare.cmake> -DWORK=<scratch folder> -P GoldenCompare_test.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/golden.txt" "a,1\nb,2\n")

function(compare produced golden expect_ok)
  execute_process(COMMAND ${CMAKE_COMMAND} -DPRODUCED=${produced} -DGOLDEN=${golden} -P ${SCRIPT}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_ok AND NOT result EQUAL 0)
    message(FATAL_ERROR "expected a pass for ${produced}: ${out}${err}")
  endif()
  if(NOT expect_ok AND result EQUAL 0)
    message(FATAL_ERROR "expected a failure for ${produced}")
  endif()
endfunction()

file(WRITE "${WORK}/same.txt" "a,1\nb,2\n")
compare("${WORK}/same.txt" "${WORK}/golden.txt" TRUE)
if(EXISTS "${WORK}/same.txt.diff")
  message(FATAL_ERROR "an equal file left a diff")
endif()

file(WRITE "${WORK}/changed.txt" "a,1\nb,3\n")
compare("${WORK}/changed.txt" "${WORK}/golden.txt" FALSE)
if(NOT EXISTS "${WORK}/changed.txt.diff")
  message(FATAL_ERROR "a changed file left no diff")
endif()
file(STRINGS "${WORK}/changed.txt.diff" diff_lines)
if(NOT "+b,3" IN_LIST diff_lines OR NOT "-b,2" IN_LIST diff_lines)
  message(FATAL_ERROR "the diff does not show the changed line: ${diff_lines}")
endif()

compare("${WORK}/same.txt" "${WORK}/missing/golden.txt" FALSE)
if(EXISTS "${WORK}/missing/golden.txt")
  message(FATAL_ERROR "a missing reference was written")
endif()

compare("${WORK}/nothing.txt" "${WORK}/golden.txt" FALSE)

set(ENV{TQ_UPDATE_GOLDEN} 1)
compare("${WORK}/changed.txt" "${WORK}/new/golden.txt" TRUE)
file(READ "${WORK}/new/golden.txt" written)
if(NOT written STREQUAL "a,1\nb,3\n")
  message(FATAL_ERROR "update mode wrote \"${written}\"")
endif()
file(REMOVE_RECURSE "${WORK}")
