#include "platform/HeapSettings.h"

#include <malloc.h>

bool HeapSettings::KeepFreedMemory()
{
    // Setting the trim threshold also stops glibc from raising its mapping threshold as large
    // blocks come and go, so blocks of 128 KB and more (a workbook's compressor state, once per
    // file it writes) would each be mapped and unmapped afresh. They come from the heap as well,
    // and are reused like the small ones.
    return mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024) == 1 && mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024) == 1;
}
