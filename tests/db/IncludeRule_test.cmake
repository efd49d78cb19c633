# The include rule the build applies to each core folder: a deliberately wrong include in a core
# file fails it (an include from app/ or editor/, a Qt header, a "../" path out of the folder),
# while includes from the allowed folders, the standard library and unknown folders pass.
# <sqlite3.h> passes where SQLite is allowed, fails where it is refused and is only listed where
# it is reported.
#   cmake -DSCRIPT=<cmake/CheckIncludes.cmake> -DWORK=<scratch folder> -P IncludeRule_test.cmake

file(REMOVE_RECURSE "${WORK}")
foreach(folder platform db app editor)
  file(MAKE_DIRECTORY "${WORK}/${folder}")
endforeach()

# check(<name> <content> <expect_ok> [<SQLITE mode>])
function(check name content expect_ok)
  set(sqlite_mode "")
  if(ARGC GREATER 3)
    set(sqlite_mode "-DSQLITE=${ARGV3}")
  endif()
  file(REMOVE_RECURSE "${WORK}/db")
  file(MAKE_DIRECTORY "${WORK}/db")
  file(WRITE "${WORK}/db/Sample.cpp" "// ${name}\n${content}\nint x;\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DFOLDER=${WORK}/db -DSOURCE_DIR=${WORK} -DALLOWED=platform,db
                          ${sqlite_mode} -P ${SCRIPT}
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
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

check("allowed folders" "#include \"db/CADODataBase.h\"\n#include \"platform/Status.h\"\n#include <string>\n#include <sqlite3.h>" TRUE)
check("a header of the folder itself" "#include \"Sample.h\"" TRUE)
check("the program's folder" "#include \"app/CMainFrame.h\"" FALSE)
check("the editor's folder" "  #  include \"editor/CTQ_MainView.h\"" FALSE)
check("a Qt header" "#include <QString>" FALSE)
check("a Qt module header" "#include <QtCore/QString>" FALSE)
check("a path out of the folder" "#include \"../app/CMainFrame.h\"" FALSE)
check("SQLite where the database layer is" "#include <sqlite3.h>" TRUE OWNER)
check("SQLite outside the database layer" "#include <string>\n# include <sqlite3.h>" FALSE REFUSED)
check("SQLite outside the database layer, reported" "#include <sqlite3.h>" TRUE REPORTED)
string(FIND "${output}" "db/Sample.cpp" listed)
if(listed LESS 0)
  message(FATAL_ERROR "a reported SQLite include does not name its file:\n${output}")
endif()
check("a reported folder still fails on other breaches" "#include <sqlite3.h>\n#include <QString>" FALSE REPORTED)
file(REMOVE_RECURSE "${WORK}")
