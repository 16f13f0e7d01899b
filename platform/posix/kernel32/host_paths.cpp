#include "platform/posix/kernel32/host_paths.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/posix/kernel32.h"
#include "platform/posix/kernel32/utf16_text.h"

bool HostPath(LPCWSTR path, bool allowWildcards, std::string& out)
{
    out.clear();
    if (path == nullptr || path[0] == 0) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    std::u16string units = WideUnits(path);
    for (char16_t& u : units) {
        const bool wildcard = u == u'*' || u == u'?';
        if (u < 0x20 || u == u'"' || u == u'<' || u == u'>' || u == u'|' || (wildcard && !allowWildcards)) {
            SetLastError(ERROR_INVALID_NAME);
            return false;
        }
        if (u == u'\\') u = u'/';
    }
    if (!AppendUtf8(units, true, out)) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    return true;
}

void SetNotFoundError(const std::string& hostPath)
{
    const auto slash = hostPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0                 ? std::string("/")
                                                            : hostPath.substr(0, slash);
    struct stat st;
    const bool folderExists = stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    SetLastError(folderExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
}

bool OthersHoldOpen(int fd)
{
    const int saved = errno;
    bool held = false;
    if (fcntl(fd, F_SETLEASE, F_WRLCK) == 0) {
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
        const bool toFolder = fstatat(dirfd, name, &target, 0) == 0 && S_ISDIR(target.st_mode);
        return FILE_ATTRIBUTE_REPARSE_POINT | (toFolder ? FILE_ATTRIBUTE_DIRECTORY : 0);
    }
    if (S_ISDIR(linkStat.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
    return FILE_ATTRIBUTE_ARCHIVE | ((linkStat.st_mode & S_IWUSR) ? 0 : FILE_ATTRIBUTE_READONLY);
}
