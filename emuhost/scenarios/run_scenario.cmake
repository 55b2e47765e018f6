# Runs one scenario: a fresh machine, farhost on NAME.script, its standard
# output compared with NAME.expected (CR LF and LF alike).
#
# Directives in the script's comments:
#   # machine: KIND         the machine to run on: win98 (default), win98ru
#                           (Russian code pages) or nt; see
#                           testdata/make_machine.cpp
#   # status: N             the exit status farhost must give (default 0)
#   # lang: NAME            the host's interface language (default English)
#
# Variables: FARHOST, MODULE, MAKE_MACHINE, SCRIPT, WORK_DIR.
get_filename_component(name ${SCRIPT} NAME_WE)
get_filename_component(folder ${SCRIPT} DIRECTORY)
set(expected_file ${folder}/${name}.expected)

set(kind win98)
set(status 0)
set(lang English)
file(STRINGS ${SCRIPT} directives REGEX "^# *(machine|status|lang):")
foreach(line IN LISTS directives)
  if(line MATCHES "^# *machine: *([a-z0-9]+)")
    set(kind ${CMAKE_MATCH_1})
  elseif(line MATCHES "^# *status: *([0-9]+)")
    set(status ${CMAKE_MATCH_1})
  elseif(line MATCHES "^# *lang: *([A-Za-z]+)")
    set(lang ${CMAKE_MATCH_1})
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${MAKE_MACHINE} ${WORK_DIR}/machine ${kind} RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "cannot make the ${kind} machine")
endif()

execute_process(
  COMMAND ${FARHOST} --machine ${WORK_DIR}/machine --module ${MODULE} --lang ${lang} --script ${SCRIPT}
  OUTPUT_VARIABLE actual ERROR_VARIABLE diagnostics RESULT_VARIABLE result)
file(WRITE ${WORK_DIR}/actual.txt "${actual}")

if(NOT EXISTS ${expected_file})
  message(FATAL_ERROR "no ${expected_file}; the output is in ${WORK_DIR}/actual.txt")
endif()
file(READ ${expected_file} expected)
string(REPLACE "\r\n" "\n" expected "${expected}")
string(REPLACE "\r\n" "\n" actual "${actual}")
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "output differs from ${expected_file}\n--- actual (${WORK_DIR}/actual.txt):\n${actual}\n--- diagnostics:\n${diagnostics}")
endif()
if(NOT result EQUAL status)
  message(FATAL_ERROR "exit status ${result}, expected ${status}\n${diagnostics}")
endif()
