# SPDX-License-Identifier: GPL-3.0-or-later
# The browser build: the same logic compiled by em++ (Debian's emscripten).
# Included by the top-level CMakeLists only when the toolchain is Emscripten.

# The logic reports failures with exceptions in a few places (the registry,
# the form file) and the tests check them; em++ ignores exceptions unless
# asked, so every object and the link take the catching runtime.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# em++'s JavaScript optimiser, run at every link, needs Debian's node
# modules (acorn); a build started without the preset's environment still links.
set(WADEWAY_WEB_NODE_PATH "/usr/share/nodejs")
if(DEFINED ENV{NODE_PATH} AND NOT "$ENV{NODE_PATH}" STREQUAL "")
  set(WADEWAY_WEB_NODE_PATH "$ENV{NODE_PATH}:${WADEWAY_WEB_NODE_PATH}")
endif()
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${WADEWAY_WEB_NODE_PATH})

# Programs built for node (the tests, gtest's listing at test time) run with
# node's own fetch switched off: the generated loader of this emscripten
# takes a defined fetch for a browser and would not read the .wasm from disk.
find_program(WADEWAY_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${WADEWAY_NODE} --no-experimental-fetch)

# Link options for a program that runs under node with the machine's real
# file system (the logic tests read fixtures and write temporary folders).
set(WADEWAY_WEB_NODE_LINK_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sTOTAL_STACK=8388608)

# Native tools the browser build's tests use, from a desktop build (the ci
# preset's by default: scripts/test.sh builds it first).
set(WADEWAY_HOST_TOOLS_DIR "${PROJECT_SOURCE_DIR}/build-ci/bin" CACHE PATH "bin folder of a native build (stone_centres, desktop_play)")
