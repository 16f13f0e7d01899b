// Open files: create or open, type, seek, read, write and close, what a
// handle holds and where it leads, and delete by handle, on host file
// descriptors behind the handle table.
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

// One open of the host file for a disposition. Creating and opening an
// existing file are one step each (O_CREAT | O_EXCL, or an open without
// O_CREAT); what exists is never looked at first and acted on after, since
// the entry may change between the two: a file system that caches names (a
// FUSE one keeps a name it looked up for about a second) may even still
// show an entry that is gone. OPEN_ALWAYS and CREATE_ALWAYS try to create,
// then to open, and start again when the entry went between the two.
int OpenForDisposition(const std::string& path, int flags, DWORD disposition, mode_t mode, bool& created)
{
    created = false;
    if (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING) return open(path.c_str(), flags);
    if (disposition == CREATE_NEW) {
        const int fd = open(path.c_str(), flags | O_CREAT | O_EXCL, mode);
        created = fd >= 0;
        return fd;
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = open(path.c_str(), flags | O_CREAT | O_EXCL, mode);
        if (fd >= 0) {
            created = true;
            return fd;
        }
        if (errno != EEXIST) return -1;
        fd = open(path.c_str(), flags);
        // ENOENT: gone again, or a link that leads nowhere. A link is never
        // followed to create a file elsewhere.
        if (fd >= 0 || errno != ENOENT) return fd;
    }
    return -1;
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
    const bool wantsData = (dwDesiredAccess & (GENERIC_READ | GENERIC_WRITE)) != 0;
    const bool backupSemantics = (dwFlagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) != 0;
    // O_NONBLOCK: opening a named pipe must not wait for its other end.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (wantsWrite) flags |= (dwDesiredAccess & GENERIC_READ) ? O_RDWR : O_WRONLY;
    else flags |= O_RDONLY;
    // An open for attributes or delete only reaches the entry itself, never
    // its data: a named pipe, a link (with FILE_FLAG_OPEN_REPARSE_POINT) or
    // a folder opens as it is.
    if (!wantsData && dwCreationDisposition == OPEN_EXISTING) flags = O_PATH | O_CLOEXEC;
    if (dwFlagsAndAttributes & FILE_FLAG_OPEN_REPARSE_POINT) flags |= O_NOFOLLOW;

    const mode_t mode = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    bool created = false;
    const int fd = OpenForDisposition(path, flags, dwCreationDisposition, mode, created);
    if (fd < 0) {
        if (errno == ENOENT) {
            SetNotFoundError(path);
            return INVALID_HANDLE_VALUE;
        }
        if (errno == EEXIST) return Fail(-1, ERROR_FILE_EXISTS);
        return Fail(-1, errno == EISDIR ? ERROR_ACCESS_DENIED : Win32ErrorFromErrno(errno));
    }
    if (!(flags & O_PATH)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);  // reads and writes wait, as on Windows
    struct stat st;
    if (fstat(fd, &st) != 0) return Fail(fd, Win32ErrorFromErrno(errno));
    // A folder opens only for its attributes, and only when asked for; so
    // does a link to one, which Windows counts as a folder too.
    struct stat target;
    const bool folder = S_ISDIR(st.st_mode) || (S_ISLNK(st.st_mode) && stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode));
    if (folder && (!backupSemantics || wantsWrite)) return Fail(fd, ERROR_ACCESS_DENIED);
    // Read-only is refused to a writer even when the host would let root in.
    if (!created && wantsWrite && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR)) return Fail(fd, ERROR_ACCESS_DENIED);
    if (dwShareMode == 0 && S_ISREG(st.st_mode) && !(flags & O_PATH) && OthersHoldOpen(fd))
        return Fail(fd, ERROR_SHARING_VIOLATION);
    // Truncation waits until the sharing check has passed, so a refused
    // open never destroys the other holder's data.
    const bool truncate = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == TRUNCATE_EXISTING;
    if (truncate && !created && S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0) return Fail(fd, Win32ErrorFromErrno(errno));

    const bool reportExisted = !created && (dwCreationDisposition == OPEN_ALWAYS || dwCreationDisposition == CREATE_ALWAYS);
    SetLastError(reportExisted ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    auto object = std::make_unique<KernelObject>();
    object->kind = KernelObject::OpenFile;
    object->fd = fd;
    object->access = dwDesiredAccess;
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
    // A link opened itself (FILE_FLAG_OPEN_REPARSE_POINT) is a file on disk too.
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISLNK(st.st_mode)) return FILE_TYPE_DISK;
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

namespace {

// Windows' cache manager writes a file's data behind the program lazily,
// so a later FlushFileBuffers finds little left to do. Linux would hold it
// until its dirty limits or about 30 s passed; asking for the write-out to
// begin now (without waiting for it) gives the same overlap. Small writes
// are left to the system: only chunks of a size worth a disk request start
// it.
void StartWriteOut(int fd, off_t from, DWORD length)
{
    constexpr DWORD kWorthStarting = 256 * 1024;
    if (length < kWorthStarting || from < 0) return;
    sync_file_range(fd, from, length, SYNC_FILE_RANGE_WRITE);  // a hint: a failure shows at the flush
}

}  // namespace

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
    StartWriteOut(fd, lpOverlapped != nullptr ? offset : lseek(fd, 0, SEEK_CUR) - static_cast<off_t>(done), done);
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

// The file's data out to the disk: fdatasync (what the file's contents and
// length need, not its times). Like Wine, a handle opened without write
// access is refused with ERROR_ACCESS_DENIED. A failure says the disk did
// not take what was written since the last flush (EIO from a failing or
// vanished disk, ENOSPC from one that found no room only now).
BOOL FlushFileBuffers(HANDLE hFile)
{
    const KernelObject* object = FindHandle(hFile, KernelObject::OpenFile);
    if (object == nullptr) return FALSE;
    if (!(object->access & GENERIC_WRITE)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    int result;
    do {
        result = fdatasync(object->fd);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // A pipe or a device that keeps nothing has nothing to flush.
        if (errno == EINVAL || errno == EROFS) {
            SetLastError(ERROR_SUCCESS);
            return TRUE;
        }
        SetIoError(errno);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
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

namespace {

}  // namespace

BOOL GetFileInformationByHandleEx(HANDLE hFile, FILE_INFO_BY_HANDLE_CLASS FileInformationClass, LPVOID lpFileInformation,
                                  DWORD dwBufferSize)
{
    const int fd = OpenFd(hFile);
    if (fd < 0) return FALSE;
    if (FileInformationClass != FileStandardInfo || dwBufferSize < sizeof(FILE_STANDARD_INFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    FILE_STANDARD_INFO info = {};
    const LONGLONG size = S_ISDIR(st.st_mode) ? 0 : static_cast<LONGLONG>(st.st_size);
    info.AllocationSize.QuadPart = static_cast<LONGLONG>(st.st_blocks) * 512;
    info.EndOfFile.QuadPart = size;
    info.NumberOfLinks = static_cast<DWORD>(st.st_nlink);
    info.Directory = S_ISDIR(st.st_mode) ? 1 : 0;
    *static_cast<FILE_STANDARD_INFO*>(lpFileInformation) = info;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL SetFileInformationByHandle(HANDLE hFile, FILE_INFO_BY_HANDLE_CLASS FileInformationClass, LPVOID lpFileInformation,
                                DWORD dwBufferSize)
{
    KernelObject* object = FindHandle(hFile, KernelObject::OpenFile);
    if (object == nullptr) return FALSE;
    struct stat st;
    if (fstat(object->fd, &st) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    const std::string byHandle = "/proc/self/fd/" + std::to_string(object->fd);
    if (FileInformationClass == FileBasicInfo && dwBufferSize >= sizeof(FILE_BASIC_INFO)) {
        if (!(object->access & (FILE_WRITE_ATTRIBUTES | GENERIC_WRITE))) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        const DWORD attributes = static_cast<const FILE_BASIC_INFO*>(lpFileInformation)->FileAttributes;
        // Read-only is the only attribute with a POSIX meaning; folders,
        // links and pipes carry none of it.
        if (attributes != 0 && S_ISREG(st.st_mode)) {
            const mode_t mode = st.st_mode & 07777;
            const mode_t wanted = (attributes & FILE_ATTRIBUTE_READONLY)
                                      ? (mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH))
                                      : (mode | S_IWUSR);
            if (wanted != mode && chmod(byHandle.c_str(), wanted) != 0) {
                SetLastErrorFromErrno(errno);
                return FALSE;
            }
        }
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    if (FileInformationClass == FileDispositionInfo && dwBufferSize >= sizeof(FILE_DISPOSITION_INFO)) {
        if (!(object->access & DELETE)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // The name goes at once rather than at the close: the stand-in
        // cannot promise a removal it has not made yet.
        if (static_cast<const FILE_DISPOSITION_INFO*>(lpFileInformation)->DeleteFile == 0) return TRUE;
        return DeleteOpenedEntry(object->fd) ? TRUE : FALSE;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

DWORD GetFinalPathNameByHandleW(HANDLE hFile, LPWSTR lpszFilePath, DWORD cchFilePath, DWORD)
{
    const int fd = OpenFd(hFile);
    if (fd < 0) return 0;
    std::string host;
    if (!PathOfFd(fd, host)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    const std::u16string path = WindowsFormOfHostPath(host);
    if (path.size() >= cchFilePath) return static_cast<DWORD>(path.size() + 1);
    for (size_t i = 0; i < path.size(); ++i) lpszFilePath[i] = static_cast<WCHAR>(path[i]);
    lpszFilePath[path.size()] = 0;
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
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
