# SPDX-License-Identifier: GPL-3.0-or-later
# Each benchmark runs once on its smallest input in ctest (label bench-smoke),
# with no timing asserted: bench/smoke.sh holds it to running to its end and
# printing every figure beside its anchor with the ratio, so that none breaks
# unnoticed. Extra test properties may follow the command after PROPERTIES.
function(wadeway_bench_smoke name)
  cmake_parse_arguments(PARSE_ARGV 1 smoke "" "" "PROPERTIES")
  add_test(NAME ${name}_smoke COMMAND bash ${PROJECT_SOURCE_DIR}/bench/smoke.sh ${smoke_UNPARSED_ARGUMENTS}
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(${name}_smoke PROPERTIES LABELS bench-smoke TIMEOUT 300
                       ENVIRONMENT QT_QPA_PLATFORM=offscreen ${smoke_PROPERTIES})
endfunction()
