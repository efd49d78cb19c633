# The include rule the build applies to each core folder: a deliberately wrong include in a core
# file fails it (an include from app/ or editor/, a Qt header, a "../" path out of the folder),
# while includes from the allowed folders, the standard library and unknown folders pass.
#   cmake -DSCRIPT=<cmake/CheckIncludes.cmake> -DWORK=<scratch folder> -P IncludeRule_test.cmake

file(REMOVE_RECURSE "${WORK}")
foreach(folder platform db app editor)
  file(MAKE_DIRECTORY "${WORK}/${folder}")
endforeach()

function(check name content expect_ok)
  file(REMOVE_RECURSE "${WORK}/db")
  file(MAKE_DIRECTORY "${WORK}/db")
  file(WRITE "${WORK}/db/Sample.cpp" "// ${name}\n${content}\nint x;\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DFOLDER=${WORK}/db -DSOURCE_DIR=${WORK} -DALLOWED=platform,db
                          -P ${SCRIPT}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_ok AND NOT result EQUAL 0)
    message(FATAL_ERROR "${name}: refused although allowed:\n${out}${err}")
  endif()
  if(NOT expect_ok)
    if(result EQUAL 0)
      message(FATAL_ERROR "${name}: a wrong include was let through")
    endif()
    string(FIND "${err}" "db/Sample.cpp" named)
    if(named LESS 0)
      message(FATAL_ERROR "${name}: the message does not name the file:\n${err}")
    endif()
  endif()
endfunction()

check("allowed folders" "#include \"db/CADODataBase.h\"\n#include \"platform/Status.h\"\n#include <string>\n#include <sqlite3.h>" TRUE)
check("a header of the folder itself" "#include \"Sample.h\"" TRUE)
check("the program's folder" "#include \"app/CMainFrame.h\"" FALSE)
check("the editor's folder" "  #  include \"editor/CTQ_MainView.h\"" FALSE)
check("a Qt header" "#include <QString>" FALSE)
check("a Qt module header" "#include <QtCore/QString>" FALSE)
check("a path out of the folder" "#include \"../app/CMainFrame.h\"" FALSE)
file(REMOVE_RECURSE "${WORK}")
