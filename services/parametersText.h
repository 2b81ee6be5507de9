// Inside the parameters service: the host's typed values as texts and back, shared by
// the model parameters and the family-table cells. Texts that would not fit the
// host's fixed fields are refused by the callers, which know their warning lines.
#ifndef VK_PARAMETERS_TEXT_H
#define VK_PARAMETERS_TEXT_H

#include <optional>
#include <string>

#include "ProParameter.h"
#include "ProToolkit.h"

namespace paramtext {

// The host's widths without the terminator.
constexpr size_t nameCapacity = PRO_NAME_SIZE - 1;   // 31
constexpr size_t valueCapacity = PRO_LINE_SIZE - 1;  // 80

bool debugOn();
const char* textOf(const std::optional<std::string>& text);  // "" for none

// The text form of a parameter value: "%lf", the string, "%d" of integers, booleans,
// note ids and voids. None for a type outside that table, after the line
// "*** Unknown parameter type # %d\n".
std::optional<std::string> valueText(const ProParamvalue& value);
// The text of a family-table cell: as valueText, but note ids read
// "PRO_PARAM_NOTE_ID", voids "PRO_PARAM_VOID" and other types "No value.".
std::string cellText(const ProParamvalue& value);
std::string stringOf(const ProParamvalue& value);  // the string member as narrow text

// A value of `type` from text: a double as the standard conversion reads it, a string
// as it stands, every other type by its leading digits (none give 0). A string longer
// than the host's line is the caller's to refuse first.
ProParamvalue valueOf(int type, const std::string& text);

// The parameter name in the host's field; false when it does not fit.
bool nameField(const std::string& name, ProName field);

}  // namespace paramtext

#endif
