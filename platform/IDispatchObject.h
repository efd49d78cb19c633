#pragma once
// An object of a component loaded at run time (a shared library), reached by member number
// (DISPID) as an automation object is: property puts and gets with one value, methods that
// return one value. The library exports one C factory, DispatchFactory, under the name
// kDispatchFactorySymbol; DispatchDriver finds the library and calls it.
//
// A failure travels back as a Status whose message is meant for the user; nothing is thrown
// across the library boundary.

#include "platform/Status.h"
#include "platform/Variant.h"

#include <cstdint>
#include <vector>

using DispId = std::int32_t;

class IDispatchObject
{
public:
    enum class InvokeKind { Method, PropertyGet, PropertyPut };

    // Runs member id. A property put takes its value as args[0]; result is set by gets and
    // methods. An unknown member or a value that does not convert is an error, and then the
    // member's state stays as it was.
    virtual Status Invoke(DispId id, InvokeKind kind, const std::vector<Variant>& args, Variant& result) = 0;

    // Gives the object back to the library that made it (it is destroyed there).
    virtual void Release() = 0;

protected:
    virtual ~IDispatchObject() = default;
};

// Creates the object registered under progId, or returns null with a message in error (a
// buffer of errorSize bytes, UTF-8, always NUL-terminated) when the library has no such class.
extern "C" {
typedef IDispatchObject* (*DispatchFactory)(const char* progId, char* error, unsigned errorSize);
}
inline constexpr const char* kDispatchFactorySymbol = "tq_create_dispatch_object";
