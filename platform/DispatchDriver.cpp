/*
 * Holds one component object for the caller and forwards property and method calls to it by member
 * number. CreateDispatch drops the held object, works out the library path, gets the library's
 * handle, looks up its factory and lets that make the new object. Handles sit in a process-wide
 * table shared by every driver, whereas the object belongs to a single driver and goes back
 * through Release.
 */
#include "platform/DispatchDriver.h"

#include "platform/ExecutableFolder.h"
#include "platform/RegistryStore.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace
{
constexpr const char* kComponentsKey = "Software\\Varnholt\\Components";

// Libraries stay loaded for the whole run; one handle per path.
void* loadLibrary(const std::filesystem::path& path, std::string& error)
{
    static std::mutex mutex;
    // Only successful loads are entered, so a library that failed to load is tried again on the
    // next call.
    static std::map<std::string, void*> loaded;
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = loaded.find(path.string()); it != loaded.end())
        return it->second;
    // RTLD_NOW makes an unresolved symbol fail here, with a message, instead of in a later call
    // into the library.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Read at once, under the lock: another dl call could replace or clear the message.
        const char* why = ::dlerror();
        error = why ? why : "";
        return nullptr;
    }
    loaded.emplace(path.string(), handle);
    return handle;
}
}

std::filesystem::path DispatchDriver::LibraryPath(const std::string& progId)
{
    std::string configured;
    if (RegistryStore().QueryValue(kComponentsKey, progId, configured) && !configured.empty())
        return configured;
    // Without a "." find gives npos and substr keeps the whole ProgID, so "Pordex" also leads to
    // libPordex.so.
    const std::string module = progId.substr(0, progId.find('.'));
    return ExecutableFolder() / ("lib" + module + ".so");
}

Status DispatchDriver::CreateDispatch(const std::string& progId)
{
    // Released before anything can fail, so an error return never leaves the previous object in
    // use.
    ReleaseDispatch();
    const std::filesystem::path library = LibraryPath(progId);
    std::string why;
    void* handle = loadLibrary(library, why);
    if (!handle)
        return Status::Error("无法加载组件 " + progId + " 的库 " + library.string() + ": " + why);
    auto factory = reinterpret_cast<DispatchFactory>(::dlsym(handle, kDispatchFactorySymbol));
    if (!factory)
        return Status::Error("组件库 " + library.string() + " 没有创建函数");
    // Zeroed so that the message below is still a valid, empty string if the factory writes
    // nothing.
    char error[512] = {};
    m_object = factory(progId.c_str(), error, sizeof error);
    if (!m_object)
        return Status::Error("组件 " + progId + " 创建失败: " + error);
    return Status::Ok();
}

void DispatchDriver::ReleaseDispatch()
{
    if (m_object) {
        // Cleared so that a second release, such as the destructor's, does nothing.
        m_object->Release();
        m_object = nullptr;
    }
}

Status DispatchDriver::SetProperty(DispId id, const Variant& value)
{
    if (!m_object)
        return Status::Ok();
    Variant ignored;
    return m_object->Invoke(id, IDispatchObject::InvokeKind::PropertyPut, {value}, ignored);
}

Variant DispatchDriver::GetProperty(DispId id)
{
    Variant result;
    // A fresh Variant is returned because a failed get may already have written to result.
    if (m_object && !m_object->Invoke(id, IDispatchObject::InvokeKind::PropertyGet, {}, result))
        return Variant();
    return result;
}

Status DispatchDriver::InvokeHelper(DispId id, Variant& result)
{
    // Emptied first, so the caller's old value cannot pass for this call's result.
    result = Variant();
    if (!m_object)
        return Status::Ok();
    return m_object->Invoke(id, IDispatchObject::InvokeKind::Method, {}, result);
}
