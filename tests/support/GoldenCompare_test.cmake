# The golden-file comparison itself: an equal file passes, a changed file fails with a diff that
# shows the changed line, a missing reference fails (it is never written silently), and update
# mode writes the reference.
#   cmake -DSCRIPT=<cmake/GoldenCompare.cmake> -DWORK=<scratch folder> -P GoldenCompare_test.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/golden.txt" "a,1\nb,2\n")

function(compare produced golden expect_ok expect_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DPRODUCED=${produced} -DGOLDEN=${golden} -P ${SCRIPT}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_ok AND NOT result EQUAL 0)
    message(FATAL_ERROR "expected a pass for ${produced}: ${out}${err}")
  endif()
  if(NOT expect_ok AND result EQUAL 0)
    message(FATAL_ERROR "expected a failure for ${produced}")
  endif()
  if(expect_text)
    string(FIND "${out}${err}" "${expect_text}" at)
    if(at LESS 0)
      message(FATAL_ERROR "expected \"${expect_text}\" in the output: ${out}${err}")
    endif()
  endif()
endfunction()

file(WRITE "${WORK}/same.txt" "a,1\nb,2\n")
compare("${WORK}/same.txt" "${WORK}/golden.txt" TRUE "")

file(WRITE "${WORK}/changed.txt" "a,1\nb,3\n")
compare("${WORK}/changed.txt" "${WORK}/golden.txt" FALSE "+b,3")

compare("${WORK}/same.txt" "${WORK}/missing/golden.txt" FALSE "is missing")
if(EXISTS "${WORK}/missing/golden.txt")
  message(FATAL_ERROR "a missing reference was written")
endif()

set(ENV{TQ_UPDATE_GOLDEN} 1)
compare("${WORK}/changed.txt" "${WORK}/new/golden.txt" TRUE "")
file(READ "${WORK}/new/golden.txt" written)
if(NOT written STREQUAL "a,1\nb,3\n")
  message(FATAL_ERROR "update mode wrote \"${written}\"")
endif()
file(REMOVE_RECURSE "${WORK}")
