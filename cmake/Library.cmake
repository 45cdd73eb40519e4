# Types register themselves with the content system from static initialisers in their own source
# files; linking whole archives keeps those files even when no code names the type.
function(camper_link_whole target)
  set(archives "")
  foreach(lib ${ARGN})
    get_target_property(kind ${lib} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY")
      string(APPEND archives " $<TARGET_FILE:${lib}>")
    endif()
    target_link_libraries(${target} PRIVATE ${lib})
  endforeach()
  # One option group: CMake would fold repeated --whole-archive flags into one.
  if(archives)
    target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive${archives} -Wl,--no-whole-archive")
  endif()
endfunction()

# Sources below the current folder: every .cpp, or only those below ONLY's sub-folders, less those below
# EXCLUDE's sub-folders. Sets `out` in the caller.
function(camper_glob_sources out)
  cmake_parse_arguments(ARG "" "" "ONLY;EXCLUDE" ${ARGN})
  set(roots ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_ONLY)
    list(TRANSFORM ARG_ONLY PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE roots)
  endif()
  set(sources "")
  foreach(root ${roots})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${root}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  foreach(dir ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# One static library per top-level folder, made of every source below it (or a part of the folder, see
# camper_glob_sources). PRIVATE_DEPS are linked but their headers stay out of the library's users'
# reach.
function(camper_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;ONLY;EXCLUDE" ${ARGN})
  camper_glob_sources(sources ONLY ${ARG_ONLY} EXCLUDE ${ARG_EXCLUDE})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    # A folder with no sources yet still offers its include path and dependencies.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One GoogleTest executable per tested folder (or a part of it, see camper_glob_sources), registered
# with CTest. It shares the suites' precompiled header unless NO_PCH says its flags differ.
function(camper_test_suite name)
  cmake_parse_arguments(ARG "NO_PCH" "" "DEPS;PRIVATE_DEPS;ONLY;EXCLUDE" ${ARGN})
  camper_glob_sources(sources ONLY ${ARG_ONLY} EXCLUDE ${ARG_EXCLUDE})
  add_executable(${name} ${sources})
  camper_link_whole(${name} ${ARG_DEPS})
  target_link_libraries(${name} PRIVATE test_support GTest::gtest GTest::gmock GTest::gtest_main ${ARG_PRIVATE_DEPS})
  if(NOT ARG_NO_PCH)
    camper_precompile_like(${name} test_support)
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "CAMPER_TEST_SUITE=${name}")
endfunction()
