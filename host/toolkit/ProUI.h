/* The stand-in host toolkit: the message area and its typed reads, message dialogs,
 * the information window, the file editor and pick menus. Texts the user sees are
 * journaled. */
#ifndef VK_PRO_UI_H
#define VK_PRO_UI_H

#include "ProToolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Shows a key of a message file of the application's text folder. The key's own
 * placeholders (%0s, %1d, ... up to %9) say what follows: a narrow text for "s",
 * the address of an int for "d". Missing file: PRO_TK_CANT_OPEN; missing key:
 * PRO_TK_MSG_NOT_FOUND. */
ProError ProMessageDisplay(const wchar_t* file, const char* key, ...);

/* ---- Typed reads in the message area ------------------------------------------------
 * The user's scripted answer: a text answer is what the user types. A text that is no
 * value of the kind asked for is refused as the host refuses it, and the read takes
 * the next answer; an empty text answers PRO_TK_GENERAL_ERROR; cancel (or no answer
 * left) PRO_TK_MSG_USER_QUIT; an error answer its code. range: none (null), or the
 * lowest and highest value accepted. Every read is journaled. */
ProError ProMessageDoubleRead(double range[2], double* value);
ProError ProMessageIntegerRead(int range[2], int* value);
/* At most max_length characters (1..PRO_LINE_SIZE - 1) are kept; value holds max_length + 1. */
ProError ProMessageStringRead(int max_length, wchar_t* value);

typedef int ProUIMessageType;   /* 0 error, 2 note */
typedef int ProUIMessageButton; /* 6 is the one button the add-in uses */
#define PRO_UI_MESSAGE_ERROR 0
#define PRO_UI_MESSAGE_INFO 2
#define PRO_UI_MESSAGE_OK 6

/* buttons: host array of ProUIMessageButton. Answers at once (the stand-in is not
 * interactive): *pressed is the default button. */
ProError ProUIMessageDialogDisplay(ProUIMessageType type, const wchar_t* title, const wchar_t* text,
                                   ProUIMessageButton* buttons, ProUIMessageButton default_button,
                                   ProUIMessageButton* pressed);

typedef struct {
    double x;
    double y;
} ProInfoWindowLocation;

typedef struct {
    int rows;
    int columns;
} ProInfoWindowSize;

/* Shows a text file; a file that does not exist gives PRO_TK_CANT_OPEN. */
ProError ProInfoWindowDisplay(const wchar_t* path, ProInfoWindowLocation* location, ProInfoWindowSize* size);
/* Opens a text file in the host's editor; PRO_TK_NO_CHANGE when the user changed nothing. */
ProError ProFileEdit(const wchar_t* path);

/* Pick menu. entries: array of heap wide strings whose last element is an empty
 * terminator (empty entries before it are real entries). max_count: 1, 2 or -1 (any).
 * *picked is host-owned and valid until the next call. Cancel: PRO_TK_USER_ABORT. */
ProError ProMenuStringsSelect(const wchar_t* title, wchar_t** entries, int max_count, wchar_t** help, wchar_t*** picked,
                              int* n_picked);

#ifdef __cplusplus
}
#endif

#endif
