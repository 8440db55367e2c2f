# scenes_add_test(<target> <source>... [LIBS <lib>...])
# A GoogleTest executable whose cases run headless, each in its own process,
# on SDL's offscreen driver (OpenGL through Mesa's EGL).
function(scenes_add_test target)
  cmake_parse_arguments(ARG "" "" "LIBS;ENV" ${ARGN})
  add_executable(${target} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The environment goes in through env(1): a list in the ENVIRONMENT
  # property loses all but its first entry on the way through discovery.
  set(env "SDL_VIDEODRIVER=offscreen" "SDL_AUDIODRIVER=dummy" ${ARG_ENV})
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "env;${env}")
  gtest_discover_tests(${target} TEST_PREFIX "${target}." DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
