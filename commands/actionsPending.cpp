// The commands of the menu that are not built yet. Each one says so in the trace and
// does nothing else; a command leaves this list when it is built.
#include "actions.h"
#include "trace.h"

namespace {

int notBuilt(const char* name) {
    traceMessage("*** %s: not available in this build\n", name);
    return 0;
}

}  // namespace

#define PENDING_COMMAND(name)   \
    int name() {                \
        return notBuilt(#name); \
    }

PENDING_COMMAND(DisplayAllDrawingsStructure)
