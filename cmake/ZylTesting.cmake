# zyl_add_library_tests(<label> <libraries...>)
# Builds every *.cpp of the calling folder's tests/ into one test program whose
# tests carry the label, so that `ctest -L <label>` runs one library's tests.
if(ZYL_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
endif()

# zyl_build_test_program_quickly(<test program>)
# The sanitized build spends most of its time compiling test sources, whose
# bodies of expectations cost far more to optimise and to instrument for
# undefined behaviour than the libraries they check. Test sources are built
# unoptimised and with AddressSanitizer alone: the libraries keep both
# sanitizers, and the runtime of both is still linked in.
# A test program's sources are compiled in batches (a unity build), since
# each of them otherwise reads and instantiates GoogleTest and the model's
# headers anew. So a name local to a test source (in its anonymous namespace,
# or static) must not be defined again by another source of the same program,
# nor overload one of a shared test header (a better fit in a batch-mate takes
# the call over silently): name helpers after what their file tests.
function(zyl_build_test_program_quickly target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
  # GCC takes a batched source for a header, and a test of a fixture in an
  # anonymous namespace for a class of a header deriving from a file-local type.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(ZYL_SANITIZE AND NOT ZYL_FUZZ)
    target_compile_options(${target} PRIVATE -O0 -fno-sanitize=undefined)
  endif()
endfunction()

# zyl_add_display_test(<test name> <test program> <screen, e.g. 800x600x24>)
# Runs the program on an Xvfb display of its own, labelled app. Its main keeps
# the display's GL driver loaded (tests/support/DisplayDriver.h), so that it
# is checked for leaks like every other test program. The display's
# authority file is named, so that xvfb-run makes no temporary folder: its
# removal at exit sometimes fails on a busy machine and turns a passing run
# into exit status 5.
function(zyl_add_display_test name program screen)
  add_test(NAME ${name} COMMAND xvfb-run -a -f ${CMAKE_CURRENT_BINARY_DIR}/${name}.Xauthority
                                -s "-screen 0 ${screen}" $<TARGET_FILE:${program}>)
  set_tests_properties(${name} PROPERTIES LABELS app TIMEOUT 300)
endfunction()

function(zyl_add_library_tests label)
  if(NOT ZYL_TESTS)
    return()
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT test_sources)
    return()
  endif()
  set(target ${label}_tests)
  add_executable(${target} ${test_sources})
  target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest GTest::gmock)
  # GCC 12 reports false overlaps inside std::string concatenation at -O2 and above.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  target_compile_definitions(${target} PRIVATE
    ZYL_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  zyl_add_test_suites(${target} ${label})
endfunction()

# zyl_add_test_suites(<test program> <label>)
# Registers a CTest test for each test suite of the program, found by listing
# the program after it is built. A test per suite rather than per test: each
# process pays the loading of the sanitized libraries (most of a small test's
# time), and a suite's tests share one renderer's compiled shaders. The rows
# of a table of real files (a parameterized suite instantiated as
# "<Something>Files") are slow reads: each row is a test of its own, so that
# they run in parallel.
function(zyl_add_test_suites target label)
  zyl_build_test_program_quickly(${target})
  set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${target}> -D LABEL=${label} -D OUTPUT=${tests_file}
            -P ${PROJECT_SOURCE_DIR}/cmake/ZylListTestSuites.cmake
    VERBATIM)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${tests_file})
endfunction()
