# Runs a producing command and compares the file it produced with a reviewed reference.
#   cmake -DPRODUCED=<file> -DGOLDEN=<file> [-DCOMMAND=<cmd;args...>] -P GoldenCompare.cmake
# Fails with a unified diff (also written to <PRODUCED>.diff) when the files differ, and fails when
# the reference is missing: a reference is only ever written on purpose, by
# scripts/update-golden.sh (which sets TQ_UPDATE_GOLDEN=1 and then reviews the changes with git).

if(NOT PRODUCED OR NOT GOLDEN)
  message(FATAL_ERROR "GoldenCompare: PRODUCED and GOLDEN are required")
endif()

if(COMMAND)
  file(REMOVE "${PRODUCED}")
  execute_process(COMMAND ${COMMAND} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The producing command failed (${result}): ${COMMAND}")
  endif()
endif()
if(NOT EXISTS "${PRODUCED}")
  message(FATAL_ERROR "Nothing was produced at ${PRODUCED}")
endif()

if("$ENV{TQ_UPDATE_GOLDEN}" STREQUAL "1")
  get_filename_component(folder "${GOLDEN}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${PRODUCED}" "${GOLDEN}" ONLY_IF_DIFFERENT)
  message(STATUS "Reference written: ${GOLDEN}")
  return()
endif()

if(NOT EXISTS "${GOLDEN}")
  message(FATAL_ERROR "The reference ${GOLDEN} is missing.\n"
                      "Produced: ${PRODUCED}\n"
                      "Review the produced file, then run scripts/update-golden.sh to write the reference.")
endif()

file(REMOVE "${PRODUCED}.diff")
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${GOLDEN}" "${PRODUCED}" RESULT_VARIABLE differs)
if(differs)
  find_program(TQ_DIFF diff)
  if(TQ_DIFF)
    execute_process(COMMAND "${TQ_DIFF}" -u "${GOLDEN}" "${PRODUCED}" OUTPUT_VARIABLE diff_text)
  else()
    file(READ "${GOLDEN}" golden_text)
    file(READ "${PRODUCED}" produced_text)
    set(diff_text "--- reference\n${golden_text}\n+++ produced\n${produced_text}\n")
  endif()
  # Beside the produced file too, for a reader and for tests: the message itself is re-wrapped by
  # CMake to the width of the terminal.
  file(WRITE "${PRODUCED}.diff" "${diff_text}")
  message(FATAL_ERROR "The produced file differs from its reference:\n${diff_text}\n"
                      "When the change is intended, run scripts/update-golden.sh and review the new reference.")
endif()
