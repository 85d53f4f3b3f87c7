# One static library per folder of src/, and one test program per folder of
# tests/. A folder's sources (its subfolders included) are its target's: a new
# unit joins its layer by the folder it is put in. The link lists in
# src/CMakeLists.txt are the layering rules; tests/CheckLayering.cmake checks
# every include against the same table.
function(quorvel_layer name folder)
  cmake_parse_arguments(L "" "" "LINK" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${L_LINK})
endfunction()

# One GoogleTest program per folder of tests/ (subfolders included).
function(quorvel_tests name folder)
  cmake_parse_arguments(T "" "" "LINK" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  # A folder with its own main.cpp (e.g. one that needs a QGuiApplication) skips gtest_main.
  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/main.cpp")
    target_link_libraries(${name} PRIVATE ${T_LINK} GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${T_LINK} GTest::gtest GTest::gtest_main GTest::gmock)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QUORVEL_EPHE_PATH=${QUORVEL_EPHE_DIR};QT_QPA_PLATFORM=offscreen")
endfunction()
