cmake_minimum_required(VERSION 3.25)
# The layering rule, checked over every file of src/ and app/: a file may
# include only its own folder and the folders listed for it below, and only
# the Qt modules listed for it. A folder missing from the table fails, so a
# new layer has to say where it stands.
#
#   folder        project folders it may include                      Qt modules
set(rules
  "time         |                                                    |"
  "ephemeris    | time                                               |"
  "hours        | time ephemeris                                     |"
  "doctrine     | time ephemeris                                     |"
  "chartfiles   | time                                               |"
  "election     | time ephemeris hours doctrine                      |"
  "atlas        | time                                               | QtCore"
  "calculation  | time ephemeris hours doctrine chartfiles           |"
  "timelords    | time ephemeris hours doctrine chartfiles calculation |"
  "settings     | time ephemeris hours chartfiles election atlas     | QtCore"
  "drawing      | time ephemeris hours doctrine chartfiles calculation | QtCore QtGui QtSvg"
  "graphic      | time ephemeris hours doctrine chartfiles calculation drawing | QtCore QtGui QtSvg QtPrintSupport"
  "sound        |                                                    | QtCore QtMultimedia"
  "ui           | time ephemeris hours doctrine chartfiles election atlas calculation timelords settings drawing graphic | *"
  "app/cli      | time ephemeris hours doctrine chartfiles election atlas calculation timelords settings drawing graphic | QtCore QtGui QtSvg"
  "app/gui      | time ephemeris hours doctrine chartfiles election atlas calculation timelords settings drawing graphic ui | *"
)
set(project_folders time ephemeris hours doctrine chartfiles election atlas calculation timelords settings drawing graphic sound ui)
set(qt_modules QtCore QtGui QtWidgets QtSvg QtSvgWidgets QtPrintSupport QtMultimedia QtNetwork QtSql
    QtConcurrent QtTest QtXml)

list(GET QT_INCLUDES 0 qt_root)
foreach(inc IN LISTS QT_INCLUDES)
  if(EXISTS "${inc}/QtCore/QString")
    set(qt_root "${inc}")
  endif()
endforeach()

foreach(r IN LISTS rules)
  string(REPLACE "|" ";" parts "${r}")
  list(GET parts 0 f)
  list(GET parts 1 deps)
  list(GET parts 2 mods)
  string(STRIP "${f}" f)
  separate_arguments(deps UNIX_COMMAND "${deps}")
  separate_arguments(mods UNIX_COMMAND "${mods}")
  set(deps_${f} ${deps})
  set(mods_${f} ${mods})
  list(APPEND known "${f}")
endforeach()

set(bad "")
file(GLOB_RECURSE files "${SRC}/*.h" "${SRC}/*.cpp" "${APP}/*.h" "${APP}/*.cpp")
foreach(file IN LISTS files)
  if(file MATCHES "^${SRC}/")
    file(RELATIVE_PATH rel "${SRC}" "${file}")
    string(REGEX REPLACE "/.*" "" folder "${rel}")
  else()
    file(RELATIVE_PATH rel "${APP}" "${file}")
    string(REGEX REPLACE "/.*" "" folder "${rel}")
    set(folder "app/${folder}")
    set(rel "app/${rel}")
  endif()
  if(NOT folder IN_LIST known)
    list(APPEND bad "${rel}: the folder ${folder} has no row in the layering table")
    continue()
  endif()
  file(STRINGS "${file}" incs REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS incs)
    if(line MATCHES "swephexp|swephlib|sweodef|swedll")
      if(NOT folder STREQUAL "ephemeris")
        list(APPEND bad "${rel}: ${line} (only ephemeris/ sees the Swiss Ephemeris)")
      endif()
    elseif(line MATCHES "\"([A-Za-z_]+)/[^\"]*\"")
      set(target "${CMAKE_MATCH_1}")
      if(target IN_LIST project_folders AND NOT target STREQUAL folder AND NOT target IN_LIST deps_${folder})
        list(APPEND bad "${rel}: ${line} (${folder} may not use ${target})")
      endif()
    elseif(line MATCHES "<(Qt[A-Za-z]+)/")
      set(mod "${CMAKE_MATCH_1}")
      if(NOT "*" IN_LIST mods_${folder} AND NOT mod IN_LIST mods_${folder})
        list(APPEND bad "${rel}: ${line} (${folder} may not use ${mod})")
      endif()
    elseif(line MATCHES "<(Q[A-Za-z0-9_]+)>")
      set(h "${CMAKE_MATCH_1}")
      if(NOT DEFINED module_of_${h})
        set(module_of_${h} "")
        foreach(m IN LISTS qt_modules)
          if(EXISTS "${qt_root}/${m}/${h}")
            set(module_of_${h} "${m}")
            break()
          endif()
        endforeach()
      endif()
      set(mod "${module_of_${h}}")
      if(mod STREQUAL "")
        list(APPEND bad "${rel}: ${line} (not a header of a known Qt module)")
      elseif(NOT "*" IN_LIST mods_${folder} AND NOT mod IN_LIST mods_${folder})
        list(APPEND bad "${rel}: ${line} (${folder} may not use ${mod})")
      endif()
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n" msg)
  message(FATAL_ERROR "Layering violations:\n${msg}")
endif()
