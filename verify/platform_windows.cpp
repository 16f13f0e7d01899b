#include "verify/platform.h"

#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "verify/file_check.h"

// Reads bypass the system's cache (FILE_FLAG_NO_BUFFERING), with the next
// block read while the last one is looked at (overlapped reads into two
// buffers). Unbuffered reads want sector-aligned offsets, sizes and
// buffers: VirtualAlloc's buffers are page-aligned, a read starts at the
// 4096-byte boundary at or before the offset asked for and is a multiple
// of 4096 long, which is a multiple of any sector size.
namespace {
constexpr long long kAlign = 4096;
constexpr std::size_t kBufferBytes = READ_BLOCK + kAlign;
}  // namespace

struct DiskRead {
    HANDLE file;
    long long size;
    long long allocated;
    unsigned char* buffers[2];
    OVERLAPPED reads[2];
    bool pending[2];         // a read into the buffer is under way
    DWORD failedAtStart[2];  // a read that failed as it started: its error
    long long from[2];       // where the pending read starts
    int ahead;               // the buffer of the read started ahead; -1 when none
};

namespace {

// Names travel as WTF-8: UTF-8 that also carries a lone surrogate (which
// an NTFS name may hold) as its three-byte form, so that no name is lost on
// the way to the report and back to CreateFileW. The report then gives such
// a name's bytes in hex, as it does a POSIX name that is not UTF-8.
std::wstring Wide(const std::string& text)
{
    std::wstring out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t j) { return j < text.size() ? static_cast<unsigned char>(text[j]) : 0u; };
        const unsigned c = byte(i);
        const bool follows1 = (byte(i + 1) & 0xC0) == 0x80, follows2 = follows1 && (byte(i + 2) & 0xC0) == 0x80;
        unsigned long code;
        if (c < 0x80) code = c, i += 1;
        else if (c >= 0xC2 && c < 0xE0 && follows1) code = (c & 0x1F) << 6 | (byte(i + 1) & 0x3F), i += 2;
        else if (c >= 0xE0 && c < 0xF0 && follows2)
            code = (c & 0x0F) << 12 | (byte(i + 1) & 0x3F) << 6 | (byte(i + 2) & 0x3F), i += 3;
        else if (c >= 0xF0 && c < 0xF5 && follows2 && (byte(i + 3) & 0xC0) == 0x80)
            code = (c & 0x07) << 18 | (byte(i + 1) & 0x3F) << 12 | (byte(i + 2) & 0x3F) << 6 | (byte(i + 3) & 0x3F), i += 4;
        else code = 0xFFFD, i += 1;  // no name we made holds it
        if (code >= 0x10000) {
            out += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<wchar_t>(code);
        }
    }
    return out;
}

std::string Utf8(const wchar_t* text)
{
    std::string out;
    for (; *text != 0; ++text) {
        unsigned long code = static_cast<unsigned short>(*text);
        if (code >= 0xD800 && code < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<unsigned short>(text[1]) - 0xDC00);
            ++text;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {  // a lone surrogate too
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | code >> 18);
            out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::string Reason(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return "no existe";
    case ERROR_ACCESS_DENIED: return "no hay permiso para leerlo";
    case ERROR_SHARING_VIOLATION: return "otro programa lo tiene abierto";
    // What cannot be opened as a file at all (under Wine a Unix pipe or
    // device) is refused with "the parameter is incorrect".
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_FUNCTION: return "no es un fichero";
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_NOT_READY:
    case ERROR_IO_DEVICE: return "el disco da un error de lectura";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return "no hay memoria";
    default: return "error " + std::to_string(error) + " de Windows";
    }
}

// Starts reading bytes at offset into buffer i, `into` bytes from its start.
void StartRead(DiskRead* d, int i, long long offset, DWORD bytes, long long into)
{
    OVERLAPPED& o = d->reads[i];
    HANDLE event = o.hEvent;
    o = OVERLAPPED{};
    o.hEvent = event;
    o.Offset = static_cast<DWORD>(offset);
    o.OffsetHigh = static_cast<DWORD>(offset >> 32);
    d->pending[i] = true;
    d->from[i] = offset;
    d->failedAtStart[i] = ERROR_SUCCESS;
    // A read that fails as it starts never signals its event: keep its
    // error for the wait.
    if (!ReadFile(d->file, d->buffers[i] + into, bytes, nullptr, &o) &&
        GetLastError() != ERROR_IO_PENDING)
        d->failedAtStart[i] = GetLastError();
}

// Waits for buffer i's read: the bytes read, 0 at the end of the file;
// false when it failed.
bool FinishRead(DiskRead* d, int i, DWORD* got)
{
    *got = 0;
    if (!d->pending[i]) return true;
    d->pending[i] = false;
    if (d->failedAtStart[i] != ERROR_SUCCESS) return d->failedAtStart[i] == ERROR_HANDLE_EOF;
    if (GetOverlappedResult(d->file, &d->reads[i], got, TRUE)) return true;
    *got = 0;
    return GetLastError() == ERROR_HANDLE_EOF;
}

// Drops the read started ahead, if any.
void DropAhead(DiskRead* d)
{
    if (d->ahead < 0) return;
    CancelIo(d->file);
    DWORD got;
    FinishRead(d, d->ahead, &got);
    d->ahead = -1;
}

// Writes out what the system still holds for the file; that needs a handle
// that may write. A file that cannot be opened so (read-only, on a
// read-only disk) has nothing waiting to be written by us anyway.
void FlushToDisk(const std::wstring& path)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    FlushFileBuffers(h);  // a request: the unbuffered reads come from the disk either way
    CloseHandle(h);
}

// What a handle that is not a file on a disk is, in words.
std::string NotAFile(DWORD type)
{
    switch (type) {
    case FILE_TYPE_PIPE: return "es una tuber\u00eda, no un fichero";
    case FILE_TYPE_CHAR: return "es un dispositivo, no un fichero";
    default: return "no es un fichero";
    }
}

}  // namespace

DiskRead* OpenDiskRead(const std::string& path, std::string& error)
{
    const std::wstring name = Wide(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = Reason(GetLastError());
        return nullptr;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        error = "es una carpeta";
        return nullptr;
    }
    // First a look that reads nothing (no access asked, overlapped: nothing
    // waits on it), to refuse a pipe or a device before any read.
    HANDLE look = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (look == INVALID_HANDLE_VALUE) {
        error = Reason(GetLastError());
        return nullptr;
    }
    const DWORD type = GetFileType(look);
    CloseHandle(look);
    if (type != FILE_TYPE_DISK) {
        error = NotAFile(type);
        return nullptr;
    }
    FlushToDisk(name);
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_NO_BUFFERING | FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_OVERLAPPED, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = Reason(GetLastError());
        return nullptr;
    }
    LARGE_INTEGER size;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
        error = "no es un fichero";
        CloseHandle(file);
        return nullptr;
    }
    DiskRead* d = new DiskRead{};
    d->file = file;
    d->size = size.QuadPart;
    d->ahead = -1;
    // What the file system keeps: less than the size for a sparse or
    // compressed file. GetCompressedFileSizeW says so on Windows; under
    // Wine it gives the length, and the handle's AllocationSize (the
    // host's block count) tells the holes. The smaller of the two.
    DWORD high = 0;
    const DWORD low = GetCompressedFileSizeW(name.c_str(), &high);
    d->allocated = low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR
                       ? -1
                       : static_cast<long long>(static_cast<unsigned long long>(high) << 32 | low);
    FILE_STANDARD_INFO standard;
    if (GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) &&
        standard.AllocationSize.QuadPart >= 0 &&
        (d->allocated < 0 || standard.AllocationSize.QuadPart < d->allocated))
        d->allocated = standard.AllocationSize.QuadPart;
    for (int i = 0; i < 2; ++i) {
        d->buffers[i] = static_cast<unsigned char*>(
            VirtualAlloc(nullptr, kBufferBytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        d->reads[i].hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (d->buffers[i] == nullptr || d->reads[i].hEvent == nullptr) {
            error = "no hay memoria";
            CloseDiskRead(d);
            return nullptr;
        }
    }
    return d;
}

long long DiskReadSize(const DiskRead* file) { return file->size; }

long long DiskReadAllocated(const DiskRead* file) { return file->allocated; }

// GetCompressedFileSizeW already counts compression in what it keeps.
long long DiskReadCompressed(const DiskRead*) { return -1; }

std::size_t ReadDiskAt(DiskRead* d, long long offset, std::size_t bytes, bool ahead, const unsigned char** data,
                       bool* failed)
{
    *failed = false;
    if (bytes > READ_BLOCK) bytes = READ_BLOCK;
    const long long start = offset / kAlign * kAlign;  // where the reads start
    const long long skip = offset - start;
    const long long need = skip + static_cast<long long>(bytes);
    auto rounded = [](long long n) { return static_cast<DWORD>((n + kAlign - 1) / kAlign * kAlign); };
    // The read started ahead is this one, or is dropped; then the buffer
    // handed out last is free, and so is the other.
    int i;
    if (d->ahead >= 0 && d->from[d->ahead] == start && need <= static_cast<long long>(READ_BLOCK)) {
        i = d->ahead;
        d->ahead = -1;
    } else {
        DropAhead(d);
        i = 0;
        StartRead(d, i, start, rounded(need), 0);
    }
    DWORD got = 0;
    bool ok = FinishRead(d, i, &got);
    long long have = ok ? static_cast<long long>(got) : 0;  // bytes from start
    // A short read is not the whole: the rest is read again, from the
    // aligned place at or before where it stopped, until the end of the
    // file, an error or no progress.
    while (ok && got > 0 && have < need) {
        const long long at = have / kAlign * kAlign;
        StartRead(d, i, start + at, rounded(need - at), at);
        ok = FinishRead(d, i, &got);
        if (!ok || got == 0 || at + static_cast<long long>(got) <= have) break;
        have = at + static_cast<long long>(got);
    }
    *failed = !ok;
    *data = d->buffers[i] + skip;
    const long long n = have > skip ? std::min<long long>(have - skip, static_cast<long long>(bytes)) : 0;
    const long long next = offset + static_cast<long long>(bytes);
    if (ahead && ok && n == static_cast<long long>(bytes) && next % kAlign == 0 && next < d->size) {
        d->ahead = 1 - i;
        StartRead(d, d->ahead, next, static_cast<DWORD>(READ_BLOCK), 0);
    }
    return static_cast<std::size_t>(n);
}

void CloseDiskRead(DiskRead* d)
{
    if (d == nullptr) return;
    if (d->file != nullptr && d->file != INVALID_HANDLE_VALUE) {
        DropAhead(d);
        CloseHandle(d->file);
    }
    for (int i = 0; i < 2; ++i) {
        if (d->buffers[i] != nullptr) VirtualFree(d->buffers[i], 0, MEM_RELEASE);
        if (d->reads[i].hEvent != nullptr) CloseHandle(d->reads[i].hEvent);
    }
    delete d;
}

const char* ProgramName() { return "ColmatronVerify"; }

// The command line as Windows gives it, in UTF-16, not argv's ANSI, so no
// file name is lost to the code page.
std::vector<std::string> CommandLineArguments(int, char**)
{
    std::vector<std::string> out;
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (args == nullptr) return out;
    for (int i = 1; i < count; ++i) out.push_back(Utf8(args[i]));
    LocalFree(args);
    return out;
}

void WriteText(std::FILE* stream, const std::string& text)
{
    HANDLE console = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode;
    if (GetConsoleMode(console, &mode)) {
        std::fflush(stream);
        const std::wstring wide = Wide(text);
        DWORD written;
        WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    std::fputs(text.c_str(), stream);
    std::fflush(stream);
}

namespace {
UINT savedOutputCodePage = 0;
void RestoreCodePage() { SetConsoleOutputCP(savedOutputCodePage); }
}  // namespace

bool SetUpConsole()
{
    savedOutputCodePage = GetConsoleOutputCP();
    if (savedOutputCodePage != 0 && SetConsoleOutputCP(CP_UTF8)) atexit(RestoreCodePage);
    DWORD mode;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

// A console whose only process is this one was made for it: Explorer
// started it (a double click, or files dropped on it). From a prompt the
// prompt's own process shares the console.
bool StartedOnItsOwn()
{
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

bool AskForFile(std::string& path)
{
    // The folder the program is in: where a filler file is written.
    wchar_t folder[MAX_PATH] = L"";
    const DWORD n = GetModuleFileNameW(nullptr, folder, MAX_PATH);
    if (n > 0 && n < MAX_PATH) {
        wchar_t* slash = wcsrchr(folder, L'\\');
        if (slash != nullptr) *slash = L'\0';
    } else {
        folder[0] = L'\0';
    }
    wchar_t chosen[32768] = L"";
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetConsoleWindow();
    ofn.lpstrFilter = L"Ficheros de relleno (*.bin)\0*.bin\0Todos los ficheros (*.*)\0*.*\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = chosen;
    ofn.nMaxFile = sizeof chosen / sizeof chosen[0];
    ofn.lpstrInitialDir = folder[0] != L'\0' ? folder : nullptr;
    ofn.lpstrTitle = L"Colmatron: elija el fichero que comprobar";
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&ofn)) return false;
    path = Utf8(chosen);
    return !path.empty();
}

void WaitForKeyToClose()
{
    WriteText(stdout, "\nPulse una tecla para cerrar.\n");
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    // Keys pressed while the files were checked do not count.
    FlushConsoleInputBuffer(input);
    INPUT_RECORD record;
    DWORD read = 0;
    while (ReadConsoleInputW(input, &record, 1, &read) && read == 1) {
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
    }
}
