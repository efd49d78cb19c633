# The include rule of one source folder, run by the build before anything compiles:
#   cmake -DFOLDER=<abs folder> -DSOURCE_DIR=<source root> -DALLOWED=<a,b,...>
#         [-DSQLITE=OWNER|REFUSED] [-DQT=ALLOWED] [-DSTAMP=<file>] -P CheckIncludes.cmake
# A file of the folder may include from the project's own folders only those named in ALLOWED,
# never a Qt header (<Q...>; QT=ALLOWED for the program's widget folders) and never by a relative
# path that climbs out ("../"). <sqlite3.h> is for the database layer: REFUSED makes it a breach,
# OWNER (the default: the database layer itself) lets it be. Any breach fails with file and
# include; otherwise the stamp file is written.

# A quoted word in a comparison is the word, never a variable of that name.
cmake_policy(SET CMP0054 NEW)

if(NOT FOLDER OR NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckIncludes: FOLDER and SOURCE_DIR are required")
endif()
string(REPLACE "," ";" allowed "${ALLOWED}")
if(NOT SQLITE)
  set(SQLITE OWNER)
endif()

# The project's own top-level folders: an include starting with one of them names our code.
file(GLOB entries LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
set(own_folders)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${SOURCE_DIR}/${entry}" AND NOT entry MATCHES "^(\\.|build)")
    list(APPEND own_folders "${entry}")
  endif()
endforeach()

file(GLOB_RECURSE sources "${FOLDER}/*.h" "${FOLDER}/*.hpp" "${FOLDER}/*.cpp" "${FOLDER}/*.c")
set(breaches "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(bracket "${CMAKE_MATCH_1}")
    set(header "${CMAKE_MATCH_2}")
    set(reason "")
    if((header MATCHES "^Q[A-Za-z]" OR header MATCHES "^Qt") AND NOT QT STREQUAL "ALLOWED")
      set(reason "a Qt header")
    elseif(header MATCHES "(^|/)\\.\\./")
      set(reason "a path out of the folder")
    elseif(header STREQUAL "sqlite3.h" AND NOT SQLITE STREQUAL "OWNER")
      set(reason "SQLite is reached through db/ only (CADODataBase, QueryRows, FeeWriter)")
    elseif(header MATCHES "^([^/]+)/")
      set(top "${CMAKE_MATCH_1}")
      list(FIND own_folders "${top}" own)
      list(FIND allowed "${top}" permitted)
      if(own GREATER -1 AND permitted EQUAL -1)
        set(reason "${top}/ is not below this folder (allowed: ${ALLOWED})")
      endif()
    endif()
    if(reason)
      file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
      if(bracket STREQUAL "<")
        set(closing ">")
      else()
        set(closing "\"")
      endif()
      string(APPEND breaches "  ${shown}: #include ${bracket}${header}${closing}: ${reason}\n")
    endif()
  endforeach()
endforeach()

if(breaches)
  file(RELATIVE_PATH folder_name "${SOURCE_DIR}" "${FOLDER}")
  message(FATAL_ERROR "Include rule of ${folder_name}/ broken:\n${breaches}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
