// Inside the stand-in's KERNEL32: Windows-form paths and host paths. The
// stand-in shows host paths in Windows form (`/` as `\`); the file calls
// turn `\` back into `/` and UTF-16 into the host's bytes.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/posix/win32_types.h"

// The host form of a Windows-form path. On failure sets the last error
// (ERROR_PATH_NOT_FOUND for an empty path, ERROR_INVALID_NAME for a
// character no Windows name may hold) and returns false. Wildcards are
// allowed only when the caller searches.
bool HostPath(LPCWSTR path, bool allowWildcards, std::string& out);

// A host path in the Windows form the stand-in shows: `/` as `\`, the
// name's bytes as UTF-16 (see AppendHostName).
std::u16string WindowsFormOfHostPath(const std::string& hostPath);

// The error for a path that does not exist: ERROR_PATH_NOT_FOUND when its
// folder is missing too, otherwise ERROR_FILE_NOT_FOUND.
void SetNotFoundError(const std::string& hostPath);

// Whether another open file description refers to the file behind fd, in
// this process or another. Linux grants a write lease only while no other
// description has the file open for reading or for writing (a mapping
// counts as long as it lasts, an O_PATH open does not), so every such
// holder at the moment of the call is found. What it cannot do:
// - keep out those who open the file after the call. POSIX has no way to
//   refuse them, so an unshared handle does not stop later opens, neither
//   in another process nor in this one;
// - see anything where no lease can be taken: a file of another owner
//   without CAP_LEASE, a filesystem without leases (NFS, many FUSE ones),
//   leases turned off in /proc/sys/fs/leases-enable. The answer is false.
bool OthersHoldOpen(int fd);

// The Win32 attributes of a directory entry, from its lstat result. Only
// read-only (the owner's write bit) and directory carry over; a symbolic
// link shows as a reparse point, with the directory bit of its target.
DWORD AttributesOfEntry(int dirfd, const char* name, const struct stat& linkStat);

// The host path an open descriptor reaches now (it follows renames).
bool PathOfFd(int fd, std::string& path);

// Deletes the entry behind fd (opened without following a link, so a link
// is removed itself), as Windows deletes: never a folder, never a read-only
// file, never a file someone else holds open. The name is removed only
// while it still is the entry fd holds, so nothing put there since goes.
// Sets the last error and returns false when it deletes nothing.
bool DeleteOpenedEntry(int fd);
