// Stamps of files and folders, and the file system's clock, for the caches above the
// platform layer.
#include "stamp.h"

#include <sys/stat.h>

#include <ctime>

#include "internal.h"
#include "platform.h"

namespace platform {

namespace {

constexpr long long second = 1000000000LL;

long long nanoseconds(const timespec& time) {
    return static_cast<long long>(time.tv_sec) * second + time.tv_nsec;
}

}  // namespace

Stamp stampOf(const std::string& hostPath) {
    Stamp stamp;
    struct stat info = {};
    if (!statusOf(hostPath, &info)) {
        return stamp;
    }
    stamp.exists = true;
    stamp.modified = nanoseconds(info.st_mtim);
    stamp.size = static_cast<long long>(info.st_size);
    stamp.inode = static_cast<unsigned long long>(info.st_ino);
    return stamp;
}

long long fileClock() {
    // The coarse clock is the one the kernel stamps changes with.
    timespec now = {};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return nanoseconds(now);
}

bool settled(long long modified, long long clockBefore) {
    long long tick = modified % second == 0 ? second : 0;
    return modified + tick < clockBefore;
}

bool keepListing(long long before, long long after, long long clockBefore) {
    return before != 0 && after == before && settled(before, clockBefore);
}

}  // namespace platform
