#include "verify/platform.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

// Reads bypass the system's cache (FILE_FLAG_NO_BUFFERING), with two
// overlapped reads in flight so that the disk reads the next block while
// the last one is looked at. Unbuffered reads want sector-aligned buffers
// and sizes: VirtualAlloc's buffers are page-aligned, and READ_BLOCK is a
// multiple of any sector size.
struct DiskRead {
    HANDLE file;
    long long size;
    long long nextOffset;  // of the next read to start
    unsigned char* buffers[2];
    OVERLAPPED reads[2];
    bool pending[2];
    DWORD failed[2];       // a read that failed as it started: its error
    int current;         // the buffer whose read is waited for next
    bool handedOut;      // the other buffer is with the caller
};

namespace {

std::wstring Wide(const std::string& text)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string Utf8(const wchar_t* text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    out.resize(static_cast<size_t>(n - 1));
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
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_IO_DEVICE: return "el disco da un error de lectura";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return "no hay memoria";
    default: return "error " + std::to_string(error) + " de Windows";
    }
}

void StartRead(DiskRead* d, int i)
{
    d->pending[i] = false;
    if (d->nextOffset >= d->size) return;
    OVERLAPPED& o = d->reads[i];
    HANDLE event = o.hEvent;
    o = OVERLAPPED{};
    o.hEvent = event;
    o.Offset = static_cast<DWORD>(d->nextOffset);
    o.OffsetHigh = static_cast<DWORD>(d->nextOffset >> 32);
    d->nextOffset += READ_BLOCK;
    d->pending[i] = true;
    d->failed[i] = ERROR_SUCCESS;
    // A read that fails as it starts never signals its event: keep its
    // error for the wait.
    if (!ReadFile(d->file, d->buffers[i], static_cast<DWORD>(READ_BLOCK), nullptr, &o) &&
        GetLastError() != ERROR_IO_PENDING)
        d->failed[i] = GetLastError();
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
    for (int i = 0; i < 2; ++i) {
        d->buffers[i] = static_cast<unsigned char*>(
            VirtualAlloc(nullptr, READ_BLOCK, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        d->reads[i].hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (d->buffers[i] == nullptr || d->reads[i].hEvent == nullptr) {
            error = "no hay memoria";
            CloseDiskRead(d);
            return nullptr;
        }
    }
    StartRead(d, 0);
    StartRead(d, 1);
    return d;
}

long long DiskReadSize(const DiskRead* file) { return file->size; }

bool ReadNextBlock(DiskRead* d, const unsigned char** data, std::size_t* size, std::string& error)
{
    // The buffer the caller has finished with takes the next read.
    if (d->handedOut) StartRead(d, 1 - d->current);
    d->handedOut = false;
    *data = d->buffers[d->current];
    *size = 0;
    if (!d->pending[d->current]) return true;  // the end
    DWORD got = 0;
    const DWORD failed = d->failed[d->current];
    const BOOL ok = failed == ERROR_SUCCESS && GetOverlappedResult(d->file, &d->reads[d->current], &got, TRUE);
    const DWORD why = ok ? ERROR_SUCCESS : failed != ERROR_SUCCESS ? failed : GetLastError();
    d->pending[d->current] = false;
    if (!ok && why != ERROR_HANDLE_EOF) {
        error = Reason(why);
        return false;
    }
    *size = ok ? got : 0;
    d->current = 1 - d->current;
    d->handedOut = true;
    return true;
}

void CloseDiskRead(DiskRead* d)
{
    if (d == nullptr) return;
    if (d->file != nullptr && d->file != INVALID_HANDLE_VALUE) {
        CancelIo(d->file);
        for (int i = 0; i < 2; ++i) {
            DWORD got;
            if (d->pending[i] && d->failed[i] == ERROR_SUCCESS) GetOverlappedResult(d->file, &d->reads[i], &got, TRUE);
        }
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
