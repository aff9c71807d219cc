# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the site's service worker, sw.js, from every file of the built site:
#   cmake -DSITE_DIR=<site> -DWORKER=<service_worker.js> -DVERSION=<x.y.z> -P site_worker.cmake
# The worker's list names each file with its SHA-256, and its version is the
# project's version and a hash of that list and of the worker, so that any
# change of any file gives a new worker (the browser's sign of a new site)
# and nothing is listed by hand. Run after everything else has written into the site; sw.js is left
# untouched when nothing changed.
foreach(var SITE_DIR WORKER VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "site_worker.cmake needs -D${var}=...")
  endif()
endforeach()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SITE_DIR}" "${SITE_DIR}/*")
list(REMOVE_ITEM files sw.js)
# Byte order, so that the list and the hash do not depend on the locale.
list(SORT files COMPARE STRING)

set(entries "")
set(digest_input "")
foreach(rel IN LISTS files)
  file(SHA256 "${SITE_DIR}/${rel}" hash)
  string(REPLACE "\\" "\\\\" quoted "${rel}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(APPEND entries "  \"${quoted}\": \"${hash}\",\n")
  string(APPEND digest_input "${rel}\n${hash}\n")
endforeach()
# The worker's own text counts too: a changed worker is a new version.
file(READ "${WORKER}" body)
string(SHA256 site_hash "${digest_input}${body}")
string(SUBSTRING "${site_hash}" 0 12 site_hash)
set(content "// Generated when the site is built; the worker itself is platform/web/site/service_worker.js.
const SITE_VERSION = '${VERSION}-${site_hash}';
const SITE_FILES = {
${entries}};

${body}")

set(out "${SITE_DIR}/sw.js")
set(old "")
if(EXISTS "${out}")
  file(READ "${out}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${out}" "${content}")
endif()
message(STATUS "The site's version ${VERSION}-${site_hash}: ${SITE_DIR}")
