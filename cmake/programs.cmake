# A program folder (game/, writer/): every source but main.cpp makes the
# static library `logic`, which the tests drive on the headless platform;
# main.cpp wires it to Qt as the installed program `program`.
function(wadeway_program program logic)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    return()
  endif()
  add_library(${logic} STATIC ${sources})
  target_link_libraries(${logic} PUBLIC platform PRIVATE wadeway_warnings)
  if(TARGET platform_qt AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    add_executable(${program} main.cpp)
    target_link_libraries(${program} PRIVATE ${logic} platform_qt wadeway_warnings)
    target_compile_definitions(${program} PRIVATE
      WADEWAY_INSTALLED_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}/wadeway"
      WADEWAY_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endfunction()
