# The browser build (emscripten): the game as a page (dravlens.js, .wasm and
# .data with the Graph archives) and as a node program for CI
# (dravlens-node.js, headless, on the real file system), and the unit tests
# that make sense there. SDL and ENet are not in it: the page is the window,
# and browsers have no UDP for network play. Configured by scripts/web with
#   DRAVLENS_WEB_DEPS   the WebAssembly zlib, libpng and libmikmod (scripts/web-deps)
#   DRAVLENS_GRAPH_DIR  the Graph/ folder the native content generator made
set(DRAVLENS_WEB_DEPS "" CACHE PATH "Folder with include/ and lib/ of the WebAssembly libraries")
set(DRAVLENS_GRAPH_DIR "" CACHE PATH "The Graph/ folder the page preloads")
if(NOT DRAVLENS_WEB_DEPS OR NOT EXISTS "${DRAVLENS_WEB_DEPS}/lib/libmikmod.a")
  message(FATAL_ERROR "The browser build needs DRAVLENS_WEB_DEPS (scripts/web-deps builds it)")
endif()

add_compile_options(-Wall -Wextra)
file(GLOB_RECURSE DRAVLENS_SOURCES CONFIGURE_DEPENDS src/*.cpp)
list(FILTER DRAVLENS_SOURCES EXCLUDE REGEX "/src/platform/sdl/|/src/platform/net/net_enet\\.cpp$|/src/shell/main\\.cpp$")
add_library(dravlens_core STATIC ${DRAVLENS_SOURCES})
target_include_directories(dravlens_core PUBLIC src ${DRAVLENS_WEB_DEPS}/include)
target_compile_definitions(dravlens_core PUBLIC DRAVLENS_WEB)
target_compile_definitions(dravlens_core PRIVATE DRAVLENS_VERSION="${PROJECT_VERSION}" DRAVLENS_INSTALL_DATADIR="/")
target_link_libraries(dravlens_core PUBLIC ${DRAVLENS_WEB_DEPS}/lib/libmikmod.a ${DRAVLENS_WEB_DEPS}/lib/libpng16.a
                      ${DRAVLENS_WEB_DEPS}/lib/libz.a)

# Both builds: the frame wait sleeps through Asyncify, so the frame loop stays
# as it is; memory grows as the game's buffers ask.
set(DRAVLENS_WEB_LINK -sASYNCIFY "-sASYNCIFY_IMPORTS=['web_take_instance_lock']" -sALLOW_MEMORY_GROWTH -sTOTAL_STACK=1048576 -sASYNCIFY_STACK_SIZE=65536)
set(DRAVLENS_JS_LIBRARY ${PROJECT_SOURCE_DIR}/src/platform/web/web_library.js)
set(DRAVLENS_LOCK_LIBRARY ${PROJECT_SOURCE_DIR}/src/platform/web/web_lock.js)
set(DRAVLENS_JS_LIBRARIES "SHELL:--js-library ${DRAVLENS_JS_LIBRARY}" "SHELL:--js-library ${DRAVLENS_LOCK_LIBRARY}")

# Node: the real file system (paths as the native game takes them), one file
# with the wasm inside (node 20's fetch cannot read a file path), the exit
# code the game's main returns.
add_executable(dravlens-node src/shell/main.cpp)
target_link_libraries(dravlens-node PRIVATE dravlens_core)
target_compile_definitions(dravlens-node PRIVATE DRAVLENS_VERSION="${PROJECT_VERSION}")
target_link_options(dravlens-node PRIVATE ${DRAVLENS_WEB_LINK} -sENVIRONMENT=node -sNODERAWFS -sEXIT_RUNTIME
                    -sSINGLE_FILE ${DRAVLENS_JS_LIBRARIES})
set_target_properties(dravlens-node PROPERTIES SUFFIX .js LINK_DEPENDS "${DRAVLENS_JS_LIBRARY};${DRAVLENS_LOCK_LIBRARY}")

# The page's game: Graph/ preloaded at /Graph, the user folder on IndexedDB.
if(DRAVLENS_GRAPH_DIR)
  add_executable(dravlens-page src/shell/main.cpp)
  target_link_libraries(dravlens-page PRIVATE dravlens_core)
  target_compile_definitions(dravlens-page PRIVATE DRAVLENS_VERSION="${PROJECT_VERSION}")
  target_link_options(dravlens-page PRIVATE ${DRAVLENS_WEB_LINK} -sENVIRONMENT=web -lidbfs.js -sFORCE_FILESYSTEM
                      "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
                      --preload-file ${DRAVLENS_GRAPH_DIR}@/Graph --exclude-file "*.stamp" ${DRAVLENS_JS_LIBRARIES})
  set_target_properties(dravlens-page PROPERTIES OUTPUT_NAME dravlens SUFFIX .js RUNTIME_OUTPUT_DIRECTORY
                        ${CMAKE_BINARY_DIR}/page LINK_DEPENDS "${DRAVLENS_JS_LIBRARY};${DRAVLENS_LOCK_LIBRARY};${DRAVLENS_GRAPH_DIR}/content.stamp")
endif()

if(DRAVLENS_TESTS)
  add_subdirectory(tests/node)
endif()

# The page's tests in a real browser live in tests/web/.
if(DRAVLENS_TESTS AND EXISTS ${PROJECT_SOURCE_DIR}/tests/web/CMakeLists.txt)
  add_subdirectory(tests/web)
endif()
