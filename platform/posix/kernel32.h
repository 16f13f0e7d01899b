// KERNEL32 of the stand-in: files, module path, time, text conversion,
// version, libraries and process exit.
#pragma once

#include "platform/posix/win32_types.h"

// ---- errors
DWORD GetLastError();
// On Windows the last error belongs to the thread, and any later call may overwrite it. A program
// must read it with GetLastError straight after the call that failed.
void SetLastError(DWORD error);

// These are Windows' own error numbers, kept so that a program can compare against them. They are
// not listed in numeric order: 39 comes after 55.
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_PROTECT 19L
#define ERROR_NOT_READY 21L
#define ERROR_CRC 23L
#define ERROR_WRITE_FAULT 29L
#define ERROR_GEN_FAILURE 31L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_LOCK_VIOLATION 33L
#define ERROR_DEV_NOT_EXIST 55L
#define ERROR_HANDLE_DISK_FULL 39L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_DISK_FULL 112L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_FILE_TOO_LARGE 223L
#define ERROR_DIRECTORY 267L
#define ERROR_INVALID_FLAGS 1004L
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#define ERROR_IO_DEVICE 1117L
#define ERROR_CANT_RESOLVE_FILENAME 1921L

// ---- files
typedef struct _SECURITY_ATTRIBUTES {
    // As on Windows, the caller sets nLength to the size of the structure.
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

typedef struct _OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    // Offset and OffsetHigh are the two 32-bit halves of one 64-bit position. For example,
    // position 0x100000010 is OffsetHigh 1 and Offset 0x10.
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

typedef struct _WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    // The file size is split the same way: the size is nFileSizeHigh * 2^32 + nFileSizeLow.
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];
    WCHAR cAlternateFileName[14];
} WIN32_FIND_DATAW, *LPWIN32_FIND_DATAW;

// Casting -1 through LONG_PTR gives all bits set at pointer width, which differs from null.
// CreateFileW and FindFirstFileW report failure with this value, not with null.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
// This is the same 0xFFFFFFFF as a valid low half of a position. When lpDistanceToMoveHigh is
// passed, a caller tells failure apart by checking GetLastError as well.
#define INVALID_SET_FILE_POINTER ((DWORD)-1)

// Access rights are bit flags and are combined with |.
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define DELETE 0x00010000u
#define FILE_READ_ATTRIBUTES 0x80u
#define FILE_WRITE_ATTRIBUTES 0x100u
#define FILE_SHARE_READ 0x1
#define FILE_SHARE_WRITE 0x2
#define FILE_SHARE_DELETE 0x4
// Creation dispositions are counted values from 1 to 5, not bits: exactly one is passed.
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_ATTRIBUTE_READONLY 0x1
#define FILE_ATTRIBUTE_HIDDEN 0x2
#define FILE_ATTRIBUTE_SYSTEM 0x4
#define FILE_ATTRIBUTE_DIRECTORY 0x10
#define FILE_ATTRIBUTE_ARCHIVE 0x20
#define FILE_ATTRIBUTE_DEVICE 0x40
// On Windows, FILE_ATTRIBUTE_NORMAL is valid only when used alone.
#define FILE_ATTRIBUTE_NORMAL 0x80
#define FILE_ATTRIBUTE_REPARSE_POINT 0x400
// These flags sit in the high bits of the same dwFlagsAndAttributes word as the attribute bits.
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u
#define FILE_FLAG_OPEN_REPARSE_POINT 0x00200000u
#define FILE_TYPE_UNKNOWN 0
#define FILE_TYPE_DISK 1
#define FILE_TYPE_CHAR 2
#define FILE_TYPE_PIPE 3
// These are the move methods for SetFilePointer and SetFilePointerEx: the distance is measured
// from the start, the current position or the end.
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

BOOL SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes);
DWORD GetFileAttributesW(LPCWSTR lpFileName);
HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData);
BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData);
BOOL FindClose(HANDLE hFindFile);
BOOL DeleteFileW(LPCWSTR lpFileName);
HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
DWORD GetFileType(HANDLE hFile);
// The distance is a 32-bit low half plus an optional high half. SetFilePointerEx takes the whole
// 64 bits at once in a LARGE_INTEGER.
DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod);
BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                      DWORD dwMoveMethod);
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped);
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped);
BOOL SetEndOfFile(HANDLE hFile);
BOOL FlushFileBuffers(HANDLE hFile);
BOOL GetDiskFreeSpaceExW(LPCWSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                         PULARGE_INTEGER lpTotalNumberOfBytes, PULARGE_INTEGER lpTotalNumberOfFreeBytes);
BOOL CloseHandle(HANDLE hObject);

// A one-byte flag, used where Windows lays out a single byte in the structures below.
typedef unsigned char BOOLEAN;
// The values are Windows' own, with the gap before 4 kept, so a caller passing Windows' constants
// gets the class it means.
typedef enum _FILE_INFO_BY_HANDLE_CLASS {
    FileBasicInfo = 0,
    FileStandardInfo = 1,
    FileDispositionInfo = 4
} FILE_INFO_BY_HANDLE_CLASS;
typedef struct _FILE_STANDARD_INFO {
    LARGE_INTEGER AllocationSize;
    LARGE_INTEGER EndOfFile;
    DWORD NumberOfLinks;
    BOOLEAN DeletePending;
    BOOLEAN Directory;
} FILE_STANDARD_INFO;
// Standard information only.
BOOL GetFileInformationByHandleEx(HANDLE hFile, FILE_INFO_BY_HANDLE_CLASS FileInformationClass, LPVOID lpFileInformation,
                                  DWORD dwBufferSize);
typedef struct _FILE_BASIC_INFO {
    LARGE_INTEGER CreationTime;
    LARGE_INTEGER LastAccessTime;
    LARGE_INTEGER LastWriteTime;
    LARGE_INTEGER ChangeTime;
    DWORD FileAttributes;
} FILE_BASIC_INFO;
typedef struct _FILE_DISPOSITION_INFO {
    BOOLEAN DeleteFile;
} FILE_DISPOSITION_INFO;
// Basic information changes only the attributes (0: keep them); a
// disposition to delete removes the name when the handle is closed.
BOOL SetFileInformationByHandle(HANDLE hFile, FILE_INFO_BY_HANDLE_CLASS FileInformationClass, LPVOID lpFileInformation,
                                DWORD dwBufferSize);

// The full path of an open handle: the host path it reaches now, in the
// stand-in's Windows form (as GetModuleFileNameW shows paths); the flags
// (VOLUME_NAME_DOS, FILE_NAME_NORMALIZED) change nothing here.
#define FILE_NAME_NORMALIZED 0x0
// Both flags are 0, so any mix of them passes as 0.
#define VOLUME_NAME_DOS 0x0
DWORD GetFinalPathNameByHandleW(HANDLE hFile, LPWSTR lpszFilePath, DWORD cchFilePath, DWORD dwFlags);

// "." and ".." are resolved and a relative path is made absolute; every
// other part is kept as it stands, since the host's lookup keeps trailing
// dots and spaces that Windows would drop.
DWORD GetFullPathNameW(LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer, LPWSTR* lpFilePart);

// ---- module, libraries, process
DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);
HMODULE GetModuleHandleW(LPCWSTR lpModuleName);
HMODULE LoadLibraryA(LPCSTR lpLibFileName);
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
BOOL FreeLibrary(HMODULE hLibModule);
// The front-end's Shutdown is called from here, as Frontend's comment says, so the terminal is
// given back before the process ends.
[[noreturn]] void ExitProcess(UINT uExitCode);
// On Windows this returns a pseudo-handle for the calling process, which needs no CloseHandle.
HANDLE GetCurrentProcess();

// Process information: the power throttling state only. Windows has these
// calls from Windows 8 on, so a program that runs on older systems looks
// them up at run time (GetProcAddress on KERNEL32) rather than calling them.
typedef enum _PROCESS_INFORMATION_CLASS { ProcessPowerThrottling = 4 } PROCESS_INFORMATION_CLASS;
typedef struct _PROCESS_POWER_THROTTLING_STATE {
    // Version must be PROCESS_POWER_THROTTLING_CURRENT_VERSION. ControlMask picks the policies the
    // call manages, and StateMask turns each picked one on or off.
    ULONG Version;
    ULONG ControlMask;
    ULONG StateMask;
} PROCESS_POWER_THROTTLING_STATE, *PPROCESS_POWER_THROTTLING_STATE;
#define PROCESS_POWER_THROTTLING_CURRENT_VERSION 1
#define PROCESS_POWER_THROTTLING_EXECUTION_SPEED 0x1
#define PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION 0x4
BOOL SetProcessInformation(HANDLE hProcess, PROCESS_INFORMATION_CLASS ProcessInformationClass,
                           LPVOID ProcessInformation, DWORD ProcessInformationSize);
BOOL GetProcessInformation(HANDLE hProcess, PROCESS_INFORMATION_CLASS ProcessInformationClass,
                           LPVOID ProcessInformation, DWORD ProcessInformationSize);

typedef struct _OSVERSIONINFOA {
    // As on Windows, the caller sets dwOSVersionInfoSize to the size of the structure before
    // calling GetVersionExA.
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
} OSVERSIONINFOA, *LPOSVERSIONINFOA;
#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2
BOOL GetVersionExA(LPOSVERSIONINFOA lpVersionInformation);

// ---- time
void GetLocalTime(LPSYSTEMTIME lpSystemTime);
// All bits set. On Windows, Sleep(INFINITE) never returns.
#define INFINITE 0xFFFFFFFFu
void Sleep(DWORD dwMilliseconds);
// The count wraps after 2^32 milliseconds. An interval measured with unsigned subtraction, now -
// then, stays right across the wrap, and GetTickCount64 avoids it.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
// Dividing a difference of two counter readings by the frequency gives the time between them in
// seconds.
BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);

// ---- text: CP_ACP is Windows-1252 on the stand-in
#define CP_ACP 0
#define CP_UTF8 65001
#define MB_PRECOMPOSED 0x1
#define MB_ERR_INVALID_CHARS 0x8
#define WC_NO_BEST_FIT_CHARS 0x400
#define WC_ERR_INVALID_CHARS 0x80
UINT GetACP();
// On Windows, a byte count of -1 means the input is terminated and the terminator is counted. A
// wide buffer size of 0 asks only for the number of units needed.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar);
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar);

// Compares UTF-16 texts by code unit, optionally ignoring case as file names do.
#define CSTR_LESS_THAN 1
// The results are 1, 2 and 3, so subtracting 2 gives the sign of a C-style compare. For example,
// CSTR_LESS_THAN - 2 is -1.
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3
// As on Windows, a count of -1 means the text runs to its terminator.
int CompareStringOrdinal(LPCWSTR lpString1, int cchCount1, LPCWSTR lpString2, int cchCount2, BOOL bIgnoreCase);

// Works out nNumber * nNumerator / nDenominator with a wide intermediate and rounds the result. At
// the 96 dots per inch GetDeviceCaps reports, MulDiv(9, 96, 72) turns 9 points into 12 pixels.
int MulDiv(int nNumber, int nNumerator, int nDenominator);
