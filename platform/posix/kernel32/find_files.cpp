// Directory search. The last part of the pattern may hold `*` and `?`;
// such a pattern matches names without regard to case, as on Windows. A
// name without wildcards finds exactly the entry the host's own lookup of
// it gives, under the name that entry has on disk: on a case-sensitive disk
// another case is another file, on a case-insensitive one (exFAT, FAT, a
// case-folding folder) the same file. The matching entries are taken when
// the search starts, and FindNextFileW hands them out.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/posix/kernel32.h"
#include "platform/posix/kernel32/handle_table.h"
#include "platform/posix/kernel32/host_errors.h"
#include "platform/posix/kernel32/host_paths.h"
#include "platform/posix/kernel32/utf16_text.h"

namespace {

bool Matches(std::u16string_view pattern, std::u16string_view name)
{
    size_t p = 0, n = 0, starAt = std::u16string_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++p, ++n;
        } else if (starAt != std::u16string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

FILETIME FileTimeOf(const struct timespec& t)
{
    // FILETIME counts 100 ns steps from 1601-01-01.
    const uint64_t ticks = (static_cast<uint64_t>(t.tv_sec) + 11644473600ULL) * 10000000ULL + t.tv_nsec / 100;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

bool FillEntry(int dirfd, const char* name, const std::u16string& wideName, WIN32_FIND_DATAW& data)
{
    struct stat st;
    if (fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || wideName.size() >= MAX_PATH) return false;
    data = WIN32_FIND_DATAW{};
    data.dwFileAttributes = AttributesOfEntry(dirfd, name, st);
    data.ftCreationTime = FileTimeOf(st.st_mtim);
    data.ftLastAccessTime = FileTimeOf(st.st_atim);
    data.ftLastWriteTime = FileTimeOf(st.st_mtim);
    const uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size);
    for (size_t i = 0; i < wideName.size(); ++i) data.cFileName[i] = static_cast<WCHAR>(wideName[i]);
    return true;
}

bool SameEntry(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool FoldsEqual(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

// The on-disk name of the entry the host resolves name to, in dir: the name
// itself when an entry has it. Otherwise the file system resolved it to an
// entry of another name: one that differs in case only, or, when the
// folding goes beyond that, the entry that is the same file. Inode numbers
// alone cannot tell: a FUSE file system may give one file another number
// under every name it is looked up by.
std::string OnDiskName(DIR* dir, const std::string& name, const struct stat& found)
{
    std::u16string wanted;
    AppendHostName(name, wanted);
    std::vector<std::string> sameCase, sameFile;
    while (const dirent* entry = readdir(dir)) {
        if (name == entry->d_name) return name;
        std::u16string candidate;
        AppendHostName(entry->d_name, candidate);
        struct stat st;
        const bool same = fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && SameEntry(st, found);
        if (FoldsEqual(candidate, wanted)) sameCase.push_back(entry->d_name);
        if (same) sameFile.push_back(entry->d_name);
    }
    for (const std::string& n : sameCase)
        if (sameCase.size() == 1 || std::find(sameFile.begin(), sameFile.end(), n) != sameFile.end()) return n;
    if (!sameFile.empty()) return sameFile.front();
    return sameCase.empty() ? name : sameCase.front();
}

}  // namespace

HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData)
{
    std::string path;
    if (!HostPath(lpFileName, true, path)) return INVALID_HANDLE_VALUE;
    const auto slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    std::u16string pattern;
    AppendHostName(last, pattern);
    if (folder.find_first_of("*?") != std::string::npos) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    if (pattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (pattern == u"*.*") pattern.resize(1);  // "*.*" matches every name, as "*"

    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    auto search = std::make_unique<KernelObject>();
    search->kind = KernelObject::FileSearch;
    search->fd = -1;
    search->next = 0;
    if (pattern.find_first_of(u"*?") == std::u16string::npos) {
        struct stat found;
        std::u16string name;
        WIN32_FIND_DATAW data;
        if (fstatat(dirfd(dir), last.c_str(), &found, AT_SYMLINK_NOFOLLOW) == 0) {
            const std::string onDisk = OnDiskName(dir, last, found);
            AppendHostName(onDisk, name);
            if (FillEntry(dirfd(dir), onDisk.c_str(), name, data)) search->entries.push_back(data);
        }
    } else {
        while (const dirent* entry = readdir(dir)) {
            std::u16string name;
            AppendHostName(entry->d_name, name);
            WIN32_FIND_DATAW data;
            if (Matches(pattern, name) && FillEntry(dirfd(dir), entry->d_name, name, data)) search->entries.push_back(data);
        }
    }
    closedir(dir);
    // "." and ".." lead, as Windows lists them.
    std::stable_partition(search->entries.begin(), search->entries.end(), [](const WIN32_FIND_DATAW& d) {
        return std::wcscmp(d.cFileName, L".") == 0 || std::wcscmp(d.cFileName, L"..") == 0;
    });
    if (search->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *lpFindFileData = search->entries[0];
    search->next = 1;
    SetLastError(ERROR_SUCCESS);
    return AddHandle(std::move(search));
}

BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData)
{
    KernelObject* search = FindHandle(hFindFile, KernelObject::FileSearch);
    if (search == nullptr) return FALSE;
    if (search->next >= search->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *lpFindFileData = search->entries[search->next++];
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile)
{
    if (FindHandle(hFindFile, KernelObject::FileSearch) == nullptr) return FALSE;
    TakeHandle(hFindFile);
    return TRUE;
}
