# Warnings for every target of ours; errors where WADEWAY_WERROR is on (CI).
add_library(wadeway_warnings INTERFACE)
target_compile_options(wadeway_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local
                       -Wnon-virtual-dtor -Woverloaded-virtual -Wno-unused-parameter)
if(WADEWAY_WERROR)
  target_compile_options(wadeway_warnings INTERFACE -Werror)
endif()
