# The web build (emcmake cmake -DBRV_WEB_PREFIX=DIR): the game as WebAssembly for a browser
# page, on SDL2, Bullet and pugixml built for the web into DIR by scripts/setup-web.
set(BRV_WEB_PREFIX "$ENV{HOME}/.cache/brevarion-web/prefix" CACHE PATH "Where scripts/setup-web put the web libraries")
# Batches of files compile the whole game about three times faster than file by file.
option(BRV_WEB_UNITY "Compile the web build in unity batches" ON)

set(web_libs ${BRV_WEB_PREFIX}/lib/libSDL2.a ${BRV_WEB_PREFIX}/lib/libBulletDynamics.a
  ${BRV_WEB_PREFIX}/lib/libBulletCollision.a ${BRV_WEB_PREFIX}/lib/libLinearMath.a ${BRV_WEB_PREFIX}/lib/libpugixml.a)
foreach(lib ${web_libs})
  if(NOT EXISTS ${lib})
    message(FATAL_ERROR "${lib} is missing: run scripts/setup-web first")
  endif()
endforeach()

set(sources)
foreach(dir core engine run knight dungeon treasure hazards progression tutorial ui services rig engine/web)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  list(APPEND sources ${found})
endforeach()
list(REMOVE_DUPLICATES sources)
# The desktop's window, developer overlay (Dear ImGui) and OpenAL Soft extras stay out, and
# libcurl's web GET gives way to the browser's fetch.
list(FILTER sources EXCLUDE REGEX "/src/engine/desktop/(DesktopPlatform|DeveloperOverlay|OpenALLoopback)\\.cpp$")
list(FILTER sources EXCLUDE REGEX "/src/engine/io/WebGet\\.cpp$")
list(APPEND sources ${CMAKE_SOURCE_DIR}/src/app/web/WebMain.cpp ${CMAKE_SOURCE_DIR}/src/app/CommandLine.cpp
  ${CMAKE_SOURCE_DIR}/src/app/SameFile.cpp ${CMAKE_SOURCE_DIR}/src/app/StoreActions.cpp
  ${CMAKE_SOURCE_DIR}/src/app/DataRoot.cpp ${CMAKE_SOURCE_DIR}/src/app/RunWatch.cpp
  ${CMAKE_SOURCE_DIR}/src/app/SessionStatus.cpp)

set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
add_executable(brevarion ${sources})
set_target_properties(brevarion PROPERTIES OUTPUT_NAME brevarion SUFFIX .js)
target_include_directories(brevarion PRIVATE ${CMAKE_SOURCE_DIR}/src ${BRV_WEB_PREFIX}/include
  ${BRV_WEB_PREFIX}/include/bullet ${BRV_WEB_PREFIX}/include/stb)
set(BRV_SUPPORT_MAILBOX "support@brevarion.example" CACHE STRING "The support e-mail address")
set(BRV_WARBLE_SEED "0x5EEDB12E" CACHE STRING "Seed of the progress file scrambler")
target_compile_definitions(brevarion PRIVATE BRV_VERSION="${PROJECT_VERSION}" BRV_DATA_DIR="/data"
  BRV_UI_FONT_PATH="${font}" BRV_FONT_PATH="${font}" BRV_SUPPORT_MAILBOX="${BRV_SUPPORT_MAILBOX}"
  BRV_WARBLE_SEED=${BRV_WARBLE_SEED})
target_compile_options(brevarion PRIVATE -O2 -Wno-deprecated-declarations -Wno-deprecated-experimental-coroutine
  -Wno-deprecated-volatile)
if(BRV_WEB_UNITY)
  set_target_properties(brevarion PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 24)
  # Their file-local names clash with a neighbour's in a batch: they compile alone.
  foreach(alone engine/audio/synth/ToneRenderer knight/CharacterMovement progression/Loadout rig/BipedSetup
      rig/BodyPart run/KnightForecast treasure/pickups/PickUpRuleManager)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/src/${alone}.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endif()
target_link_libraries(brevarion PRIVATE ${web_libs} openal)
target_link_options(brevarion PRIVATE -O2 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728 -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=[ccall,UTF8ToString,FS,IDBFS,addRunDependency,removeRunDependency]"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data" "SHELL:--preload-file ${font}@${font}"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/data/desktop")
# The page around the game.
foreach(page index.html shell.js)
  configure_file(${CMAKE_SOURCE_DIR}/src/app/web/${page} ${CMAKE_BINARY_DIR}/${page} COPYONLY)
endforeach()
