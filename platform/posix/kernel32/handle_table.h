// Inside the stand-in's KERNEL32: the table behind HANDLE values. A handle
// names an open file or a finished directory search; values are never
// reused within a process, so a stale handle is found out rather than
// landing on a newer object.
#pragma once

#include <memory>
#include <vector>

#include "platform/posix/kernel32.h"

struct KernelObject {
    enum Kind { OpenFile, FileSearch } kind;
    int fd;                                 // OpenFile: the host descriptor
    DWORD access;                           // OpenFile: the access asked for
    std::vector<WIN32_FIND_DATAW> entries;  // FileSearch: what matched
    size_t next;                            // FileSearch: the next entry to hand out
};

HANDLE AddHandle(std::unique_ptr<KernelObject> object);

// The object of that kind behind a handle, or null after setting
// ERROR_INVALID_HANDLE.
KernelObject* FindHandle(HANDLE handle, KernelObject::Kind kind);

// Takes the object out of the table (null when it is not there).
std::unique_ptr<KernelObject> TakeHandle(HANDLE handle);
