#pragma once

#include <cstdio>
#include <cstdlib>

// A broken contract inside our own code: print where and why, then stop. Always on, also in
// optimised builds, because a silently wrong frame is worse than a crash we can read.
#define SF_ASSERT(cond, message)                                                         \
  do {                                                                                   \
    if (!(cond)) {                                                                       \
      std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", __FILE__, __LINE__,     \
                   #cond, message);                                                      \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)
