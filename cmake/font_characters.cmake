# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DOUT=file -DTEXTS=a;b;c -P font_characters.cmake: writes the texts
# one after the other into OUT, for the font cutter to take their characters
# from.
file(WRITE ${OUT} "")
foreach(text IN LISTS TEXTS)
  file(READ ${text} content)
  file(APPEND ${OUT} "${content}")
endforeach()
