// Directory search. The last part of the pattern may hold `*` and `?`;
// names match without regard to case, as on Windows. The matching entries
// are taken when the search starts, and FindNextFileW hands them out.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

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

}  // namespace

HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData)
{
    std::string path;
    if (!HostPath(lpFileName, true, path)) return INVALID_HANDLE_VALUE;
    const auto slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::u16string pattern;
    AppendUtf16(slash == std::string::npos ? path : path.substr(slash + 1), false, pattern);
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
    while (const dirent* entry = readdir(dir)) {
        std::u16string name;
        AppendUtf16(entry->d_name, false, name);
        WIN32_FIND_DATAW data;
        if (Matches(pattern, name) && FillEntry(dirfd(dir), entry->d_name, name, data)) search->entries.push_back(data);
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
