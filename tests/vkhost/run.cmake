# Runs vkhost through the real module load, each case on a drive of its own under WORK:
# the demo script, commands that succeed and fail, the commands that show and steer the
# host, standard input, the --set and --unset guard, the command line, and drives on
# which the add-in cannot load or start. Exit status: 1 start-up, 2 command line, 3 a
# command failed.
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

# Checks that the output STREAM of CASE holds PATTERN exactly COUNT times (WHAT names it).
function(expect_count case stream pattern count what)
  string(REGEX MATCHALL "${pattern}" found "${${case}_${stream}}")
  list(LENGTH found found_count)
  if(NOT found_count EQUAL count)
    message(FATAL_ERROR "${case}: expected ${count} ${what}, got ${found_count}:\n${${case}_${stream}}")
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
# Up to the structure, which brings the suppressed cover in on purpose.
string(FIND "${demo_out}" "vkhost> press ShowStructure" structure_at)
string(SUBSTRING "${demo_out}" 0 ${structure_at} demo_before_structure)
if(demo_before_structure MATCHES "cover.prt|gearbox.drw c:")
  message(FATAL_ERROR "demo: the suppressed cover was retrieved or the drawing outlived the erase:\n${demo_out}")
endif()
expect_in_order(demo out "vkhost> window 1\n" "vkhost> press ShowStructure\n"
                "|----------- [0][0] gearbox.asm" "|--S-------- [0][5] cover.prt"
                "[info, 1000 rows x 120 columns] c:\\Melgrun\\trace\\ShowStructure.txt\n"
                "|----------- [0][0] gearbox.asm" "----------- end ShowStructure -----------\n"
                "[message] Action ShowStructure finished." "vkhost> open shaft.prt\n" "vkhost> press ShowReference\n"
                "[info, 1000 rows x 120 columns] c:\\Melgrun\\trace\\ShowReferenceWithCheck.txt\n"
                "found <shaft.prt> as reference in <gearbox.asm>. path: <c:\\work\\gearbox\\>\n"
                "[message] Action ShowReferenceWithCheck finished." "vkhost> quit\n")
if(NOT EXISTS "${WORK}/demo/c/work/gearbox/shaft.prt.3")
  message(FATAL_ERROR "demo: the save wrote no shaft.prt.3")
endif()
expect_in_order(demo out "proe version: Wildfire 5.0\n" "build: M280\n" "dateCode: 2012280\n")
expect_in_order(demo out "vkhost> param bolt.prt\n---- parameters of bolt.prt ----\nD = double 6\nL = double 20\n"
                "family table: instance | D | L\n  M6 | double 6 | double 20 (verification 0)\n"
                "  M8 | double 8 | * (verification 2)\n")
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

# ---- Failing commands: each is reported with its line, the script goes on, the exit status is 3
set(at "vkhost: ${here}/failing.vk:")
run(failing 3 COMMAND "${VKHOST}" --root "${WORK}/demo" --script "${here}/failing.vk")
expect_in_order(failing err "${at}2: cd c:\\no\\such\\folder: cannot change the working directory: ProDirectoryChange "
                "answered PRO_TK_INVALID_DIR (-15)\n" "${at}3: frobnicate: unknown command" "${at}4: config: usage"
                "${at}5: trace NoSuch.txt: cannot read c:\\Melgrun\\trace\\NoSuch.txt" "${at}6: trace ..\\alc: usage"
                "${at}7: answer pick: usage" "${at}8: answer maybe: usage" "${at}9: answer error x: usage"
                "${at}10: fail ProMdlRetrieve: usage" "${at}11: fail ProMdlRetrieve -1 -2: TIMES"
                "${at}12: fail ProMdlRetrieve -1 1 -2: SKIP" "${at}13: pwd extra: usage"
                "${at}14: open nosuch.prt: cannot open nosuch.prt: ProMdlRetrieve answered PRO_TK_E_NOT_FOUND (-4)\n"
                "${at}15: save nosuch.prt: nosuch.prt is not in session" "${at}16: close: no window is current"
                "${at}17: answer file: usage")
expect_count(failing err "vkhost: [^\n]*\n" 16 "error lines")
expect_welcome_and_goodbye(failing "vkhost> cd c:\\no\\such\\folder\n" "vkhost> pwd\nc:\\\n")

# ---- Showing and steering the host: options, windows, the drive, the call log, injection ------
install_drive("${WORK}/session" "${MODULE}")
set(at "vkhost: ${here}/session.vk:")
run(session 3 COMMAND "${VKHOST}" --root "${WORK}/session" --script "${here}/session.vk")
expect_in_order(session out
                "vkhost> option search_path\nsearch_path is not set\n"
                "vkhost> option search_path\nsearch_path = c:\\lib\\screws\n"
                "vkhost> open m6<bolt>.prt\nopened model 2 in window 1\n"
                "vkhost> open gearbox.asm\nopened model 5 in window 2\n"
                "vkhost> window 1\nvkhost> list\n"
                "2 m6.prt instance of bolt.prt v0 window 1\n"
                "window 1: model 2, current\nwindow 2: model 5, active\n"
                "vkhost> fail ProMdlSave -17\nProMdlSave will answer PRO_TK_CANT_WRITE (-17) once\n"
                "vkhost> journal ProMdlSave\n---- call log: ProMdlSave ----\n"
                " ProMdlSave(model 4) -> PRO_TK_CANT_WRITE (-17) [injected]\n"
                " ProMdlSave(model 4) -> PRO_TK_NO_ERROR (0)\nvkhost> "
                "ProMdlRetrieve will answer PRO_TK_E_NOT_FOUND (-4) once, after 1 call that works\n"
                "vkhost> ls\n---- c:\\work\\gearbox\\ ----\n"
                "2024-01-02 10:00:00  notes.txt\n2020-09-13 12:26:40  shaft.prt.1\n"
                "  shaft.prt.3\n"
                "vkhost> ls c:\\work\\gearbox\\notes.txt\n2024-01-02 10:00:00  c:\\work\\gearbox\\notes.txt\n"
                "vkhost> open c:\\lib\\screws\\bolt.prt\nopened model 1 in window 3\n"
                "vkhost> open housing.prt\nvkhost> open housing.prt\nopened model 3 in window 4\n"
                "vkhost> journal ProMdlRetrieve\n---- call log: ProMdlRetrieve ----\n"
                " ProMdlRetrieve(\"m6<bolt>\", 2, &) -> PRO_TK_NO_ERROR (0)\n"
                " ProMdlRetrieve(\"gearbox\", 1, &) -> PRO_TK_NO_ERROR (0)\n"
                " ProMdlRetrieve(\"bolt\", 2, &) -> PRO_TK_NO_ERROR (0)\n"
                " ProMdlRetrieve(\"housing\", 2, &) -> PRO_TK_E_NOT_FOUND (-4) [injected]\n"
                " ProMdlRetrieve(\"housing\", 2, &) -> PRO_TK_NO_ERROR (0)\n"
                "vkhost> open shaft.prt.2\nopened model 4 in window 5\n"
                "vkhost> journal ProWindowCurrentSet\n" " ProWindowCurrentSet(4) -> PRO_TK_NO_ERROR (0)\nvkhost> ")
# The save's event under the save, the add-in's handler's calls under the event.
expect_in_order(session out "vkhost> save housing.prt\n" "----------- savePostAction () -> in -----------\n"
                "vkhost> list\n---- session ----\n" "---- state ----\n"
                "3 housing.prt regeneration PRO_SOLID_REGENERATED\n"
                "6 gearbox.drw layer HIDDEN_LINES PRO_LAYER_TYPE_BLANK\n" "vkhost> journal\n---- call log ----\n"
                " ProMdlSave(model 3) -> PRO_TK_NO_ERROR (0)\n"
                "   event PRO_MDL_SAVE_POST(\"HOUSING\", \"PRT\") -> PRO_TK_NO_ERROR (0)\n"
                "     ProMdlInit(\"HOUSING\", 2, &) -> PRO_TK_NO_ERROR (0)\n")
expect_in_order(session err
                "${at}14: save shaft.prt: cannot save shaft.prt: ProMdlSave answered PRO_TK_CANT_WRITE (-17)\n"
                "${at}25: open housing.prt: cannot open housing.prt: ProMdlRetrieve answered PRO_TK_E_NOT_FOUND (-4)\n"
                "${at}31: fail ProMdlSav -1: ProMdlSav is no toolkit function of the stand-in"
                "${at}32: journal NoSuchFunction: NoSuchFunction is no toolkit function of the stand-in"
                "${at}33: rm notes.txt: notes.txt: no such file\n"
                "${at}34: window 9: ProWindowCurrentSet answered PRO_TK_BAD_INPUTS (-2)\n")
expect_count(session err "vkhost: [^\n]*\n" 6 "error lines")
if(EXISTS "${WORK}/session/c/work/gearbox/notes.txt" OR NOT EXISTS "${WORK}/session/c/work/gearbox/shaft.prt.3"
   OR EXISTS "${WORK}/session/c/work/gearbox/shaft.prt.4")
  message(FATAL_ERROR "session: rm kept notes.txt, or the injected failure of the save wrote a file all the same")
endif()

# ---- A host call that fails during a walk: said, a failed run, and no cache keeps it ---------
install_drive("${WORK}/walkfail" "${MODULE}")
run(walkfail 0 COMMAND "${VKHOST}" --root "${WORK}/walkfail" --script "${here}/walkfail.vk")
expect_in_order(walkfail out "vkhost> call ShowStructure\n"
                "*** could not analyse <c:\\work\\gearbox\\gearbox.asm>: getModelType() -> ProMdlTypeGet() : -4 = "
                "PRO_TK_E_NOT_FOUND\n" "*** 1 models could not be analysed: gearbox.asm\n"
                "[message] Action ShowStructure failed. (key \"USER action failed: %0s\", values \"ShowStructure\")\n")
if(walkfail_out MATCHES "Action ShowStructure finished" OR EXISTS "${WORK}/walkfail/c/Melgrun/alc/c..work.gearbox.gearbox.asm.alc")
  message(FATAL_ERROR "walkfail: the failed walk ended as a success or cached its short structure:\n${walkfail_out}")
endif()
run(walkagain 0 COMMAND "${VKHOST}" --root "${WORK}/walkfail" --script "${here}/walkagain.vk")
expect_in_order(walkagain out "vkhost> call ShowStructure\n" "|--S-------- [0][5] cover.prt" "  7 models:\n"
                "[message] Action ShowStructure finished.")

# ---- Standard input that is no terminal: read as a script, no prompt ------------------------
run(stdin 3 INPUT "${here}/stdin.vk" COMMAND "${VKHOST}" --root "${WORK}/demo")
expect_in_order(stdin out "vkhost> pwd\nc:\\\n" "vkhost> cd c:\\Melgrun\nvkhost> pwd\nc:\\Melgrun\\\n"
                "vkhost> nonsense\n")
expect_welcome_and_goodbye(stdin "vkhost> pwd\nc:\\\n" "vkhost> nonsense\n")
expect_in_order(stdin err "vkhost: standard input:5: nonsense: unknown command")

# ---- --set and --unset: refused by the production module, applied by the test module ---------
run(set_production 2 COMMAND "${VKHOST}" --root "${WORK}/demo" --unset ALC_DIRECTORY --script "${demo_script}")
expect_in_order(set_production err
                "vkhost: --set and --unset need the test build of the add-in (vostrakel_test); the production add-in "
                "keeps its built-in settings\n")
# Refused before the production add-in starts at all.
if(set_production_out MATCHES "vkhost> |test settings|\\[message\\]")
  message(FATAL_ERROR "set_production: the add-in started or the script ran:\n${set_production_out}")
endif()

install_drive("${WORK}/test-module" "${TEST_MODULE}")
run(set_test 0 COMMAND "${VKHOST}" --root "${WORK}/test-module" --set SHOW_TRACEFILE=NO --unset ALC_DIRECTORY
    --unset TRACE_DEBUG_ON --script "${demo_script}")
expect_empty(set_test err)
expect_welcome_and_goodbye(set_test "vkhost> pwd" "vkhost> quit")
# What the seam did is printed as it happens, before the welcome; the trace file the
# script shows does not hold it.
expect_in_order(set_test out "[note] test settings: SHOW_TRACEFILE = <NO>\n"
                "[note] test settings: ALC_DIRECTORY unset\n"
                "[note] *** test settings: TRACE_DEBUG_ON is no text setting and cannot be unset\n" "[message] Welcome"
                "---- trace file c:\\Melgrun\\trace\\Vostrakel.txt ----\n")
string(FIND "${set_test_out}" "---- trace file" trace_at)
string(SUBSTRING "${set_test_out}" ${trace_at} -1 shown_trace)
if(shown_trace MATCHES "test settings")
  message(FATAL_ERROR "set_test: the seam's lines went into the trace file:\n${shown_trace}")
endif()

# ---- The menu: the tree with what each rule answers, presses, calls, the settings record ---
set(at "vkhost: ${here}/menu.vk:")
run(menu 3 COMMAND "${VKHOST}" --root "${WORK}/demo" --script "${here}/menu.vk")
expect_in_order(menu out "[menu] Vostrakel \"Vostrakel\" in the menu bar\n"
                "[button] ShowStructure \"Show Structure\" in Vostrakel\n" "vkhost> menu\n"
                "Help \"Help\"\nVostrakel \"Vostrakel\"\n  ShowStructure \"Show Structure\" unavailable\n"
                "  ShowReference \"Show References\" unavailable\n  OpenReferences \"Open References\" unavailable\n"
                "vkhost> open gearbox.asm\n" "vkhost> menu\n"
                "Help \"Help\"\nVostrakel \"Vostrakel\"\n  ShowStructure \"Show Structure\" available\n"
                "  ShowReference \"Show References\" available\n  OpenReferences \"Open References\" available\n"
                "vkhost> press ShowStructure\n" "----------- end ShowStructure -----------\n"
                "[message] Action ShowStructure finished." "vkhost> call OpenReferences\n"
                "display references for <gearbox.asm>\n" "[message] Action DisplayReferenceWithCheck finished.")
expect_in_order(menu err "${at}5: press ShowStructure: the button ShowStructure is unavailable\n"
                "${at}11: press NoSuchButton: no button NoSuchButton in the menu bar"
                "${at}12: settings: settings needs the test build of the add-in (vostrakel_test)\n")
expect_count(menu err "vkhost: [^\n]*\n" 3 "error lines")
# The refused press ran nothing: the one closing message of ShowStructure is the later press's.
expect_count(menu out "Action ShowStructure finished" 1 "runs of ShowStructure")

run(settings 0 COMMAND "${VKHOST}" --root "${WORK}/test-module" --set SHOW_MENU=yes --script "${here}/settings.vk")
expect_empty(settings err)
expect_in_order(settings out "vkhost> settings\n" "TRACE_DEBUG_ON = NO\n" "USE_ALC_FILES = YES\n"
                "ALC_DIRECTORY = <c:\\Melgrun\\alc>\n" "REGENERATE_MODELS = -1\n" "SHOW_MENU = <yes>\n"
                "WORKING_DIRECTORY = none\n" "vkhost> menu\n" "Vostrakel \"Vostrakel\"\n  MyShow \"Show\"\n"
                "    Structure \"Structure\"\n      ShowStructure \"Show Structure\" unavailable\n"
                "      ShowTopModels \"Show Top Models\" available\n" "  MyInfo \"Information\" available\n")

# ---- The command line ----------------------------------------------------------------------
run(help 0 COMMAND "${VKHOST}" --help)
expect_empty(help err)
expect_in_order(help out "usage: vkhost" "--root DIR" "--set KEY=VALUE" "  trace [FILE]")
# A wrong command line: one line and a hint, nothing else.
foreach(wrong IN ITEMS "--bogus;unknown option --bogus" "--set;--set needs a value"
        "--set;SHOW_TRACEFILE;--set needs KEY=VALUE, not \"SHOW_TRACEFILE\"" "--unset;A=B;--unset needs a KEY, not \"A=B\"")
  list(POP_BACK wrong text)
  run(wrong_option 2 COMMAND "${VKHOST}" --root "${WORK}/demo" ${wrong})
  if(NOT wrong_option_err STREQUAL "vkhost: ${text}; try vkhost --help\n")
    message(FATAL_ERROR "wrong option ${wrong}: expected the one line \"${text}; try vkhost --help\":\n${wrong_option_err}")
  endif()
  expect_empty(wrong_option out)
endforeach()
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
expect_in_order(no_trace_folder out "[dialog error, buttons 6, default 6] Vostrakel: could not open tracefile -> exit")
if(no_trace_folder_out MATCHES "vkhost> ")
  message(FATAL_ERROR "no_trace_folder: the script ran after a failed start-up:\n${no_trace_folder_out}")
endif()
