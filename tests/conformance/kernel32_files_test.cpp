// KERNEL32 file calls as the fill uses them: open, seek, write, read, close,
// attributes, search and delete, with the error codes Windows gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/held_open.h"
#include "tests/support/scratch.h"

namespace {

// A Windows-form path beside the test executable (where the fill writes).
std::wstring BesideExecutable(const std::string& name)
{
    WCHAR module[1024];
    const DWORD n = GetModuleFileNameW(nullptr, module, 1024);
    std::wstring path(module, n);
    path.resize(path.find_last_of(L'\\') + 1);
    return path + std::wstring(name.begin(), name.end());
}

struct ScratchFile {
    std::string name = UniqueName("k32");
    ScratchPath cleanup{ExecutableDirectory() / name};
    std::wstring path = BesideExecutable(name);
};

// Wine keeps read-only in the Unix mode bits, which do not stop root from
// opening such a file for writing; Windows (and the stand-in) refuse.
bool UnderWine()
{
#ifdef _WIN32
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
#else
    return false;
#endif
}

HANDLE Open(const std::wstring& path, DWORD access, DWORD share, DWORD disposition)
{
    return CreateFileW(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

void MakeEmptyFile(const ScratchFile& file)
{
    HANDLE h = Open(file.path, GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
}

TEST(Kernel32Files, WriteSeekReadRoundTripAndHandleLifetime)
{
    ScratchFile file;
    SetLastError(12345);
    HANDLE h = Open(file.path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), 0u) << "a new file is not 'already exists'";
    EXPECT_EQ(GetFileType(h), static_cast<DWORD>(FILE_TYPE_DISK));

    LARGE_INTEGER at;
    at.QuadPart = 10;
    ASSERT_TRUE(SetFilePointerEx(h, at, nullptr, FILE_BEGIN));
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "hello", 5, &n, nullptr));
    EXPECT_EQ(n, 5u);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_FALSE(CloseHandle(h)) << "a closed handle is no handle";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    h = Open(file.path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    char bytes[32] = {};
    ASSERT_TRUE(ReadFile(h, bytes, sizeof bytes, &n, nullptr));
    ASSERT_EQ(n, 15u) << "OPEN_ALWAYS keeps the content; the gap reads as zeros";
    EXPECT_EQ(std::string(bytes, 15), std::string(10, '\0') + "hello");

    // SetFilePointer with a high part reaches past 4 GiB; without one it stays in 32 bits.
    LONG high = 1;
    EXPECT_EQ(SetFilePointer(h, 7, &high, FILE_BEGIN), 7u);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(SetFilePointer(h, -100, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    EXPECT_TRUE(CloseHandle(h));
}

TEST(Kernel32Files, EndOfFileIsSetAtThePointerAndNeedsWriteAccess)
{
    ScratchFile file;
    HANDLE h = Open(file.path, GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "0123456789", 10, &n, nullptr));
    LARGE_INTEGER at, end;
    const LARGE_INTEGER none = {};
    struct {
        LONGLONG pointer;
        std::string content;
    } const cuts[] = {{4, "0123"}, {6, std::string("0123\0\0", 6)}, {0, ""}};
    for (const auto& cut : cuts) {
        at.QuadPart = cut.pointer;
        ASSERT_TRUE(SetFilePointerEx(h, at, nullptr, FILE_BEGIN));
        EXPECT_TRUE(SetEndOfFile(h));
        ASSERT_TRUE(SetFilePointerEx(h, none, &end, FILE_END));
        EXPECT_EQ(end.QuadPart, cut.pointer);
        ASSERT_TRUE(SetFilePointerEx(h, none, nullptr, FILE_BEGIN));
        char bytes[16] = {};
        ASSERT_TRUE(ReadFile(h, bytes, sizeof bytes, &n, nullptr));
        EXPECT_EQ(std::string(bytes, n), cut.content);
    }
    CloseHandle(h);

    HANDLE reader = Open(file.path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    // Refused; the error differs (Windows documents access denied, Wine
    // says invalid handle), and nothing here depends on it.
    EXPECT_FALSE(SetEndOfFile(reader));
    CloseHandle(reader);
}

TEST(Kernel32Files, MissingFilesAndFoldersGiveTheirOwnErrors)
{
    const std::wstring missing = BesideExecutable(UniqueName("missing"));
    const std::wstring inMissingFolder = missing + L"\\file.bin";
    struct Case {
        const wchar_t* what;
        const std::wstring* path;
        DWORD error;
    } cases[] = {{L"file", &missing, ERROR_FILE_NOT_FOUND}, {L"folder", &inMissingFolder, ERROR_PATH_NOT_FOUND}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Open(*c.path, GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(GetFileAttributesW(c.path->c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_FALSE(DeleteFileW(c.path->c_str()));
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_FALSE(SetFileAttributesW(c.path->c_str(), FILE_ATTRIBUTE_ARCHIVE));
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(Kernel32Files, ReadOnlyFileRefusesWriteAndDeleteUntilReset)
{
    ScratchFile file;
    MakeEmptyFile(file);

    ASSERT_TRUE(SetFileAttributesW(file.path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(GetFileAttributesW(file.path.c_str()) & FILE_ATTRIBUTE_READONLY);
    HANDLE writer = Open(file.path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS);
    if (!UnderWine()) {
        EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    EXPECT_FALSE(DeleteFileW(file.path.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    ASSERT_TRUE(SetFileAttributesW(file.path.c_str(), FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_FALSE(GetFileAttributesW(file.path.c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(DeleteFileW(file.path.c_str()));
    EXPECT_EQ(GetFileAttributesW(file.path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Kernel32Files, FolderIsNeitherOpenedNorDeletedAsAFile)
{
    ScratchFile folder;
    ASSERT_TRUE(std::filesystem::create_directory(folder.cleanup.path));
    EXPECT_TRUE(GetFileAttributesW(folder.path.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(Open(folder.path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(DeleteFileW(folder.path.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(std::filesystem::is_directory(folder.cleanup.path));
}

// An open without sharing fails while anyone else has the file open, for
// reading or for writing, in this process or (on POSIX, where the stand-in
// has to find out) in another; so does a delete. Once they let go, it works.
TEST(Kernel32Files, OpenWithoutSharingFailsWhileTheFileIsOpenElsewhere)
{
    struct Case {
        const char* holder;
        bool otherProcess;
        DWORD access;
    } cases[] = {
        {"a handle of this process, reading", false, GENERIC_READ},
        {"a handle of this process, writing", false, GENERIC_WRITE},
#ifndef _WIN32
        {"another process, reading", true, GENERIC_READ},
        {"another process, writing", true, GENERIC_WRITE},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        ScratchFile file;
        HANDLE created = Open(file.path, GENERIC_WRITE, 0, CREATE_NEW);
        ASSERT_NE(created, INVALID_HANDLE_VALUE);
        CloseHandle(created);
        {
            std::unique_ptr<HeldOpenElsewhere> child;
            HANDLE other = INVALID_HANDLE_VALUE;
            if (c.otherProcess) {
                child = std::make_unique<HeldOpenElsewhere>(
                    file.cleanup.path, c.access == GENERIC_WRITE ? HeldOpenElsewhere::Writing : HeldOpenElsewhere::Reading);
            } else {
                other = Open(file.path, c.access, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
                ASSERT_NE(other, INVALID_HANDLE_VALUE);
            }
            EXPECT_EQ(Open(file.path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS), INVALID_HANDLE_VALUE);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
            EXPECT_FALSE(DeleteFileW(file.path.c_str())) << "no delete while open without delete sharing";
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
            if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
        }
        HANDLE mine = Open(file.path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS);
        EXPECT_NE(mine, INVALID_HANDLE_VALUE) << "free again once the other has let go";
        CloseHandle(mine);
    }
}

TEST(Kernel32Files, SearchMatchesWildcardsAndALiteralNameFindsTheEntryItResolvesTo)
{
    const std::string stem = UniqueName("find");
    ScratchPath a(ExecutableDirectory() / (stem + "-a.bin"));
    ScratchPath b(ExecutableDirectory() / (stem + "-b.txt"));
    for (const ScratchPath* p : {&a, &b}) {
        HANDLE h = Open(BesideExecutable(p->path.filename().string()), GENERIC_WRITE, 0, CREATE_NEW);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        CloseHandle(h);
    }
    auto names = [](const std::wstring& pattern) {
        std::vector<std::wstring> found;
        WIN32_FIND_DATAW data;
        HANDLE search = FindFirstFileW(pattern.c_str(), &data);
        if (search == INVALID_HANDLE_VALUE) return found;
        do found.push_back(data.cFileName);
        while (FindNextFileW(search, &data));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(search));
        return found;
    };
    const std::wstring wideStem(stem.begin(), stem.end());
    EXPECT_EQ(names(BesideExecutable(stem + "-*")).size(), 2u);
    EXPECT_EQ(names(BesideExecutable(stem + "-?.txt")), std::vector<std::wstring>{wideStem + L"-b.txt"});

    EXPECT_EQ(names(BesideExecutable(stem + "-a.bin")), std::vector<std::wstring>{wideStem + L"-a.bin"});
    EXPECT_EQ(names(BesideExecutable(stem + "-A*")), std::vector<std::wstring>{wideStem + L"-a.bin"})
        << "a pattern matches whatever the case";
    // A literal name in another case: Windows ignores case and reports the
    // stored name. On POSIX the host's own lookup decides, and the disk
    // these tests run on is case-sensitive, so it is another, missing file.
    const std::string upper = stem + "-A.BIN";
#ifdef _WIN32
    EXPECT_EQ(names(BesideExecutable(upper)), std::vector<std::wstring>{wideStem + L"-a.bin"});
#else
    EXPECT_EQ(names(BesideExecutable(upper)), std::vector<std::wstring>{});
#endif

    WIN32_FIND_DATAW data;
    EXPECT_EQ(FindFirstFileW(BesideExecutable(stem + "-c*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirstFileW(BesideExecutable(stem + "-nofolder\\*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// The platform's own resolution of a path: "." and ".." always; Windows
// also drops a name's trailing spaces and dots, where the POSIX host keeps
// them as part of the name.
TEST(Kernel32Files, FullPathResolvesDotsAndTrailingSpacesAsThePlatformDoes)
{
    const std::wstring folder = BesideExecutable("");  // with its backslash
    const std::wstring parent = folder.substr(0, folder.find_last_of(L'\\', folder.size() - 2));
#ifdef _WIN32
    const bool dropsTrailing = true;
#else
    const bool dropsTrailing = false;
#endif
    struct Case {
        const wchar_t* name;
        std::wstring full;
        const wchar_t* part;  // the file part; "": none; null: not looked at
    } const cases[] = {
        {L"a\\..\\b.bin", folder + L"b.bin", L"b.bin"},
        {L".\\b.bin", folder + L"b.bin", L"b.bin"},
        {L".", folder.substr(0, folder.size() - 1), nullptr},
        {L"..", parent, nullptr},
        {L"b.bin ", folder + (dropsTrailing ? L"b.bin" : L"b.bin "), dropsTrailing ? L"b.bin" : L"b.bin "},
        {L"b.bin. .", folder + (dropsTrailing ? L"b.bin" : L"b.bin. ."), dropsTrailing ? L"b.bin" : L"b.bin. ."},
        {L"...", folder + (dropsTrailing ? L"" : L"..."), dropsTrailing ? L"" : L"..."},
        {L"   ", folder + (dropsTrailing ? L"" : L"   "), dropsTrailing ? L"" : L"   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<wchar_t>::length(c.name)));
        const std::wstring path = folder + c.name;
        WCHAR full[1024];
        LPWSTR part = nullptr;
        const DWORD n = GetFullPathNameW(path.c_str(), 1024, full, &part);
        ASSERT_EQ(std::wstring(full, n), c.full);
        if (c.part != nullptr && c.part[0] == 0) {
            EXPECT_EQ(part, nullptr) << "a path that ends in a backslash has no file part";
        } else if (c.part != nullptr) {
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(std::wstring(part), c.part);
        }
        EXPECT_EQ(GetFullPathNameW(path.c_str(), n, full, &part), n + 1) << "too small: the size it needs";
    }
}

// A handle says where it leads, in the same form for a file and its
// folder; a folder opens only with backup semantics. Attributes and the
// delete go through the handle, and Windows refuses to delete a read-only
// file until its attribute is reset.
TEST(Kernel32Files, HandleSaysWhereItLeadsAndDeletesThroughItself)
{
    ScratchFile file;
    MakeEmptyFile(file);
    ASSERT_TRUE(SetFileAttributesW(file.path.c_str(), FILE_ATTRIBUTE_READONLY));

    const std::wstring folderPath = BesideExecutable("");
    const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    EXPECT_EQ(CreateFileW(folderPath.c_str(), 0, shareAll, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    HANDLE folder = CreateFileW(folderPath.c_str(), 0, shareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(folder, INVALID_HANDLE_VALUE);
    WCHAR where[1024];
    DWORD n = GetFinalPathNameByHandleW(folder, where, 1024, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    ASSERT_GT(n, 0u);
    const std::wstring folderFinal(where, n);
    CloseHandle(folder);

    HANDLE entry = CreateFileW(file.path.c_str(), DELETE | FILE_WRITE_ATTRIBUTES, shareAll, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    ASSERT_NE(entry, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileType(entry), static_cast<DWORD>(FILE_TYPE_DISK));
    n = GetFinalPathNameByHandleW(entry, where, 1024, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    EXPECT_EQ(std::wstring(where, n), folderFinal + L"\\" + std::wstring(file.name.begin(), file.name.end()));
    EXPECT_EQ(GetFinalPathNameByHandleW(entry, where, n, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS), n + 1);
    FILE_STANDARD_INFO info;
    ASSERT_TRUE(GetFileInformationByHandleEx(entry, FileStandardInfo, &info, sizeof info));
    EXPECT_EQ(info.NumberOfLinks, 1u);
    EXPECT_EQ(info.Directory, 0);

    FILE_DISPOSITION_INFO dispose = {TRUE};
    EXPECT_FALSE(SetFileInformationByHandle(entry, FileDispositionInfo, &dispose, sizeof dispose));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << "read-only";
    FILE_BASIC_INFO basic = {};
    basic.FileAttributes = FILE_ATTRIBUTE_ARCHIVE;
    EXPECT_TRUE(SetFileInformationByHandle(entry, FileBasicInfo, &basic, sizeof basic));
    EXPECT_TRUE(SetFileInformationByHandle(entry, FileDispositionInfo, &dispose, sizeof dispose));
    CloseHandle(entry);
    EXPECT_EQ(GetFileAttributesW(file.path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

#ifndef _WIN32
// POSIX only: a host name need not be UTF-8 (an old disk's Latin-1 "ñ" is
// the byte 0xF1). Each such byte shows as a lone surrogate and goes back
// as the same byte, so the file is found, opened and named again exactly.
TEST(Kernel32Files, HostNamesThatAreNotUtf8RoundTripThroughUtf16)
{
    const std::string stem = UniqueName("espa");
    const std::string raw = stem + "\xF1" "a";
    ScratchPath cleanup(ExecutableDirectory() / raw);
    std::ofstream(cleanup.path, std::ios::binary) << "latin";
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(BesideExecutable(stem + "*").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    FindClose(search);
    const std::wstring wide = std::wstring(stem.begin(), stem.end()) + L"\xDCF1" L"a";
    EXPECT_EQ(std::wstring(data.cFileName), wide);

    const std::wstring path = BesideExecutable("") + wide;
    WCHAR full[1024];
    const DWORD n = GetFullPathNameW(path.c_str(), 1024, full, nullptr);
    EXPECT_EQ(std::wstring(full, n), path);
    HANDLE h = Open(path, GENERIC_READ, 0, OPEN_EXISTING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char bytes[8] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(h, bytes, sizeof bytes, &read, nullptr));
    EXPECT_EQ(std::string(bytes, read), "latin");
    WCHAR where[1024];
    const DWORD m = GetFinalPathNameByHandleW(h, where, 1024, 0);
    EXPECT_EQ(std::wstring(where, m).substr(m - wide.size()), wide);
    CloseHandle(h);
    EXPECT_TRUE(DeleteFileW(path.c_str()));
    EXPECT_FALSE(std::filesystem::exists(cleanup.path));
}
#endif

TEST(Kernel32Files, ModulePathIsAbsoluteAndCutLikeWindows)
{
    WCHAR full[1024];
    const DWORD length = GetModuleFileNameW(nullptr, full, 1024);
    ASSERT_GT(length, 3u);
    const std::wstring path(full, length);
    EXPECT_EQ(path.find(L'/'), std::wstring::npos) << "Windows form";
    EXPECT_NE(path.find(L"test_conformance"), std::wstring::npos);

    // Exactly fits with its NUL: success.
    std::vector<WCHAR> buffer(length + 1, L'#');
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer.data(), length + 1), length);
    EXPECT_EQ(std::wstring(buffer.data()), path);

    // One unit short: cut, nSize returned. Windows since Vista (and the
    // stand-in) end the cut text with a NUL; Wine leaves the last unit.
    std::fill(buffer.begin(), buffer.end(), L'#');
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer.data(), length), length);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::wstring(buffer.data(), length - 1), path.substr(0, length - 1));
#ifndef _WIN32
    EXPECT_EQ(buffer[length - 1], L'\0');
#endif
}

// A flush sends what was written out to the disk: it needs a handle with
// write access (Wine refuses a read-only one with ERROR_ACCESS_DENIED, and
// an invalid one with ERROR_INVALID_HANDLE), and leaves the data and the
// file pointer as they were.
TEST(Kernel32Files, FlushNeedsWriteAccessAndKeepsTheData)
{
    ScratchFile file;
    HANDLE h = Open(file.path, GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::vector<char> data(1024 * 1024, 0);
    data.back() = 7;
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &written, nullptr));
    SetLastError(12345);
    EXPECT_TRUE(FlushFileBuffers(h));
    LARGE_INTEGER at;
    const LARGE_INTEGER none = {};
    ASSERT_TRUE(SetFilePointerEx(h, none, &at, FILE_CURRENT));
    EXPECT_EQ(at.QuadPart, 1024 * 1024) << "the pointer stays where the write left it";
    CloseHandle(h);
    EXPECT_EQ(std::filesystem::file_size(ExecutableDirectory() / file.name), 1024u * 1024u);

    HANDLE reader = Open(file.path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    SetLastError(0);
    EXPECT_FALSE(FlushFileBuffers(reader));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    CloseHandle(reader);

    SetLastError(0);
    EXPECT_FALSE(FlushFileBuffers(INVALID_HANDLE_VALUE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

// The free room of the disk that holds a folder: with or without a
// trailing backslash, any of the three results left out; a missing folder
// and a file are refused with their own errors (a missing last folder is
// ERROR_FILE_NOT_FOUND under Wine, one missing above it
// ERROR_PATH_NOT_FOUND). A file written and flushed
// there takes its room.
TEST(Kernel32Files, DiskFreeSpaceOfAFolderAndItsErrors)
{
    std::wstring folder = BesideExecutable("");
    ULARGE_INTEGER available, total, free;
    ASSERT_TRUE(GetDiskFreeSpaceExW(folder.c_str(), &available, &total, &free));
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_LE(free.QuadPart, total.QuadPart);
    EXPECT_LE(available.QuadPart, free.QuadPart);
    EXPECT_TRUE(GetDiskFreeSpaceExW(folder.substr(0, folder.size() - 1).c_str(), nullptr, nullptr, &free));
    EXPECT_TRUE(GetDiskFreeSpaceExW(folder.c_str(), nullptr, nullptr, nullptr));

    const struct {
        std::wstring path;
        DWORD error;
    } refused[] = {
        {BesideExecutable(UniqueName("missing")) + L"\\", ERROR_FILE_NOT_FOUND},  // as Wine answers
        {BesideExecutable(UniqueName("missing")) + L"\\inner\\", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& r : refused) {
        SetLastError(0);
        EXPECT_FALSE(GetDiskFreeSpaceExW(r.path.c_str(), &available, nullptr, nullptr));
        EXPECT_EQ(GetLastError(), r.error);
    }
    ScratchFile file;
    MakeEmptyFile(file);
    SetLastError(0);
    EXPECT_FALSE(GetDiskFreeSpaceExW(file.path.c_str(), &available, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DIRECTORY));
}

}  // namespace
