// The notification registrations an add-in made, as the stand-in's call log holds them.
#ifndef VK_TEST_REGISTRATIONS_H
#define VK_TEST_REGISTRATIONS_H

#include <string>
#include <vector>

#include "standin.h"

// The registration calls since call `from` of the call log: "Set 19", "Unset 2", ...
inline std::vector<std::string> registrationsSince(size_t from) {
    std::vector<std::string> calls;
    const standin::CallLog& log = standin::callLog();
    for (size_t i = from; i < log.size(); ++i) {
        std::string function = log[i].function;
        if (function == "ProNotificationSet" || function == "ProNotificationUnset") {
            calls.push_back(function.substr(15) + " " + log[i].arguments.substr(0, log[i].arguments.find(',')));
        }
    }
    return calls;
}

#endif
