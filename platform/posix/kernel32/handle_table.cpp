/*
 * Keeps every live kernel object in one map from handle value to owning pointer, all under one
 * mutex. AddHandle takes ownership and hands out the next value. FindHandle lends a pointer only
 * when the kind matches. TakeHandle hands ownership back and erases the value, so the object dies
 * when the caller drops it.
 */
#include "platform/posix/kernel32/handle_table.h"

#include <map>
#include <mutex>

namespace {

std::mutex tableLock;
std::map<uintptr_t, std::unique_ptr<KernelObject>> table;
uintptr_t nextValue = 0x100;  // multiples of 4, as Windows hands them out

}  // namespace

HANDLE AddHandle(std::unique_ptr<KernelObject> object)
{
    std::lock_guard<std::mutex> hold(tableLock);
    const uintptr_t value = nextValue;
    nextValue += 4;
    table.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

KernelObject* FindHandle(HANDLE handle, KernelObject::Kind kind)
{
    std::lock_guard<std::mutex> hold(tableLock);
    const auto it = table.find(reinterpret_cast<uintptr_t>(handle));
    if (it == table.end() || it->second->kind != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The pointer stays valid after the lock is released only until TakeHandle removes this
    // handle.
    return it->second.get();
}

std::unique_ptr<KernelObject> TakeHandle(HANDLE handle)
{
    std::lock_guard<std::mutex> hold(tableLock);
    const auto it = table.find(reinterpret_cast<uintptr_t>(handle));
    if (it == table.end()) return nullptr;
    std::unique_ptr<KernelObject> object = std::move(it->second);
    table.erase(it);
    return object;
}
