#include "fill/fill_target.h"

#include <string>

#include "fill/filler_file.h"
#include "fill/run_state.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool SameText(const std::wstring& a, const std::wstring& b, BOOL ignoreCase)
{
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                ignoreCase) == CSTR_EQUAL;
}

// The full path the system gives an open handle, or empty.
std::wstring FinalPath(HANDLE handle)
{
    WCHAR path[1024];
    const DWORD n = GetFinalPathNameByHandleW(handle, path, 1024, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    return n == 0 || n >= 1024 ? std::wstring() : std::wstring(path, n);
}

// The folder as GetFinalPathNameByHandleW names it, with a trailing
// backslash: the form every handle of the run is compared with.
std::wstring FinalFolder(const std::wstring& folder)
{
    HANDLE handle = CreateFileW(folder.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::wstring();
    std::wstring path = FinalPath(handle);
    CloseHandle(handle);
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    return path;
}

std::wstring NameOf(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }

// Whether a handle leads to the chosen file itself: the folder's entry of
// the typed name, or the entry that name resolved to when the run started.
bool LeadsToTarget(HANDLE handle)
{
    const std::wstring path = FinalPath(handle);
    if (path.empty()) return false;
    if (path == runState.targetFolder + NameOf(runState.target)) return true;
    return !runState.earlier.empty() && path == runState.targetFolder + NameOf(runState.earlier);
}

}  // namespace

void ChooseTarget()
{
    runState.target.clear();
    runState.earlier.clear();
    runState.targetFolder.clear();
    const std::wstring path = TargetPath();
    if (path.empty()) return;
    const std::wstring folder = path.substr(0, path.find_last_of(L'\\') + 1);

    WCHAR full[MAX_TARGET_PATH + 1];
    const DWORD n = GetFullPathNameW(path.c_str(), MAX_TARGET_PATH + 1, full, nullptr);
    if (n == 0 || n > MAX_TARGET_PATH) return;
    const std::wstring resolved(full, n);
    const std::wstring name = resolved.size() > folder.size() ? resolved.substr(folder.size()) : std::wstring();
    // The folder itself, or a path outside it.
    if (name.empty() || name.find(L'\\') != std::wstring::npos || !SameText(resolved.substr(0, folder.size()), folder, TRUE))
        return;

    std::wstring earlier;
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(resolved.c_str(), &data);
    if (search != INVALID_HANDLE_VALUE) {
        bool alias = false;
        // On Windows the search also matches 8.3 short names: an entry of
        // another name makes the typed name that entry's alias, and every
        // step would reach a file the user did not name.
        do {
            if (SameText(data.cFileName, name, TRUE)) earlier = folder + data.cFileName;
            else alias = true;
        } while (!alias && FindNextFileW(search, &data));
        FindClose(search);
        if (alias) return;
    }
    const std::wstring finalFolder = FinalFolder(folder);
    if (finalFolder.empty()) return;
    runState.target = resolved;
    runState.earlier = earlier;
    runState.targetFolder = finalFolder;
}

EarlierFile ExamineEarlierFile()
{
    if (runState.earlier.empty()) return EarlierFile::None;
    const DWORD attributes = GetFileAttributesW(runState.earlier.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return EarlierFile::None;
    HANDLE entry = CreateFileW(runState.earlier.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // A file that cannot be read cannot be judged: it is asked about.
    if (entry == INVALID_HANDLE_VALUE) return EarlierFile::Other;
    EarlierFile found = EarlierFile::None;
    if (GetFileType(entry) == FILE_TYPE_DISK && LeadsToTarget(entry))
        found = LooksLikeFillerFile(entry) ? EarlierFile::Filler : EarlierFile::Other;
    CloseHandle(entry);
    return found;
}

bool RemoveEarlierFile()
{
    if (runState.earlier.empty()) return true;
    // Judged again now, not only when Play asked: the file may have changed.
    if (!runState.replaceAnyEarlier && ExamineEarlierFile() == EarlierFile::Other) return false;
    // The entry itself, not where a link of it leads; a folder does not
    // open this way at all.
    HANDLE entry = CreateFileW(runState.earlier.c_str(), DELETE | FILE_WRITE_ATTRIBUTES, kShareAll, nullptr,
                               OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (entry == INVALID_HANDLE_VALUE) return true;
    // A name that denotes a pipe or a device is no earlier file: it stays,
    // and no chunk is written into it either.
    if (GetFileType(entry) == FILE_TYPE_DISK && LeadsToTarget(entry)) {
        FILE_BASIC_INFO basic = {};
        basic.FileAttributes = FILE_ATTRIBUTE_ARCHIVE;  // read-only would refuse the delete
        SetFileInformationByHandle(entry, FileBasicInfo, &basic, sizeof basic);
        FILE_DISPOSITION_INFO dispose = {TRUE};
        SetFileInformationByHandle(entry, FileDispositionInfo, &dispose, sizeof dispose);  // a failure leaves the file
    }
    CloseHandle(entry);
    return true;
}

HANDLE OpenFillerFile()
{
    SECURITY_ATTRIBUTES security = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const DWORD access = GENERIC_READ | GENERIC_WRITE;
    // Open, else create, each in one step. Not OPEN_ALWAYS: a link that
    // leads nowhere would have Windows create the file where it leads;
    // CREATE_NEW never follows one. An entry that comes or goes between the
    // two steps sends the open round again.
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 3; ++attempt) {
        file = CreateFileW(runState.target.c_str(), access, 0, &security, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_NOT_FOUND) break;
        file = CreateFileW(runState.target.c_str(), access, 0, &security, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) break;
    }
    // An entry that is there but never opens (under Wine a link that leads
    // nowhere) holds the name against us: to the user, access is denied.
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) SetLastError(ERROR_ACCESS_DENIED);
    if (file == INVALID_HANDLE_VALUE) return file;
    FILE_STANDARD_INFO info;
    if (!LeadsToTarget(file) || !GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info) ||
        info.NumberOfLinks != 1) {
        CloseHandle(file);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}
