# Shared build settings and helpers for the code folders.

# Flags every project target gets. Floating-point contraction stays off:
# results must not depend on whether the compiler fuses multiply-add.
add_library(vellumbra_flags INTERFACE)
target_compile_options(vellumbra_flags INTERFACE
  -Wall -Wextra -ffp-contract=off -fvisibility=hidden -fvisibility-inlines-hidden)
target_include_directories(vellumbra_flags INTERFACE ${PROJECT_SOURCE_DIR})
# Clang stops constant evaluation after about a million steps, GCC far later; the
# static checks of the pixel kernels' step tables go through every pair of bytes.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_compile_options(vellumbra_flags INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:-fconstexpr-steps=67108864>)
endif()
if(VELLUMBRA_WERROR)
  target_compile_options(vellumbra_flags INTERFACE -Werror)
endif()
if(VELLUMBRA_SANITIZE)
  target_compile_options(vellumbra_flags INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(vellumbra_flags INTERFACE -fsanitize=address,undefined)
endif()
if(VELLUMBRA_TSAN)
  if(VELLUMBRA_SANITIZE)
    message(FATAL_ERROR "VELLUMBRA_TSAN and VELLUMBRA_SANITIZE exclude each other")
  endif()
  target_compile_options(vellumbra_flags INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(vellumbra_flags INTERFACE -fsanitize=thread)
endif()
# A build tree holds dozens of test programs that each link most of the libraries. Their debug
# sections go compressed (debuggers and the sanitizers' symbolizer read them so), and programs
# pack their relative relocations, which the C library reads from 2.36 on. The plug-in library
# keeps plain ones, so that it loads on older systems, but in a sanitizer build, which is never
# installed and whose library is half a gigabyte.
target_compile_options(vellumbra_flags INTERFACE -gz)
target_link_options(vellumbra_flags INTERFACE -gz)
include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" VELLUMBRA_LINKER_PACKS_RELOCATIONS)
if(VELLUMBRA_LINKER_PACKS_RELOCATIONS)
  if(VELLUMBRA_SANITIZE OR VELLUMBRA_TSAN)
    target_link_options(vellumbra_flags INTERFACE LINKER:-z,pack-relative-relocs)
  else()
    target_link_options(vellumbra_flags INTERFACE
      $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:LINKER:-z,pack-relative-relocs>)
  endif()
endif()
find_package(Threads REQUIRED)
target_link_libraries(vellumbra_flags INTERFACE Threads::Threads)

# vellumbra_library(<folder> [DEPENDS <targets>...] [SOURCES <extra>...]
#                   [EXCLUDE <subfolders>...])
# Builds the static library y_<folder> from every .cpp file of the folder
# (subfolders included, but for those named in EXCLUDE, which build targets of
# their own), so adding a class means adding its files only.
function(vellumbra_library folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS;SOURCES;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${excluded}/")
  endforeach()
  add_library(y_${folder} STATIC ${sources} ${ARG_SOURCES})
  target_link_libraries(y_${folder} PUBLIC vellumbra_flags ${ARG_DEPENDS})
endfunction()

# vellumbra_tests(<folder> [DEPENDS <targets>...] [EXCLUDE <subfolders>...])
# One GoogleTest executable per folder from every .cpp file in tests/<folder>,
# without the subfolders named in EXCLUDE (which build programs of their own).
function(vellumbra_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${excluded}/")
  endforeach()
  add_executable(tests_${folder} ${sources})
  target_link_libraries(tests_${folder} PRIVATE vellumbra_flags ${ARG_DEPENDS}
    GTest::gtest GTest::gmock vellumbra_test_main)
  gtest_discover_tests(tests_${folder}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "VELLUMBRA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# vellumbra_count_allocations(<target>)
# Gives a test program the allocation counter (tests/dsp/YAllocationCounter.cpp): the heap
# calls of the project's libraries and the exceptions they throw (each allocates its object)
# are wrapped at link time so that the counter sees them.
function(vellumbra_count_allocations target)
  set(counter ${PROJECT_SOURCE_DIR}/tests/dsp/YAllocationCounter.cpp)
  get_target_property(sources ${target} SOURCES)
  if(NOT counter IN_LIST sources)
    target_sources(${target} PRIVATE ${counter})
  endif()
  target_link_options(${target} PRIVATE -Wl,--wrap=malloc -Wl,--wrap=calloc -Wl,--wrap=realloc
                      -Wl,--wrap=__cxa_allocate_exception)
endfunction()

# vellumbra_bench(<folder> [DEPENDS <targets>...])
# One Google Benchmark executable per folder from every .cpp file in bench/<folder>.
# Benchmarks are built with the rest but not run by the tests.
function(vellumbra_bench folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(bench_${folder} ${sources})
  target_link_libraries(bench_${folder} PRIVATE vellumbra_flags ${ARG_DEPENDS}
    benchmark::benchmark benchmark::benchmark_main)
endfunction()

# vellumbra_tests_without_home(<test>...)
# Tests that run a tool instead of a test program (whose main gives it a home of its own) get
# a home that does not exist and none of the user's XDG folders: they neither read the user's
# dot-files nor write into the real home.
function(vellumbra_tests_without_home)
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT "HOME=${CMAKE_BINARY_DIR}/test-homes/none")
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT_MODIFICATION
    XDG_CONFIG_HOME=unset: XDG_DATA_HOME=unset: XDG_CACHE_HOME=unset: XDG_STATE_HOME=unset:)
endfunction()
