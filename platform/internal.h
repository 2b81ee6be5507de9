// What the platform layer's own files share and nobody else needs.
#ifndef VK_PLATFORM_INTERNAL_H
#define VK_PLATFORM_INTERNAL_H

#include <sys/stat.h>

namespace platform {

// A regular file without the owner's write permission: it may not be removed or replaced.
bool readOnly(const struct stat& info);

}  // namespace platform

#endif
