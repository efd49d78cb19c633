// The one export of the report component's library: the factory the dispatch layer calls.

#include "platform/PordexDispIds.h"
#include "reportcomp/TQKCExcel.h"

#include <cstring>
#include <string>

extern "C" __attribute__((visibility("default"))) IDispatchObject* tq_create_dispatch_object(const char* progId,
                                                                                             char* error,
                                                                                             unsigned errorSize)
{
    if (progId && std::strcmp(progId, PordexDispIds::kProgId) == 0)
        return new TQKCExcel();
    if (error && errorSize > 0) {
        const std::string text = std::string("库中没有类 ") + (progId ? progId : "");
        std::strncpy(error, text.c_str(), errorSize - 1);
        error[errorSize - 1] = '\0';
    }
    return nullptr;
}

// The factory must keep the type the dispatch layer looks it up as.
[[maybe_unused]] static constexpr DispatchFactory kFactoryType = &tq_create_dispatch_object;
