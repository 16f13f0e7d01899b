// How much room a disk has: GetDiskFreeSpaceExW on the file system that
// holds a folder, from statvfs. As under Wine, the folder must exist and be
// a folder (a missing one gives ERROR_FILE_NOT_FOUND, or
// ERROR_PATH_NOT_FOUND when the folder above it is missing too; a file
// ERROR_DIRECTORY); the room
// available to the caller leaves out what the file system keeps for root,
// the total free room does not.
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <string>

#include "platform/posix/kernel32.h"
#include "platform/posix/kernel32/host_errors.h"
#include "platform/posix/kernel32/host_paths.h"

BOOL GetDiskFreeSpaceExW(LPCWSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                         PULARGE_INTEGER lpTotalNumberOfBytes, PULARGE_INTEGER lpTotalNumberOfFreeBytes)
{
    std::string path = ".";
    if (lpDirectoryName != nullptr && !HostPath(lpDirectoryName, false, path)) return FALSE;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            while (path.size() > 1 && path.back() == '/') path.pop_back();
            SetNotFoundError(path);
        } else {
            SetLastError(errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(errno));
        }
        return FALSE;
    }
    if (!S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    struct statvfs vfs;
    if (statvfs(path.c_str(), &vfs) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    const ULONGLONG unit = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
    if (lpFreeBytesAvailableToCaller != nullptr) lpFreeBytesAvailableToCaller->QuadPart = vfs.f_bavail * unit;
    if (lpTotalNumberOfBytes != nullptr) lpTotalNumberOfBytes->QuadPart = vfs.f_blocks * unit;
    if (lpTotalNumberOfFreeBytes != nullptr) lpTotalNumberOfFreeBytes->QuadPart = vfs.f_bfree * unit;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
