// What a cache of a file's content or a folder's listing compares to see that it still
// holds: the entry's stamp (modification time in nanoseconds, size, identity), and
// whether a stamp is settled: a change made in the file system clock's same tick can
// leave a stamp as it was, so a content read while its stamp is that fresh may be used
// once but not kept.
#ifndef VK_PLATFORM_STAMP_H
#define VK_PLATFORM_STAMP_H

#include <string>

namespace platform {

struct Stamp {
    bool exists = false;
    long long modified = 0;  // nanoseconds
    long long size = 0;
    unsigned long long inode = 0;
    bool operator==(const Stamp&) const = default;
};
// One stat of the entry (links followed); exists = false when there is none.
Stamp stampOf(const std::string& hostPath);

// The clock the file system stamps changes with, in nanoseconds: a change made after
// this call carries this time or a later one.
long long fileClock();
// True when a content read after fileClock() answered clockBefore, under a stamp whose
// modification time is `modified`, can be kept: any later change will show in the
// stamp. A time of whole seconds is taken to come from a clock of seconds.
bool settled(long long modified, long long clockBefore);
// The rule of every listing of a folder kept to answer later look-ups (the platform's
// names without regard to case, the stand-in's folder index): names read after
// fileClock() answered clockBefore, from a folder whose modification time was `before`
// just before the read and `after` once it was done, may be kept under `before` only
// when the folder held still and its stamp is settled. Otherwise they are used once:
// another program may have changed the folder in the stamp's own tick, which the stamp
// would not show.
bool keepListing(long long before, long long after, long long clockBefore);

}  // namespace platform

#endif
