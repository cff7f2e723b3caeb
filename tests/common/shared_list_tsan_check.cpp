// Compiled on its own with -fsanitize=thread by ctest: the shared lists must see ThreadSanitizer
// with either compiler, or their copy-on-every-change mode is silently off under it.
#include "common/SharedList.h"

static_assert(VELMORA_THREAD_SANITIZER == 1, "the shared lists do not see ThreadSanitizer");
