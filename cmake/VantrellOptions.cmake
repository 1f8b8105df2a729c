# Flags shared by every target of the project. Tools that run during the build
# (asset generation) link vantrell_tool_options instead, so a sanitizer build does
# not make them slow.
add_library(vantrell_tool_options INTERFACE)
target_compile_options(vantrell_tool_options INTERFACE -Wall -Wextra)
if(VANTRELL_WERROR)
  target_compile_options(vantrell_tool_options INTERFACE -Werror)
endif()

add_library(vantrell_options INTERFACE)
target_link_libraries(vantrell_options INTERFACE vantrell_tool_options)
if(VANTRELL_SANITIZE)
  target_compile_options(vantrell_options INTERFACE -fsanitize=address,undefined
                                                    -fno-sanitize-recover=undefined
                                                    -fno-omit-frame-pointer)
  target_link_options(vantrell_options INTERFACE -fsanitize=address,undefined)
endif()
if(VANTRELL_TSAN)
  target_compile_options(vantrell_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(vantrell_options INTERFACE -fsanitize=thread)
endif()

# Adds every sub-folder of the calling folder (and of games/) that has a CMakeLists.txt,
# so each area owns its own list of files.
function(vantrell_add_subfolders)
  file(GLOB _lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt
       ${CMAKE_CURRENT_SOURCE_DIR}/games/*/CMakeLists.txt)
  list(SORT _lists)
  foreach(_l IN LISTS _lists)
    get_filename_component(_d ${_l} DIRECTORY)
    add_subdirectory(${_d})
  endforeach()
endfunction()

# vantrell_add_test(NAME SOURCES a.cpp b.cpp [LIBS lib...] [QT])
# One GoogleTest program per area; QT ones run on the offscreen platform.
function(vantrell_add_test name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE vantrell_options GTest::gtest GTest::gmock ${T_LIBS})
  if(T_QT)
    target_link_libraries(${name} PRIVATE vantrell_test_main_qt vantrell_ui Qt6::Test)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  else()
    target_link_libraries(${name} PRIVATE vantrell_test_main vantrell_core)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# vantrell_add_bench(NAME SOURCES a.cpp [LIBS lib...])
function(vantrell_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE vantrell_options vantrell_core benchmark::benchmark
                                        benchmark::benchmark_main ${B_LIBS})
endfunction()
