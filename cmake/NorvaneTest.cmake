# norvane_test(NAME RUNNER runner [SOURCES ...] [LIBS ...] [SHARDS n]): one test program and how
# it runs. NAME is the executable and the CTest name; SOURCES default to none (add them later with
# target_sources), LIBS are linked privately. Runners:
#   plain         every GoogleTest test a CTest test of its own, any user (label unit); under Wine
#                 the program runs as SHARDS shards (default 1)
#   offscreen     the same on Qt's offscreen platform (label gui)
#   netns         inside a network namespace of its own (tests/harness/netns-run.sh, label root);
#                 under Wine in the one namespace of the Windows run, one at a time for port 9
#   silentdns     there too, with a name server that never answers (label root)
#   unprivileged  as the user nobody when started as root, offscreen (label gui)
#   x11           on a virtual X display with a window manager, and again as NAME_nowm without one
#                 (tests/harness/x11-run.sh, label x11)
#   wine-gui      the Win32 windows under Wine on a display of their own (label wingui)
# Every source a call names is remembered, for norvane_check_test_sources.
function(norvane_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "RUNNER;SHARDS" "SOURCES;LIBS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "norvane_test(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_SHARDS)
    set(arg_SHARDS 1)
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS})
  foreach(src ${arg_SOURCES})
    get_filename_component(src ${src} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY NORVANE_TEST_SOURCES ${src})
  endforeach()

  if(WIN32)
    if(arg_RUNNER STREQUAL "wine-gui")
      add_test(NAME ${name} COMMAND ${name})
      set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS wingui)
    elseif(arg_RUNNER MATCHES "^(plain|netns)$")
      _norvane_wine_shards(${name} ${arg_SHARDS})
      if(arg_RUNNER STREQUAL "netns")
        set_tests_properties(${name}_shard0 PROPERTIES RESOURCE_LOCK wol-port)
      endif()
    else()
      message(FATAL_ERROR "norvane_test(${name}): runner '${arg_RUNNER}' does not run under Wine")
    endif()
    return()
  endif()

  set(offscreen "QT_QPA_PLATFORM=offscreen")
  if(arg_RUNNER STREQUAL "plain")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
  elseif(arg_RUNNER STREQUAL "offscreen")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT ${offscreen} LABELS gui)
  elseif(arg_RUNNER STREQUAL "netns")
    add_test(NAME ${name} COMMAND ${NORVANE_NETNS_RUN} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT ${offscreen} TIMEOUT 300 LABELS root)
  elseif(arg_RUNNER STREQUAL "silentdns")
    add_test(NAME ${name} COMMAND ${NORVANE_NETNS_RUN} ${CMAKE_SOURCE_DIR}/tests/harness/silent-resolver-run.sh
                                  $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT ${offscreen} TIMEOUT 300 LABELS root)
  elseif(arg_RUNNER STREQUAL "unprivileged")
    # Nobody reads only copies of what the test gives it.
    add_dependencies(${name} norvane-wake)
    add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tests/harness/run-unprivileged.sh
                                  --with ${NORVANE_FIXTURES_DIR}/pe/version-1.0.0.31.exe
                                  --with $<TARGET_FILE:norvane-wake> $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT ${offscreen} TIMEOUT 300 LABELS gui)
  elseif(arg_RUNNER STREQUAL "x11")
    pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
    target_link_libraries(${name} PRIVATE PkgConfig::XCB)
    # The program as built, for the tests that start it as a user does.
    add_dependencies(${name} Norvane)
    target_compile_definitions(${name} PRIVATE NORVANE_EXE="$<TARGET_FILE:Norvane>")
    add_test(NAME ${name} COMMAND ${NORVANE_X11_RUN} $<TARGET_FILE:${name}>)
    add_test(NAME ${name}_nowm COMMAND ${NORVANE_X11_RUN} --no-wm $<TARGET_FILE:${name}>)
    set_tests_properties(${name} ${name}_nowm PROPERTIES TIMEOUT 600 LABELS x11 ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan-x11.supp")
  else()
    message(FATAL_ERROR "norvane_test(${name}): runner '${arg_RUNNER}' does not run on this system")
  endif()
endfunction()

# Under Wine every program start costs a second or more: a test program runs as a few shards of
# its tests rather than once per test, each shard a CTest test of its own.
function(_norvane_wine_shards name shards)
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}_shard${shard} COMMAND ${name})
    set_tests_properties(${name}_shard${shard} PROPERTIES TIMEOUT 900
                         ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

# norvane_check_test_sources(GLOB...): fails the configuration when a test file matching one of the
# patterns is in no norvane_test call, so that no test is left out unnoticed.
function(norvane_check_test_sources)
  get_property(named GLOBAL PROPERTY NORVANE_TEST_SOURCES)
  file(GLOB found CONFIGURE_DEPENDS ${ARGN})
  foreach(src ${found})
    if(NOT src IN_LIST named)
      message(FATAL_ERROR "${src} is in no norvane_test() call in tests/CMakeLists.txt")
    endif()
  endforeach()
endfunction()
