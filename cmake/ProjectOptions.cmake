# Compiler settings shared by every target of the project.
add_library(vero_options INTERFACE)
target_compile_options(vero_options INTERFACE
  $<$<COMPILE_LANGUAGE:CXX,C>:-Wall -Wextra -finput-charset=UTF-8 -fexec-charset=CP936>
  # SSE arithmetic, so float and double results are the same on every machine and float stays
  # 32-bit float (no x87 extended precision in between).
  $<$<COMPILE_LANGUAGE:CXX,C>:-msse2 -mfpmath=sse>)
target_compile_definitions(vero_options INTERFACE
  NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601 WINVER=0x0601 STRICT)
target_link_options(vero_options INTERFACE -static -static-libgcc -static-libstdc++)

# vero_add_layer(<name> <sources...>): a static library for one layer folder.
function(vero_add_layer name)
  add_library(${name} STATIC ${ARGN})
  target_link_libraries(${name} PUBLIC vero_options)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# vero_add_test(<name> [GDIPLUS] [DESKTOP] [SHARDS <n>] LIBS <libs...> SOURCES <sources...>): one GoogleTest
# executable run by ctest. GDIPLUS starts GDI+ once before its first test, the way the program starts it;
# DESKTOP makes it take turns with the other programs that use the shared desktop. SHARDS runs its tests
# as n ctest entries (<name>_1_of_<n> ...), each a process with a share of them: a program whose run
# on a loaded machine would come near the session's bound on one Wine process stays well within it,
# and one that is ended there takes only its share along. The ctest names go to <name>_TESTS.
function(vero_add_test name)
  cmake_parse_arguments(T "GDIPLUS;DESKTOP" "SHARDS" "LIBS;SOURCES" ${ARGN})
  if(T_GDIPLUS)
    list(APPEND T_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/gdiplus_environment.cpp)
    list(APPEND T_LIBS vero_gdip)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} vero_test_support vero_options)
  set(tests "")
  if(T_SHARDS)
    foreach(shard RANGE 1 ${T_SHARDS})
      math(EXPR index "${shard} - 1")
      add_test(NAME ${name}_${shard}_of_${T_SHARDS} COMMAND ${name} --gtest_color=no)
      set_tests_properties(${name}_${shard}_of_${T_SHARDS} PROPERTIES
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index}")
      list(APPEND tests ${name}_${shard}_of_${T_SHARDS})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
    set(tests ${name})
  endif()
  set_tests_properties(${tests} PROPERTIES TIMEOUT 1200)
  if(T_DESKTOP)
    # Shows windows on the one shared desktop and reads the screen, the cursor or the work area
    # back (or changes them): such test programs take turns.
    set_tests_properties(${tests} PROPERTIES RESOURCE_LOCK desktop)
  endif()
  set(${name}_TESTS ${tests} PARENT_SCOPE)
endfunction()
