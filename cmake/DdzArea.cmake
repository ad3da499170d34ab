# ddz_area(NAME DIRS dir... DEPS target... [EXCLUDE file...])
# One static library per area, built from every .cpp below the given folders.
function(ddz_area name)
  cmake_parse_arguments(A "" "" "DIRS;DEPS;EXCLUDE" ${ARGN})
  set(srcs "")
  foreach(d ${A_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${d}/*.cpp ${CMAKE_SOURCE_DIR}/src/${d}/*.c)
    list(APPEND srcs ${s})
  endforeach()
  foreach(e ${A_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${e}")
  endforeach()
  # websocketpp does not compile as C++20: files named *_cxx17.cpp build as C++17.
  set(cxx17 ${srcs})
  list(FILTER cxx17 INCLUDE REGEX "_cxx17\\.cpp$")
  if(cxx17)
    set_source_files_properties(${cxx17} DIRECTORY ${CMAKE_SOURCE_DIR}/src PROPERTIES COMPILE_OPTIONS "-std=c++17")
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
endfunction()

# ddz_card_module(NAME DEPS target... [EXCLUDE file...]): a game module of the folder src/NAME,
# built as an area and linked into the application (the global property
# DDZ_CARD_MODULES lists them); its one line in src/CMakeLists.txt.
function(ddz_card_module name)
  cmake_parse_arguments(M "" "" "DEPS;EXCLUDE" ${ARGN})
  ddz_area(${name} DIRS ${name} DEPS ${M_DEPS} EXCLUDE ${M_EXCLUDE})
  set_property(GLOBAL APPEND PROPERTY DDZ_CARD_MODULES ${name})
endfunction()

# ddz_test(NAME LIBS lib... SOURCES file...): one GoogleTest program, each test a CTest case.
function(ddz_test name)
  cmake_parse_arguments(T "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} ddz_testmain GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE DDZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # GCC 12 reports a false "maybe uninitialized" inside std::regex's automaton
  # when sanitizers are on; the tests that match lines with a regex hit it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND DDZ_SANITIZE)
    target_compile_options(${name} PRIVATE -Wno-maybe-uninitialized)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# ddz_bench(NAME LIBS lib... SOURCES file...): one Google Benchmark program, built optimised.
function(ddz_bench name)
  cmake_parse_arguments(B "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# ddz_add_subfolders(parent): adds every folder below `parent` that has a CMakeLists.txt.
function(ddz_add_subfolders parent)
  file(GLOB dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${parent}/*)
  foreach(d ${dirs})
    if(IS_DIRECTORY ${d} AND EXISTS ${d}/CMakeLists.txt)
      add_subdirectory(${d})
    endif()
  endforeach()
endfunction()
