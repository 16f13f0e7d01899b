// File attributes and delete. Neither call follows a symbolic link in the
// last part of the path: a link is changed or removed itself, never the file
// it points to, which may lie outside the folder the caller meant.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/posix/kernel32.h"
#include "platform/posix/kernel32/host_errors.h"
#include "platform/posix/kernel32/host_paths.h"

namespace {

void SetPathError(const std::string& hostPath, int error)
{
    if (error == ENOENT) SetNotFoundError(hostPath);
    else SetLastErrorFromErrno(error);
}

}  // namespace

DWORD GetFileAttributesW(LPCWSTR lpFileName)
{
    std::string path;
    if (!HostPath(lpFileName, false, path)) return INVALID_FILE_ATTRIBUTES;
    struct stat st;
    if (fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        SetPathError(path, errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOfEntry(AT_FDCWD, path.c_str(), st);
}

BOOL SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes)
{
    std::string path;
    if (!HostPath(lpFileName, false, path)) return FALSE;
    // O_PATH with O_NOFOLLOW pins the entry itself, so a link swapped in
    // after the check cannot redirect the change.
    const int fd = open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        SetPathError(path, errno);
        return FALSE;
    }
    struct stat st;
    BOOL ok = TRUE;
    if (fstat(fd, &st) != 0) {
        SetLastErrorFromErrno(errno);
        ok = FALSE;
    } else if (S_ISREG(st.st_mode)) {
        // Read-only is the only attribute with a POSIX meaning.
        const mode_t mode = st.st_mode & 07777;
        const mode_t wanted = (dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                                  ? (mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH))
                                  : (mode | S_IWUSR);
        const std::string byHandle = "/proc/self/fd/" + std::to_string(fd);
        if (wanted != mode && chmod(byHandle.c_str(), wanted) != 0) {
            SetLastErrorFromErrno(errno);
            ok = FALSE;
        }
    }
    // Folders and links: nothing on them maps to these attributes.
    close(fd);
    return ok;
}

BOOL DeleteFileW(LPCWSTR lpFileName)
{
    std::string path;
    if (!HostPath(lpFileName, false, path)) return FALSE;
    // One entry, pinned without following a link, is checked and removed.
    const int fd = open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        SetPathError(path, errno);
        return FALSE;
    }
    const bool deleted = DeleteOpenedEntry(fd);
    close(fd);
    return deleted ? TRUE : FALSE;
}
