# rqau_folder(<target> <SHARED|STATIC|OBJECT> <folder> [FLAT] [USES targets...] [NEEDS targets...])
#
# Makes one target of the sources in <folder> and, unless FLAT, its subfolders. Code includes
# headers by their path from src/ or tests/, but a target sees only its own folder and those of the
# targets that it names, so an include against the direction of the layers does not compile.
# USES are passed on to the target's users; NEEDS are its own business.
function(rqau_folder target kind folder)
  cmake_parse_arguments(PARSE_ARGV 3 arg "FLAT" "" "USES;NEEDS")
  set(source_dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  if(arg_FLAT)
    file(GLOB sources CONFIGURE_DEPENDS ${source_dir}/*.cpp)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${source_dir}/*.cpp)
  endif()
  if(NOT sources)
    set(sources ${CMAKE_BINARY_DIR}/empty.cpp)
    file(CONFIGURE OUTPUT ${sources} CONTENT "")
  endif()

  set(view ${CMAKE_BINARY_DIR}/include/${target})
  cmake_path(GET folder PARENT_PATH parent)
  file(MAKE_DIRECTORY ${view}/${parent})
  file(CREATE_LINK ${source_dir} ${view}/${folder} SYMBOLIC)

  add_library(${target} ${kind} ${sources})
  target_include_directories(${target} PUBLIC ${view})
  target_link_libraries(${target} PUBLIC ${arg_USES} PRIVATE ${arg_NEEDS})
endfunction()

# Only there to end a test that hangs: none may come near it on a busy machine.
set(RQAU_TEST_SECONDS 300)
if(RQAU_SANITIZE)
  set(RQAU_TEST_SECONDS 1200)
endif()

# rqau_tests(<label> <folder> [FLAT] [USES targets...])
#
# Makes the program test_<label> of the sources in <folder>; its tests carry the CTest label.
function(rqau_tests label folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "FLAT" "" "USES")
  if(arg_FLAT)
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(test_${label} ${sources})
  set_target_properties(test_${label} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Optimising a test's own code takes far longer than it could save.
  target_compile_options(test_${label} PRIVATE $<$<CONFIG:Release>:-O0>)
  target_link_libraries(test_${label} PRIVATE ${arg_USES} GTest::gmock GTest::gmock_main)
  gtest_discover_tests(test_${label} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES LABELS ${label} TIMEOUT ${RQAU_TEST_SECONDS})
endfunction()
