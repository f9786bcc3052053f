# Runs of the game binary itself, as outside checks use it.
set(KELO_CLI_DATA ${CMAKE_BINARY_DIR}/cli-data)
add_test(NAME cli.EngineDemoRunsAndWritesPreferences
  COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo> -DDATA=${KELO_CLI_DATA}/demo
          -P ${CMAKE_SOURCE_DIR}/tests/cli/EngineDemo.cmake)
add_test(NAME cli.BadFlagExitsWithUsage
  COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo> -DARGS=--headless\;--no-such-flag -DEXPECT=2
          "-DMATCH=Usage: kelo" -P ${CMAKE_SOURCE_DIR}/tests/cli/ExitCode.cmake)
add_test(NAME cli.BadFrameCountExits2
  COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo> -DARGS=--headless\;--frames\;ten -DEXPECT=2
          -P ${CMAKE_SOURCE_DIR}/tests/cli/ExitCode.cmake)
add_test(NAME cli.UnknownSceneListsScenes
  COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo> -DARGS=--headless\;--scene\;NoSuchScene -DEXPECT=2
          -DMATCH=EngineDemo -P ${CMAKE_SOURCE_DIR}/tests/cli/ExitCode.cmake)
set_tests_properties(cli.EngineDemoRunsAndWritesPreferences cli.BadFlagExitsWithUsage cli.BadFrameCountExits2
  cli.UnknownSceneListsScenes PROPERTIES LABELS core)
add_test(NAME cli.StartupJingleLeadsToBuildIndex1
  COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo> -DDATA=${KELO_CLI_DATA}/startup
          -P ${CMAKE_SOURCE_DIR}/tests/cli/Startup.cmake)
set_tests_properties(cli.StartupJingleLeadsToBuildIndex1 PROPERTIES LABELS flow)
