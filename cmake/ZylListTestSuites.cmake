# Run as a script after a test program is built (zyl_add_test_suites): lists
# the program's tests and writes OUTPUT, which adds a CTest test named
# <LABEL>.<suite> for each suite, or <LABEL>.<suite>.<test> for each row of a
# table of real files (a parameterized suite instantiated as "...Files/"), whose
# rows are slow enough to run apart, labelled LABEL.
execute_process(COMMAND ${PROGRAM} --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "Listing the tests of ${PROGRAM} failed (${result}):\n${listing}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(tests "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    set(rows OFF)
    if(suite MATCHES "^[^/]*Files/")
      set(rows ON)
    endif()
    if(NOT rows AND NOT suite MATCHES "^DISABLED_")
      list(APPEND tests "${suite}|${suite}.*")
    endif()
  elseif(rows AND line MATCHES "^  ([^ #]+)")
    set(row "${CMAKE_MATCH_1}")
    if(NOT row MATCHES "^DISABLED_")
      list(APPEND tests "${suite}.${row}|${suite}.${row}")
    endif()
  endif()
endforeach()

set(content "")
foreach(entry IN LISTS tests)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 filter)
  string(APPEND content "add_test([=[${LABEL}.${name}]=] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n")
  string(APPEND content "set_tests_properties([=[${LABEL}.${name}]=] PROPERTIES LABELS ${LABEL} TIMEOUT 1500)\n")
endforeach()
file(WRITE ${OUTPUT} "${content}")
