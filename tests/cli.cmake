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
add_test(NAME cli.UnknownInputNameExits2
  COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo>
          -DARGS=--headless\;--scene\;EngineDemo\;--frames\;10\;--input\;${CMAKE_SOURCE_DIR}/tests/input/data/misspelt-key.json
          -DEXPECT=2 "-DMATCH=input event 1 .frame 120.: no key named .Rigth."
          -P ${CMAKE_SOURCE_DIR}/tests/cli/ExitCode.cmake)
set_tests_properties(cli.UnknownInputNameExits2 PROPERTIES LABELS input)
# An unwritable screenshot is bad input found at the start: no frame of the demo runs (it logs from its first).
add_test(NAME cli.UnwritableScreenshotExits2BeforeTheFirstFrame
  COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo>
          -DARGS=--headless\;--scene\;EngineDemo\;--frames\;120\;--data-dir\;${KELO_CLI_DATA}/shot\;--screenshot\;${KELO_CLI_DATA}/no-such-dir/shot.png
          -DEXPECT=2 "-DMATCH=cannot write the screenshot file" "-DNOMATCH=EngineDemo:"
          -P ${CMAKE_SOURCE_DIR}/tests/cli/ExitCode.cmake)
# An unwritable recording is found at the start, not after the session it would have lost.
add_test(NAME cli.UnwritableRecordingExits2BeforeTheFirstFrame
  COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo>
          -DARGS=--headless\;--scene\;EngineDemo\;--frames\;120\;--data-dir\;${KELO_CLI_DATA}/record\;--record\;${KELO_CLI_DATA}/no-such-dir/session.json
          -DEXPECT=2 "-DMATCH=cannot write the recording file" "-DNOMATCH=EngineDemo:"
          -P ${CMAKE_SOURCE_DIR}/tests/cli/ExitCode.cmake)
# Numbers too large for an option are told as such, not as "not a whole number".
foreach(case "frames|--frames|99999999999999999999" "seed|--seed|99999999999999999999" "seed-above-32-bits|--seed|4294967296"
             "window|--window|99999999999999999999x720" "window-height|--window|1280x16385")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 flag)
  list(GET case 2 number)
  add_test(NAME cli.TooLargeNumberSaysTooLarge.${name}
    COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo> -DARGS=--headless\;${flag}\;${number} -DEXPECT=2
            "-DMATCH=${flag}: '${number}' is too large" -P ${CMAKE_SOURCE_DIR}/tests/cli/ExitCode.cmake)
  set_tests_properties(cli.TooLargeNumberSaysTooLarge.${name} PROPERTIES LABELS core)
endforeach()
add_test(NAME cli.SettingsErrorsNameFileAndField
  COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo> -DASSETS=${KELO_GENERATED_ASSETS_DIR} -DWORK=${KELO_CLI_DATA}/settings
          -P ${CMAKE_SOURCE_DIR}/tests/cli/SettingsErrors.cmake)
set_tests_properties(cli.UnwritableRecordingExits2BeforeTheFirstFrame cli.SettingsErrorsNameFileAndField PROPERTIES LABELS core)
add_test(NAME cli.MissingAssetsFolderExits2
  COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo> -DARGS=--headless\;--assets\;${KELO_CLI_DATA}/no-such-folder
          -DEXPECT=2 "-DMATCH=--assets: .*no-such-folder' does not exist.*Usage: kelo"
          -P ${CMAKE_SOURCE_DIR}/tests/cli/ExitCode.cmake)
add_test(NAME cli.FolderWithoutSettingsIsNoAssetsFolder
  COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo> -DARGS=--headless\;--assets\;${CMAKE_SOURCE_DIR}/tests -DEXPECT=2
          "-DMATCH=--assets: .* has no settings/project.json" -P ${CMAKE_SOURCE_DIR}/tests/cli/ExitCode.cmake)
# Installs into a prefix under the build folder, moves it and runs the moved game.
add_test(NAME cli.InstalledGameRunsFromAnyFolder
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DSOURCE=${CMAKE_SOURCE_DIR} -DWORK=${KELO_CLI_DATA}/install
          -DKELO=$<TARGET_FILE:kelo> -P ${CMAKE_SOURCE_DIR}/tests/cli/Install.cmake)
set_tests_properties(cli.EngineDemoRunsAndWritesPreferences cli.BadFlagExitsWithUsage cli.BadFrameCountExits2
  cli.UnknownSceneListsScenes cli.MissingAssetsFolderExits2 cli.FolderWithoutSettingsIsNoAssetsFolder
  cli.InstalledGameRunsFromAnyFolder cli.UnwritableScreenshotExits2BeforeTheFirstFrame PROPERTIES LABELS core)
add_test(NAME cli.StartupJingleLeadsToBuildIndex1
  COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo> -DDATA=${KELO_CLI_DATA}/startup
          -P ${CMAKE_SOURCE_DIR}/tests/cli/Startup.cmake)
set_tests_properties(cli.StartupJingleLeadsToBuildIndex1 PROPERTIES LABELS flow)
# The recorded Level01 sessions: all leaves in and out through the pit, then threshold but not all.
# Each ends on the map, which takes over the exit and replays Level01's change and Level02's opening.
foreach(run complete finish)
  if(run STREQUAL complete)
    set(expect "Level01=3\;Level02=1")
    set(switch "Accessible->Completed")
    set(frames 1700)
  else()
    set(expect "Level01=2\;Level02=1")
    set(switch "Accessible->Finished")
    set(frames 1200)
  endif()
  add_test(NAME cli.Level01Replay.${run}
    COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo> -DDATA=${KELO_CLI_DATA}/level01-${run} -DSCENE=Level01
            -DREPLAY=${CMAKE_SOURCE_DIR}/tests/replays/Level01-${run}.json -DFRAMES=${frames} -DSEED=1
            "-DEXPECT=${expect}" "-DLINE=LastLoadedLevel = Level01 (LevelSO)|SwitchState ${switch}|SwitchState Pending->Accessible"
            -P ${CMAKE_SOURCE_DIR}/tests/cli/LevelReplay.cmake)
  set_tests_properties(cli.Level01Replay.${run} PROPERTIES LABELS level)
endforeach()
# The recorded Candle Lane session: three sweeps along the lane blow every candle out and bring all ten
# leaves in; it ends on the map, which replays Level02's change and Level03's opening.
add_test(NAME cli.Level02Replay.complete
  COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo> -DDATA=${KELO_CLI_DATA}/level02-complete -DSCENE=Level02
          -DREPLAY=${CMAKE_SOURCE_DIR}/tests/replays/Level02-complete.json -DFRAMES=3300 -DSEED=1
          "-DEXPECT=Level02=3\;Level03=1"
          "-DLINE=LastLoadedLevel = Level02 (LevelSO)|SwitchState Pending->Completed|SwitchState Pending->Accessible|Candle 'Candle': blown out|Candle 'Candle (2)': blown out|Candle 'Candle (3)': blown out"
          -P ${CMAKE_SOURCE_DIR}/tests/cli/LevelReplay.cmake)
set_tests_properties(cli.Level02Replay.complete PROPERTIES LABELS level)
# The recorded Level03 session: the drum bounces Kelo, every leaf goes up the tree into the pit on the top
# branch; the walkthrough then shows the first intermezzo.
add_test(NAME cli.Level03Replay.complete
  COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo> -DDATA=${KELO_CLI_DATA}/level03-complete -DSCENE=Level03
          -DREPLAY=${CMAKE_SOURCE_DIR}/tests/replays/Level03-complete.json -DFRAMES=2900 -DSEED=1
          "-DEXPECT=Level03=3\;Level04=1"
          "-DLINE=LevelFinished(Level03 (LevelSO), nextLevel:Level04 (LevelSO), completed:True|Drum 'Drum': bounced Kelo|leaving to Intermezzo that hasn't been viewed yet: Intermezzo01|Scene loaded: Intermezzo01"
          -P ${CMAKE_SOURCE_DIR}/tests/cli/LevelReplay.cmake)
set_tests_properties(cli.Level03Replay.complete PROPERTIES LABELS level)
# The recorded Level04 session: five sweeps along the stormy hill, the bolt and the burning bush sending
# the leaves they catch back to their piles; with seed 1 Kelo drops into the pit opened by the eighth
# leaf (Finished), and the map opens Level05.
add_test(NAME cli.Level04Replay.complete
  COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo> -DDATA=${KELO_CLI_DATA}/level04-complete -DSCENE=Level04
          -DREPLAY=${CMAKE_SOURCE_DIR}/tests/replays/Level04-complete.json -DFRAMES=5900 -DSEED=1
          "-DEXPECT=Level04=2\;Level05=1"
          "-DLINE=LevelFinished(Level04 (LevelSO), nextLevel:Level05 (LevelSO), completed:False|SwitchState Pending->Finished|SwitchState Pending->Accessible|Scene loaded: LevelSelect"
          -P ${CMAKE_SOURCE_DIR}/tests/cli/LevelReplay.cmake)
set_tests_properties(cli.Level04Replay.complete PROPERTIES LABELS level)
# The recorded Level05 session: leaves blown into the shore portal come out on the island and the breeze
# there takes them into the pit; Kelo flies over the pond and drops in. It ends on the map.
add_test(NAME cli.Level05Replay.complete
  COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo> -DDATA=${KELO_CLI_DATA}/level05-complete -DSCENE=Level05
          -DREPLAY=${CMAKE_SOURCE_DIR}/tests/replays/Level05-complete.json -DFRAMES=2900 -DSEED=1
          "-DEXPECT=Level05=3\;Level06=1"
          "-DLINE=LevelFinished(Level05 (LevelSO), nextLevel:Level06 (LevelSO), completed:True|Portal 'Portal Island': launched a leaf|Scene loaded: LevelSelect"
          -P ${CMAKE_SOURCE_DIR}/tests/cli/LevelReplay.cmake)
set_tests_properties(cli.Level05Replay.complete PROPERTIES LABELS level)
# The recorded tours of the object yards: each shows its objects doing what they are for.
add_test(NAME cli.HazardYardTour
  COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo> -DDATA=${KELO_CLI_DATA}/hazardyard -DSCENE=HazardYard
          -DREPLAY=${CMAKE_SOURCE_DIR}/tests/replays/HazardYard-tour.json -DFRAMES=2100 -DSEED=1
          "-DCOUNTS=1|Candle 'Candle': blown out&&1|Candle 'Candle (2)': blown out&&1|DecoBomb 'DecoBomb (low)': ball released&&1|IcicleBomb 'IcicleBomb': released"
          -P ${CMAKE_SOURCE_DIR}/tests/cli/YardReplay.cmake)
add_test(NAME cli.ToyYardTour
  COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo> -DDATA=${KELO_CLI_DATA}/toyyard -DSCENE=ToyYard
          -DREPLAY=${CMAKE_SOURCE_DIR}/tests/replays/ToyYard-tour.json -DFRAMES=1500 -DSEED=1
          "-DCOUNTS=1+|Portal 'Portal Out': launched a leaf&&0|Portal 'Portal In': launched a leaf&&1+|key 'Key 1' sounding&&1+|key 'Key 2' sounding&&1+|key 'Key 3' sounding&&1+|Drum 'Drum': bounced Kelo"
          -P ${CMAKE_SOURCE_DIR}/tests/cli/YardReplay.cmake)
set_tests_properties(cli.HazardYardTour cli.ToyYardTour PROPERTIES LABELS objects)

# A returning player from the first scene: the home screen's continue opens the map, Kelo walks from
# Level02 (the furthest open level) to Level01 and confirms it, and the level loads.
add_test(NAME cli.FrontendSession.returning
  COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo> -DDATA=${KELO_CLI_DATA}/frontend-returning
          -DREPLAY=${CMAKE_SOURCE_DIR}/tests/replays/Frontend-continue.json -DFRAMES=1100
          -DPREFS=${CMAKE_SOURCE_DIR}/tests/replays/returning-player.prefs "-DONCE=Home|LevelSelect|Level01"
          "-DLINES=Scene loaded: Home|Home: continue and play again|Scene loaded: LevelSelect|Level of Index 0 (levelID: Level01) selected|Scene loaded: Level01"
          -P ${CMAKE_SOURCE_DIR}/tests/cli/FrontendSession.cmake)
set_tests_properties(cli.FrontendSession.returning PROPERTIES LABELS "frontend;map")
# Taps on the map: the zone right of Kelo (refused: Level02 is closed), then his own station.
add_test(NAME cli.MapTaps
  COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo> -DDATA=${KELO_CLI_DATA}/map-taps -DSCENE=LevelSelect
          -DREPLAY=${CMAKE_SOURCE_DIR}/tests/replays/LevelSelect-taps.json -DFRAMES=300
          "-DLINES=SelectorPointerInput.ChildZoneTriggered(Right)|SelectionChangeAttempt is invalid.|Entry (Level01) selection confirmed.|Level of Index 0 (levelID: Level01) selected"
          -P ${CMAKE_SOURCE_DIR}/tests/cli/LogSequence.cmake)
set_tests_properties(cli.MapTaps PROPERTIES LABELS map)
# A level Completed in one run stays Completed when a later run on the same data only finishes it.
add_test(NAME cli.ProgressSurvivesARestart
  COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo> -DDATA=${KELO_CLI_DATA}/restart
          -DCOMPLETE=${CMAKE_SOURCE_DIR}/tests/replays/Level01-complete.json
          -DFINISH=${CMAKE_SOURCE_DIR}/tests/replays/Level01-finish.json
          -P ${CMAKE_SOURCE_DIR}/tests/cli/ProgressRestart.cmake)
# The recorded front-end session: a new player, and a player whose stored progress is unreadable,
# both go from the jingle through the home screen's play button and the intro into Level01.
foreach(who newplayer garbage)
  set(stored "")
  set(kept 0)
  if(who STREQUAL garbage)
    set(stored "-DSTORED={levelStates:[3,}")
    set(kept 1)
  endif()
  add_test(NAME cli.FrontendSession.${who}
    COMMAND ${CMAKE_COMMAND} -DKELO=$<TARGET_FILE:kelo> -DDATA=${KELO_CLI_DATA}/frontend-${who}
            -DREPLAY=${CMAKE_SOURCE_DIR}/tests/replays/Frontend-newgame.json -DFRAMES=1000 ${stored} -DKEPT=${kept}
            "-DLINES=Jingle complete|Scene loaded: Home|Home: new game|Scene loaded: Intro|Scene loaded: Level01"
            -P ${CMAKE_SOURCE_DIR}/tests/cli/FrontendSession.cmake)
  set_tests_properties(cli.FrontendSession.${who} PROPERTIES LABELS frontend)
endforeach()
set_tests_properties(cli.ProgressSurvivesARestart PROPERTIES LABELS frontend)
