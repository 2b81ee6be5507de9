// Texts across the host boundary: narrow texts to the host's fixed-size wide fields
// and back. A text that names something (a path, a file, an option, a filter) and
// does not fit its field is refused with an error line instead of being cut. The name
// of the add-in's message file, which every message shown through the host names, is
// set by start-up and empty before it.
#ifndef VK_HOST_TEXT_H
#define VK_HOST_TEXT_H

#include <optional>
#include <string>

#include "ProToolkit.h"

// Copies text into a wide field of `capacity` characters (terminator included).
// Too long: traces "*** %s: %s <%s> is longer than %i characters\n" (caller, what,
// text, capacity - 1), leaves an empty field and answers false.
[[nodiscard]] bool toWide(wchar_t* field, int capacity, const std::string& text, const char* caller,
                          const char* what);
// Shown texts (titles, messages): cut to the field when too long.
void toWideCut(wchar_t* field, int capacity, const std::string& text);
// Narrow copy of a wide text of at most `capacity` characters, for texts that are only
// shown: "" when the host cannot convert it (the failure is told to the watches).
std::string fromWide(const wchar_t* text, int capacity = PRO_PATH_SIZE);
// The same for a text that names something (a model, a folder, a file): none when the
// host cannot convert it, its result reported under caller. An empty or partial name
// would name another model or folder.
std::optional<std::string> fromWideChecked(const wchar_t* text, int capacity, const char* caller);

// "proemessage.txt", as ProMessageDisplay takes it.
extern ProFileName messageFileName;

#endif
