// The trace: every line goes to standard output, the main trace file and the running
// command's trace file, with a time stamp and the current indentation in front. Also
// the call-result reporter, which names each failing host result, and the one-button
// message dialogs. Start-up opens the main trace file, commands open their own.
// trace.cpp builds the lines and the reporter, which tells the failure watches
// (failures.h) of every failure it reports; traceWindows.cpp the command trace file and
// what is shown in the host (its info window and the dialogs), which need the host
// texts (hostText.h) that themselves report through the reporter.
#ifndef VK_TRACE_H
#define VK_TRACE_H

#include <csignal>
#include <cstdio>
#include <string>

#include "ProToolkit.h"

// Process-wide trace state.
extern FILE* traceFile;        // main trace file, open from start-up to shut-down
extern FILE* actionTraceFile;  // the running command's trace file
extern int traceEnabled;       // on when >= 0; only 1 and -1 are stored
extern int traceIndentWidth;   // blanks in front of each line's text
extern int traceIndentStep;
// The two files' descriptors while they are open, else -1: a crash handler may call
// nothing but write(2). Whoever opens or closes one of the files keeps its descriptor.
extern volatile sig_atomic_t traceFileDescriptor;
extern volatile sig_atomic_t actionTraceFileDescriptor;

// printf-style; the format carries its own line end. A format that begins "*** " is
// an error line that TRACE_ERRORS_ALWAYS writes while the trace is off.
void traceMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The heading of a step of work: an empty line, 68 "-", the heading text (which carries
// its own line end), 68 "-", an empty line.
void traceStepHeading(const char* format, ...) __attribute__((format(printf, 1, 2)));
void traceIndent();
void traceOutdent();
void traceOn();
void traceOff();

// A block that must be seen even while the trace is off: on for the block, then, when
// the trace is switched off at work, back to the state it had before (a block inside a
// command whose trace is on must not silence the rest of the command).
class forcedTraceBlock {
  public:
    forcedTraceBlock();
    ~forcedTraceBlock();
    forcedTraceBlock(const forcedTraceBlock&) = delete;
    forcedTraceBlock& operator=(const forcedTraceBlock&) = delete;

  private:
    int saved_;
};

// Local time as "%H:%M:%S" (empty when it cannot be formatted).
std::string getTimeString();
// "c:\Melgrun\trace\<fileName>".
std::string getTracePath(const std::string& fileName);
// "<name>.txt" in the trace folder, rewritten; a dialog when it cannot be opened.
void openActionTraceFile(const char* name);
// Closing lines, close, and (show >= 0) show the file in the host.
void closeActionTraceFile(const char* name, int show);
void showProeTextWindow(const std::string& path);

// Closes the command's trace file, when one is open, without its closing lines; its
// descriptor is given up before the file closes.
void dropActionTraceFile();
// Back to the state of a freshly loaded add-in (closes open files). For tests.
void resetTraceState();

// ---- Call-result reporter and dialogs ----------------------------------------------------
// Nothing for 0; otherwise "*** <caller>() -> <label>() : <result> = <name>".
void printProError(const char* caller, const char* label, ProError result);
// "<caller>() -> <label>() : <result> = <name>", the words of the reporter's line.
std::string hostFailureText(const char* caller, const char* label, ProError result);
// Tells the failure watches of a failed host call without a line: for a service that
// answers the failure for itself.
void noteHostFailure(const char* caller, const char* label, ProError result);
// The name of a result code, "unknown error number" for codes the table lacks.
const char* proErrorName(ProError result);

void messageDialogError(const char* title, const char* text);
void messageDialogNote(const char* title, const char* text);
// Modal one-button dialog; answers the button the host reports as pressed.
int proMessageOneButton(int type, const char* title, const char* text, int button);

#endif
