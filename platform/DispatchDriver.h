#pragma once
// The program's side of a component loaded at run time, as a dispatch driver is on Windows: it
// creates the object by ProgID, puts properties and calls methods by DISPID, and releases it.
// While it holds no object every put and call does nothing and a method's result is empty.
//
// Finding the library: the settings value "Software\Varnholt\Components" / <ProgID> names the
// shared library; without it the library is "lib" + the ProgID up to its first "." + ".so"
// beside the executable ("Pordex.TQKCExcel" -> <exe folder>/libPordex.so). A library is loaded
// once per process and never unloaded, so its module state lives for the whole run, like an
// in-process server's.

#include "platform/IDispatchObject.h"
#include "platform/Status.h"
#include "platform/Variant.h"

#include <filesystem>
#include <string>

class DispatchDriver
{
public:
    DispatchDriver() = default;
    ~DispatchDriver() { ReleaseDispatch(); }
    DispatchDriver(const DispatchDriver&) = delete;
    DispatchDriver& operator=(const DispatchDriver&) = delete;

    // The library that serves progId, as described above.
    static std::filesystem::path LibraryPath(const std::string& progId);

    // Loads the library and creates its object. An error (missing library, no factory in it,
    // no such class) names the library and leaves the driver without an object.
    Status CreateDispatch(const std::string& progId);
    bool IsCreated() const { return m_object != nullptr; }
    void ReleaseDispatch();

    // Ok and nothing done while no object is held.
    Status SetProperty(DispId id, const Variant& value);
    // The property's value; empty while no object is held or when the get fails.
    Variant GetProperty(DispId id);
    // Calls a method without arguments. Ok with an empty result while no object is held.
    Status InvokeHelper(DispId id, Variant& result);

private:
    IDispatchObject* m_object = nullptr;
};
