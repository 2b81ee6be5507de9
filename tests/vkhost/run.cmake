# Runs vkhost through the real module load, each case on a drive of its own under WORK:
# the demo script, commands that succeed and fail, the prompt, the --set guard, the
# command line, and drives on which the add-in cannot load or start.
# cmake -DVKHOST=... -DMODULE=... -DTEST_MODULE=... -DSOURCE=... -DWORK=... -P run.cmake
cmake_minimum_required(VERSION 3.24)

foreach(variable VKHOST MODULE TEST_MODULE SOURCE WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "run.cmake needs -D${variable}=...")
  endif()
endforeach()

set(here "${SOURCE}/tests/vkhost")
set(demo_script "${SOURCE}/examples/demo.vk")
# What the add-in's start-up and shut-down show in the message area, as vkhost prints
# the journal.
set(welcome_pattern "\\[message\\] Welcome to vostrakel\\.dll\\.")
set(goodbye_pattern "\\[message\\] Goodbye!")

file(REMOVE_RECURSE "${WORK}")

# A drive as the demo installs it: drive c is ROOT/c, the module is c:\vostrakel\vostrakel.dll.
function(install_drive root module)
  cmake_parse_arguments(arg "NO_TRACE_FOLDER" "" "" ${ARGN})
  file(MAKE_DIRECTORY "${root}/c/Melgrun/alc" "${root}/c/vostrakel")
  if(NOT arg_NO_TRACE_FOLDER)
    file(MAKE_DIRECTORY "${root}/c/Melgrun/trace")
  endif()
  file(COPY_FILE "${module}" "${root}/c/vostrakel/vostrakel.dll")
  file(COPY "${SOURCE}/text" DESTINATION "${root}/c/vostrakel")
  file(COPY "${SOURCE}/examples/drive/" DESTINATION "${root}/c")
endfunction()

# Runs COMMAND... (INPUT FILE as standard input) and checks its exit status; the output
# lands in ${case}_out and ${case}_err.
function(run case expected)
  cmake_parse_arguments(arg "" "INPUT" "COMMAND" ${ARGN})
  set(input)
  if(arg_INPUT)
    set(input INPUT_FILE "${arg_INPUT}")
  endif()
  execute_process(COMMAND ${arg_COMMAND} ${input} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${case}_out "${out}" PARENT_SCOPE)
  set(${case}_err "${err}" PARENT_SCOPE)
  if(NOT "${status}" STREQUAL "${expected}")
    message(FATAL_ERROR "${case}: exit status ${status}, expected ${expected}\n"
                        "--- standard output:\n${out}\n--- standard error:\n${err}")
  endif()
endfunction()

# Checks that the output STREAM (out or err) of CASE holds each TEXT, in the given order.
function(expect_in_order case stream)
  set(text "${${case}_${stream}}")
  set(from 0)
  foreach(wanted IN LISTS ARGN)
    string(SUBSTRING "${text}" ${from} -1 rest)
    string(FIND "${rest}" "${wanted}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${case}: standard ${stream}put lacks \"${wanted}\" (in this order):\n${text}")
    endif()
    string(LENGTH "${wanted}" length)
    math(EXPR from "${from} + ${at} + ${length}")
  endforeach()
endfunction()

function(expect_match case stream pattern)
  if(NOT "${${case}_${stream}}" MATCHES "${pattern}")
    message(FATAL_ERROR "${case}: standard ${stream}put does not match \"${pattern}\":\n${${case}_${stream}}")
  endif()
endfunction()

function(expect_empty case stream)
  if(NOT "${${case}_${stream}}" STREQUAL "")
    message(FATAL_ERROR "${case}: standard ${stream}put is not empty:\n${${case}_${stream}}")
  endif()
endfunction()

# Start-up's welcome comes before the first command, shut-down's goodbye after the last.
function(expect_welcome_and_goodbye case first last)
  set(text "${${case}_out}")
  string(REGEX MATCH "${welcome_pattern}[^\n]*" welcome "${text}")
  string(REGEX MATCH "${goodbye_pattern}[^\n]*" goodbye "${text}")
  set(welcome_at -1)
  set(goodbye_at -1)
  if(NOT welcome STREQUAL "" AND NOT goodbye STREQUAL "")
    string(FIND "${text}" "${welcome}" welcome_at)
    string(FIND "${text}" "${goodbye}" goodbye_at REVERSE)
  endif()
  string(FIND "${text}" "${first}" first_at)
  string(FIND "${text}" "${last}" last_at REVERSE)
  if(welcome_at EQUAL -1 OR goodbye_at EQUAL -1 OR first_at EQUAL -1 OR last_at EQUAL -1
     OR NOT welcome_at LESS first_at OR NOT goodbye_at GREATER last_at)
    message(FATAL_ERROR "${case}: expected the welcome message, \"${first}\" ... \"${last}\", the goodbye message:\n"
                        "${text}")
  endif()
endfunction()

# ---- The demo script on the production module ----------------------------------------------
install_drive("${WORK}/demo" "${MODULE}")
run(demo 0 COMMAND "${VKHOST}" --root "${WORK}/demo" --script "${demo_script}")
expect_empty(demo err)
expect_welcome_and_goodbye(demo "vkhost> pwd" "vkhost> quit")
expect_in_order(demo out "vkhost> pwd\nc:\\\n" "vkhost> config search_path c:\\lib\\screws\n"
                "vkhost> cd c:\\work\\gearbox\n" "vkhost> open gearbox.asm\nopened model 5 in window 1\n"
                "vkhost> list\n---- session ----\n" "2 shaft.prt c:\\work\\gearbox\\shaft.prt.2 v2\n"
                "4 m6.prt instance of bolt.prt v0\n" "window 1: model 5, current, active\n"
                "vkhost> open gearbox.drw\nopened model 6 in window 2\n" "vkhost> save shaft.prt\n"
                "vkhost> erase\n" "vkhost> list\n" "2 shaft.prt c:\\work\\gearbox\\shaft.prt.3 v3\n"
                "vkhost> trace\n" "---- trace file c:\\Melgrun\\trace\\Vostrakel.txt ----\n" "vkhost> quit\n")
if(demo_out MATCHES "cover.prt|gearbox.drw c:")
  message(FATAL_ERROR "demo: the suppressed cover was retrieved or the drawing outlived the erase:\n${demo_out}")
endif()
if(NOT EXISTS "${WORK}/demo/c/work/gearbox/shaft.prt.3")
  message(FATAL_ERROR "demo: the save wrote no shaft.prt.3")
endif()
expect_in_order(demo out "proe version: Wildfire 5.0\n" "build: M280\n" "dateCode: 2012280\n")
if(NOT EXISTS "${WORK}/demo/c/Melgrun/trace/Vostrakel.txt")
  message(FATAL_ERROR "demo: the add-in wrote no main trace file")
endif()

# ---- Commands that succeed; the root from VOSTRAKEL_ROOT, the host's texts from options -------
run(commands 0 COMMAND "${CMAKE_COMMAND}" -E env "VOSTRAKEL_ROOT=${WORK}/demo" "${VKHOST}" --cwd "c:\\Melgrun"
    --version "Wildfire 9.9" --build X123 --datecode 1999 --script "${here}/commands.vk")
expect_empty(commands err)
expect_in_order(commands out "proe version: Wildfire 9.9\n" "build: X123\n" "dateCode: 1999\n")
expect_welcome_and_goodbye(commands "vkhost> pwd\nc:\\Melgrun\\\n" "vkhost> help\n")
expect_in_order(commands out "vkhost> cd trace\nvkhost> pwd\nc:\\Melgrun\\trace\\\n" "vkhost> help\n" "  cd HOSTPATH"
                "  answer pick TEXT...|cancel|error CODE|text TEXT" "  quit")
run(no_host_texts 0 COMMAND "${VKHOST}" --root "${WORK}/demo" --no-build --no-datecode --script "${demo_script}")
expect_in_order(no_host_texts out "build: unknown build\n" "dateCode: unknown dateCode\n")

# ---- Failing commands: each is reported, the script goes on, the exit status is 1 ------------
run(failing 1 COMMAND "${VKHOST}" --root "${WORK}/demo" --script "${here}/failing.vk")
expect_in_order(failing err "vkhost: cd c:\\no\\such\\folder: " "vkhost: frobnicate: unknown command"
                "vkhost: config: usage" "vkhost: trace NoSuch.txt: cannot read c:\\Melgrun\\trace\\NoSuch.txt"
                "vkhost: trace ..\\alc: usage" "vkhost: answer pick: usage" "vkhost: answer maybe: usage"
                "vkhost: answer error x: usage" "vkhost: fail ProMdlRetrieve: usage"
                "vkhost: fail ProMdlRetrieve -1 -2: TIMES" "vkhost: fail ProMdlRetrieve -1 1 -2: SKIP"
                "vkhost: pwd extra: usage" "vkhost: open nosuch.prt: cannot open nosuch.prt"
                "vkhost: save nosuch.prt: nosuch.prt is not in session" "vkhost: close: no window is current")
string(REGEX MATCHALL "vkhost: [^\n]*\n" failing_lines "${failing_err}")
list(LENGTH failing_lines failing_count)
if(NOT failing_count EQUAL 15)
  message(FATAL_ERROR "failing: expected 15 error lines, got ${failing_count}:\n${failing_err}")
endif()
expect_welcome_and_goodbye(failing "vkhost> cd c:\\no\\such\\folder\n" "vkhost> pwd\nc:\\\n")

# ---- The prompt on standard input, ended by the end of input ---------------------------------
run(prompt 1 INPUT "${here}/prompt.txt" COMMAND "${VKHOST}" --root "${WORK}/demo")
expect_in_order(prompt out "vkhost> c:\\\n" "vkhost> vkhost> c:\\Melgrun\\\n" "vkhost> vkhost> \n")
expect_welcome_and_goodbye(prompt "vkhost> c:\\\n" "vkhost> vkhost> \n")
expect_in_order(prompt err "vkhost: nonsense: unknown command")

# ---- --set: refused by the production module, applied by the test module ---------------------
run(set_production 2 COMMAND "${VKHOST}" --root "${WORK}/demo" --set SHOW_TRACEFILE=NO --script "${demo_script}")
expect_in_order(set_production err
                "vkhost: --set needs the test build of the add-in (vostrakel_test); the production add-in keeps its "
                "built-in settings\n")
# Refused before the production add-in starts at all.
if(set_production_out MATCHES "vkhost> |test settings|\\[message\\]")
  message(FATAL_ERROR "set_production: the add-in started or the script ran:\n${set_production_out}")
endif()

install_drive("${WORK}/test-module" "${TEST_MODULE}")
run(set_test 0 COMMAND "${VKHOST}" --root "${WORK}/test-module" --set SHOW_TRACEFILE=NO --script "${demo_script}")
expect_empty(set_test err)
expect_welcome_and_goodbye(set_test "vkhost> pwd" "vkhost> quit")
expect_match(set_test out "test settings: SHOW_TRACEFILE = <NO>")

# ---- The command line ----------------------------------------------------------------------
run(help 0 COMMAND "${VKHOST}" --help)
expect_empty(help err)
expect_in_order(help out "usage: vkhost" "--root DIR" "--set KEY=VALUE" "  trace [FILE]")
run(unknown_option 2 COMMAND "${VKHOST}" --root "${WORK}/demo" --bogus)
expect_in_order(unknown_option err "vkhost: unknown option --bogus\n" "usage: vkhost")
expect_empty(unknown_option out)
run(set_without_value 2 COMMAND "${VKHOST}" --root "${WORK}/demo" --set SHOW_TRACEFILE)
expect_in_order(set_without_value err "KEY=VALUE")
run(no_root 2 COMMAND "${CMAKE_COMMAND}" -E env --unset=VOSTRAKEL_ROOT "${VKHOST}" --script "${demo_script}")
expect_in_order(no_root err "vkhost: no drive root")
run(missing_script 2 COMMAND "${VKHOST}" --root "${WORK}/demo" --script "${WORK}/no-such-script.vk")
expect_in_order(missing_script err "cannot read the script")

# ---- Drives on which the add-in cannot load or start ----------------------------------------
run(missing_module 1 COMMAND "${VKHOST}" --root "${WORK}/demo" --addin "c:\\vostrakel\\missing.dll"
    --script "${demo_script}")
expect_in_order(missing_module err "vkhost: the add-in did not start: c:\\vostrakel\\missing.dll: ")
install_drive("${WORK}/no-trace-folder" "${MODULE}" NO_TRACE_FOLDER)
run(no_trace_folder 1 COMMAND "${VKHOST}" --root "${WORK}/no-trace-folder" --script "${demo_script}")
expect_in_order(no_trace_folder err "vkhost: the add-in did not start: c:\\vostrakel\\vostrakel.dll: user_initialize answered -1\n")
expect_in_order(no_trace_folder out "could not open tracefile -> exit")
if(no_trace_folder_out MATCHES "vkhost> ")
  message(FATAL_ERROR "no_trace_folder: the script ran after a failed start-up:\n${no_trace_folder_out}")
endif()
