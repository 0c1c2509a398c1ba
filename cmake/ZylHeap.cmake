# zyl_use_huge_page_heap(<executable> [FORCE])
# Links the executable with jemalloc and the setting that backs its arenas
# with transparent huge pages (platform/heap/HugePageHeap.cpp). Sanitized
# builds keep the sanitizers' allocator, unless FORCE (the heap's own test,
# which is built without them).
find_library(ZYL_JEMALLOC jemalloc)

function(zyl_use_huge_page_heap target)
  if(ZYL_SANITIZE AND NOT "FORCE" IN_LIST ARGN)
    return()
  endif()
  if(NOT ZYL_JEMALLOC)
    message(FATAL_ERROR "jemalloc not found: install libjemalloc-dev (scripts/setup.sh does)")
  endif()
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/heap/HugePageHeap.cpp)
  # It declares jemalloc's setting as the library reads it, unlike jemalloc.h.
  set_source_files_properties(${PROJECT_SOURCE_DIR}/platform/heap/HugePageHeap.cpp TARGET_DIRECTORY ${target}
                              PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_link_libraries(${target} PRIVATE ${ZYL_JEMALLOC})
endfunction()
