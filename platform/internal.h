// What the platform layer's own files share and nobody else needs.
#ifndef VK_PLATFORM_INTERNAL_H
#define VK_PLATFORM_INTERNAL_H

#include <dirent.h>
#include <sys/stat.h>

#include <string>

#include "platform.h"

namespace platform {

// A regular file without the owner's write permission: it may not be removed or replaced.
bool readOnly(const struct stat& info);

// mapPath, with the status a stat of the path would give in last when the walk over the
// path's names already had it (st_mode 0 otherwise).
Mapped mapPathWithStatus(const std::string& hostPath, struct stat* last);
// The status of the entry the host path names, links followed; false when there is none.
bool statusOf(const std::string& hostPath, struct stat* info);

// The platform's own changes of a folder's names, followed in what it knows of the
// folder: take the folder's stamp before the change of posixPath, then report the change
// once it is made. What was known is kept only when it was true just before.
enum class NameChange { Added, Removed };
long long beforeChange(const std::string& posixPath);
// type: the directory entry kind of an added name (DT_REG, DT_DIR; DT_UNKNOWN: look).
void afterChange(const std::string& posixPath, long long before, NameChange change, unsigned char type);

}  // namespace platform

#endif
