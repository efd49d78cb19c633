#include "platform/HeapSettings.h"

#include <malloc.h>

bool HeapSettings::KeepFreedMemory()
{
    // Blocks of 128 KB and more are still mapped on their own and given back when freed: only the
    // small blocks' heap stops shrinking.
    return mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024) == 1;
}
