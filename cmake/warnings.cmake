# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings for every target of ours; errors where WADEWAY_WERROR is on (CI).
add_library(wadeway_warnings INTERFACE)
target_compile_options(wadeway_warnings INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
                       -Wno-unused-parameter)
# gcc can limit shadowing warnings to locals; clang's -Wshadow has no such form.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(wadeway_warnings INTERFACE -Wshadow=local)
endif()
if(WADEWAY_WERROR)
  target_compile_options(wadeway_warnings INTERFACE -Werror)
endif()
