// Open files: create or open, type, seek, read, write and close, on host
// file descriptors behind the handle table.
//
// Windows rules the host does not enforce by itself are kept here: a
// read-only file cannot be opened for writing (even by root), a folder
// cannot be opened as a file, and an open without sharing fails while
// anyone else has the file open, as far as Linux can tell (see
// OthersHoldOpen).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/posix/kernel32.h"
#include "platform/posix/kernel32/handle_table.h"
#include "platform/posix/kernel32/host_errors.h"
#include "platform/posix/kernel32/host_paths.h"

namespace {

int OpenFd(HANDLE handle)
{
    const KernelObject* object = FindHandle(handle, KernelObject::OpenFile);
    return object == nullptr ? -1 : object->fd;
}

// An error on a descriptor we know is open: EBADF there means the handle
// lacks the access asked for.
void SetIoError(int error) { SetLastError(error == EBADF ? ERROR_ACCESS_DENIED : Win32ErrorFromErrno(error)); }

HANDLE Fail(int fd, DWORD error)
{
    if (fd >= 0) close(fd);
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES,
                   DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE)
{
    std::string path;
    if (!HostPath(lpFileName, false, path)) return INVALID_HANDLE_VALUE;
    if (dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING ||
        (dwCreationDisposition == TRUNCATE_EXISTING && !(dwDesiredAccess & GENERIC_WRITE))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const bool wantsWrite = (dwDesiredAccess & GENERIC_WRITE) != 0;
    int flags = O_CLOEXEC | O_NOCTTY;
    if (wantsWrite) flags |= (dwDesiredAccess & GENERIC_READ) ? O_RDWR : O_WRONLY;
    else flags |= O_RDONLY;

    struct stat st;
    const bool existed = stat(path.c_str(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode)) return Fail(-1, ERROR_ACCESS_DENIED);
    if (existed && dwCreationDisposition == CREATE_NEW) return Fail(-1, ERROR_FILE_EXISTS);
    if (existed && wantsWrite && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR)) return Fail(-1, ERROR_ACCESS_DENIED);
    if (!existed && (dwCreationDisposition == OPEN_EXISTING || dwCreationDisposition == TRUNCATE_EXISTING)) {
        SetNotFoundError(path);
        return INVALID_HANDLE_VALUE;
    }

    // Truncation waits until the sharing check has passed, so a refused
    // open never destroys the other holder's data.
    int fd = -1;
    bool created = false;
    if (existed) {
        fd = open(path.c_str(), flags);
    } else {
        const mode_t mode = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
        fd = open(path.c_str(), flags | O_CREAT | O_EXCL, mode);
        created = fd >= 0;
        if (fd < 0 && errno == EEXIST && dwCreationDisposition != CREATE_NEW) fd = open(path.c_str(), flags);
    }
    if (fd < 0) {
        if (errno == ENOENT) {
            SetNotFoundError(path);
            return INVALID_HANDLE_VALUE;
        }
        return Fail(-1, Win32ErrorFromErrno(errno));
    }
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) return Fail(fd, ERROR_ACCESS_DENIED);
    if (dwShareMode == 0 && S_ISREG(st.st_mode) && OthersHoldOpen(fd)) return Fail(fd, ERROR_SHARING_VIOLATION);
    const bool truncate = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == TRUNCATE_EXISTING;
    if (truncate && !created && S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0) return Fail(fd, Win32ErrorFromErrno(errno));

    const bool reportExisted = !created && (dwCreationDisposition == OPEN_ALWAYS || dwCreationDisposition == CREATE_ALWAYS);
    SetLastError(reportExisted ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    auto object = std::make_unique<KernelObject>();
    object->kind = KernelObject::OpenFile;
    object->fd = fd;
    return AddHandle(std::move(object));
}

DWORD GetFileType(HANDLE hFile)
{
    const int fd = OpenFd(hFile);
    if (fd < 0) return FILE_TYPE_UNKNOWN;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        SetLastErrorFromErrno(errno);
        return FILE_TYPE_UNKNOWN;
    }
    SetLastError(ERROR_SUCCESS);
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) || S_ISBLK(st.st_mode)) return FILE_TYPE_DISK;
    if (S_ISCHR(st.st_mode)) return FILE_TYPE_CHAR;
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return FILE_TYPE_PIPE;
    return FILE_TYPE_UNKNOWN;
}

BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer, DWORD dwMoveMethod)
{
    const int fd = OpenFd(hFile);
    if (fd < 0) return FALSE;
    int whence = SEEK_SET;
    switch (dwMoveMethod) {
    case FILE_BEGIN: whence = SEEK_SET; break;
    case FILE_CURRENT: whence = SEEK_CUR; break;
    case FILE_END: whence = SEEK_END; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
    const off_t at = lseek(fd, static_cast<off_t>(liDistanceToMove.QuadPart), whence);
    if (at < 0) {
        SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : Win32ErrorFromErrno(errno));
        return FALSE;
    }
    if (lpNewFilePointer != nullptr) lpNewFilePointer->QuadPart = at;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod)
{
    const int fd = OpenFd(hFile);
    if (fd < 0) return INVALID_SET_FILE_POINTER;
    LARGE_INTEGER distance;
    if (lpDistanceToMoveHigh != nullptr) {
        distance.LowPart = static_cast<DWORD>(lDistanceToMove);
        distance.HighPart = *lpDistanceToMoveHigh;
    } else {
        distance.QuadPart = lDistanceToMove;
    }
    const off_t before = lseek(fd, 0, SEEK_CUR);
    LARGE_INTEGER at;
    if (!SetFilePointerEx(hFile, distance, &at, dwMoveMethod)) return INVALID_SET_FILE_POINTER;
    if (lpDistanceToMoveHigh == nullptr && at.QuadPart > 0xFFFFFFFFLL) {
        // Without a high part the caller could not read the new position.
        lseek(fd, before, SEEK_SET);
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (lpDistanceToMoveHigh != nullptr) *lpDistanceToMoveHigh = at.HighPart;
    SetLastError(ERROR_SUCCESS);
    return at.LowPart;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped)
{
    if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = 0;
    const int fd = OpenFd(hFile);
    if (fd < 0) return FALSE;
    if (lpBuffer == nullptr && nNumberOfBytesToWrite != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const char* bytes = static_cast<const char*>(lpBuffer);
    off_t offset = lpOverlapped != nullptr
                       ? static_cast<off_t>((static_cast<uint64_t>(lpOverlapped->OffsetHigh) << 32) | lpOverlapped->Offset)
                       : 0;
    DWORD done = 0;
    while (done < nNumberOfBytesToWrite) {
        const size_t want = nNumberOfBytesToWrite - done;
        const ssize_t n = lpOverlapped != nullptr ? pwrite(fd, bytes + done, want, offset + done)
                                                  : write(fd, bytes + done, want);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A short write followed by no room: report what went out and why.
            SetIoError(n == 0 ? ENOSPC : errno);
            if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = done;
            return FALSE;
        }
        done += static_cast<DWORD>(n);
    }
    if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = done;
    return TRUE;
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped)
{
    if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = 0;
    const int fd = OpenFd(hFile);
    if (fd < 0) return FALSE;
    if (lpBuffer == nullptr && nNumberOfBytesToRead != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    char* bytes = static_cast<char*>(lpBuffer);
    off_t offset = lpOverlapped != nullptr
                       ? static_cast<off_t>((static_cast<uint64_t>(lpOverlapped->OffsetHigh) << 32) | lpOverlapped->Offset)
                       : 0;
    DWORD done = 0;
    while (done < nNumberOfBytesToRead) {
        const size_t want = nNumberOfBytesToRead - done;
        const ssize_t n = lpOverlapped != nullptr ? pread(fd, bytes + done, want, offset + done)
                                                  : read(fd, bytes + done, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetIoError(errno);
            if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = done;
            return FALSE;
        }
        if (n == 0) break;  // end of file: success with what was there
        done += static_cast<DWORD>(n);
    }
    if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = done;
    return TRUE;
}

BOOL SetEndOfFile(HANDLE hFile)
{
    const int fd = OpenFd(hFile);
    if (fd < 0) return FALSE;
    const off_t at = lseek(fd, 0, SEEK_CUR);
    if (at < 0 || ftruncate(fd, at) != 0) {
        SetIoError(errno == EINVAL ? EBADF : errno);  // a handle without write access
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL CloseHandle(HANDLE hObject)
{
    // A search handle is closed with FindClose, as on Windows.
    if (FindHandle(hObject, KernelObject::OpenFile) == nullptr) return FALSE;
    const int fd = TakeHandle(hObject)->fd;
    if (close(fd) != 0 && errno != EINTR) {
        // Late write-back failures (a full disk on some filesystems) show here.
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}
