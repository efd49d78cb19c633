// A component library for the dispatch-layer tests ("Fake.Counter"): member 1 is a 16-bit
// property, member 2 a method that returns it as a 32-bit number. Its state is per library, so
// two objects see the same value.

#include "platform/IDispatchObject.h"

#include <cstring>

namespace
{
std::int16_t g_value = 0;

class Counter : public IDispatchObject
{
public:
    Status Invoke(DispId id, InvokeKind kind, const std::vector<Variant>& args, Variant& result) override
    {
        if (id == 1 && kind == InvokeKind::PropertyPut)
            return args.size() == 1 && args[0].toInt16(g_value) ? Status::Ok() : Status::Error("溢出");
        if (id == 2 && kind == InvokeKind::Method) {
            result = Variant::I4(g_value);
            return Status::Ok();
        }
        return Status::Error("no member");
    }
    void Release() override { delete this; }
};
}

extern "C" __attribute__((visibility("default"))) IDispatchObject* tq_create_dispatch_object(const char* progId,
                                                                                             char* error,
                                                                                             unsigned size)
{
    if (std::strcmp(progId, "Fake.Counter") == 0)
        return new Counter();
    std::strncpy(error, "unknown class", size - 1);
    return nullptr;
}
