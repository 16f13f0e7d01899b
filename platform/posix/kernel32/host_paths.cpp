/*
 * Converts Windows-form wide paths into host byte paths and back, and backs the file calls with
 * host checks: whether a path's folder exists, whether others hold a file open, which attributes
 * an entry shows, and deletion through an open descriptor. DeleteOpenedEntry builds on
 * OthersHoldOpen and PathOfFd, and sets the last error on each path where it fails.
 */
#include "platform/posix/kernel32/host_paths.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cerrno>

#include "platform/posix/kernel32.h"
#include "platform/posix/kernel32/host_errors.h"
#include "platform/posix/kernel32/utf16_text.h"

bool HostPath(LPCWSTR path, bool allowWildcards, std::string& out)
{
    out.clear();
    if (path == nullptr || path[0] == 0) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    std::u16string units = WideUnits(path);
    // Control characters and "<>| are refused, wildcards unless allowed; each backslash becomes a
    // slash in place before conversion.
    for (char16_t& u : units) {
        const bool wildcard = u == u'*' || u == u'?';
        if (u < 0x20 || u == u'"' || u == u'<' || u == u'>' || u == u'|' || (wildcard && !allowWildcards)) {
            SetLastError(ERROR_INVALID_NAME);
            return false;
        }
        if (u == u'\\') u = u'/';
    }
    // A name that cannot become host bytes fails as ERROR_INVALID_NAME.
    if (!HostNameToUtf8(units, out)) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    return true;
}

std::u16string WindowsFormOfHostPath(const std::string& hostPath)
{
    std::u16string path;
    AppendHostName(hostPath, path);
    for (char16_t& u : path)
        if (u == u'/') u = u'\\';
    return path;
}

void SetNotFoundError(const std::string& hostPath)
{
    const auto slash = hostPath.find_last_of('/');
    // The folder of "a" is ".", of "/a" is "/", of "/x/a" is "/x".
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0                 ? std::string("/")
                                                            : hostPath.substr(0, slash);
    struct stat st;
    const bool folderExists = stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    SetLastError(folderExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
}

bool OthersHoldOpen(int fd)
{
    // Restored below, so the probing fcntl calls leave the caller's errno as it was.
    const int saved = errno;
    bool held = false;
    if (fcntl(fd, F_SETLEASE, F_WRLCK) == 0) {
        // The lease is taken only as a test and dropped at once.
        fcntl(fd, F_SETLEASE, F_UNLCK);
    } else {
        // EAGAIN/EBUSY: another opener. Anything else (no lease support,
        // not the owner) says nothing about other openers.
        held = errno == EAGAIN || errno == EBUSY;
    }
    errno = saved;
    return held;
}

DWORD AttributesOfEntry(int dirfd, const char* name, const struct stat& linkStat)
{
    if (S_ISLNK(linkStat.st_mode)) {
        struct stat target;
        // Flags 0 follow the link; a broken link or one to a file gets only the reparse point bit.
        const bool toFolder = fstatat(dirfd, name, &target, 0) == 0 && S_ISDIR(target.st_mode);
        return FILE_ATTRIBUTE_REPARSE_POINT | (toFolder ? FILE_ATTRIBUTE_DIRECTORY : 0);
    }
    if (S_ISDIR(linkStat.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
    return FILE_ATTRIBUTE_ARCHIVE | ((linkStat.st_mode & S_IWUSR) ? 0 : FILE_ATTRIBUTE_READONLY);
}

bool PathOfFd(int fd, std::string& path)
{
    std::string link(4096, '\0');
    const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link.data(), link.size());
    // Fails when readlink fails, fills the whole buffer, or gives a target not starting with '/'.
    if (n <= 0 || static_cast<size_t>(n) >= link.size() || link[0] != '/') return false;
    link.resize(static_cast<size_t>(n));
    path = link;
    return true;
}

bool DeleteOpenedEntry(int fd)
{
    struct stat held, named;
    std::string path;
    if (fstat(fd, &held) != 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    // Folders and regular files without the owner's write bit are refused before anything is
    // touched.
    if (S_ISDIR(held.st_mode) || (S_ISREG(held.st_mode) && !(held.st_mode & S_IWUSR))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (S_ISREG(held.st_mode)) {
        // Opened read-only and non-blocking through /proc, so it reaches the file fd holds even
        // after a rename; when this open fails no sharing check is made.
        const int probe = open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        const bool others = probe >= 0 && OthersHoldOpen(probe);
        if (probe >= 0) close(probe);
        if (others) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return false;
        }
    }
    // st_nlink 0 means the file is already unlinked; lstat compares the entry at the path itself,
    // a link included, with what fd holds.
    if (held.st_nlink == 0 || !PathOfFd(fd, path) || lstat(path.c_str(), &named) != 0 ||
        named.st_dev != held.st_dev || named.st_ino != held.st_ino) {
        SetLastError(ERROR_FILE_NOT_FOUND);  // gone, or another entry has the name now
        return false;
    }
    if (unlink(path.c_str()) != 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    return true;
}
