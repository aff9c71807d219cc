# SPDX-License-Identifier: GPL-3.0-or-later
# Programs run from their build folder take the installed defaults from the
# source tree's data/ folder. A package build switches that off, so that no
# path of the build machine is compiled into the installed programs.
option(WADEWAY_SOURCE_TREE_DATA "Let programs in the build folder read the source tree's data/" ON)

# What every program says to --version and where it finds its defaults.
function(wadeway_program_definitions target)
  target_compile_definitions(${target} PRIVATE WADEWAY_VERSION="${PROJECT_VERSION}"
                                               WADEWAY_INSTALLED_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}/wadeway"
                                               WADEWAY_INSTALLED_LOCALE_DIR="${CMAKE_INSTALL_FULL_LOCALEDIR}")
  if(WADEWAY_SOURCE_TREE_DATA)
    target_compile_definitions(${target} PRIVATE WADEWAY_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
  else()
    target_compile_definitions(${target} PRIVATE WADEWAY_SOURCE_DATA_DIR="")
  endif()
endfunction()

# A program folder (game/, writer/): every source but main.cpp makes the
# static library `logic`, which the tests drive on the headless platform;
# main.cpp wires it to Qt as the installed program `program`, whose command
# is its name in lowercase.
function(wadeway_program program logic)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    return()
  endif()
  add_library(${logic} STATIC ${sources})
  target_link_libraries(${logic} PUBLIC platform PRIVATE wadeway_warnings)
  # The About box names the version a teacher reports a problem against.
  target_compile_definitions(${logic} PRIVATE WADEWAY_VERSION="${PROJECT_VERSION}")
  if(TARGET platform_qt AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    add_executable(${program} main.cpp)
    string(TOLOWER ${program} command)
    set_target_properties(${program} PROPERTIES OUTPUT_NAME ${command})
    target_link_libraries(${program} PRIVATE ${logic} platform_qt wadeway_warnings)
    wadeway_program_definitions(${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endfunction()
