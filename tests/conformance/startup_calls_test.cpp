// The calls the program makes before it has a window: the version test,
// its module handle, COM, and the common controls, both directly and
// through COMCTL32.DLL loaded by name.
#include <gtest/gtest.h>

#include "platform/win32.h"

namespace {

TEST(StartupCalls, VersionIsOfTheNtFamily)
{
    OSVERSIONINFOA info{};
    // The size is written as a literal. The assert below ties it to sizeof(OSVERSIONINFOA), so a
    // different structure layout fails there rather than inside GetVersionExA.
    info.dwOSVersionInfoSize = 148;
    ASSERT_EQ(sizeof(OSVERSIONINFOA), 148u);
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    EXPECT_GE(info.dwMajorVersion, 5u);
    EXPECT_EQ(info.dwOSVersionInfoSize, 148u) << "the size stays as given";
}

TEST(StartupCalls, VersionRefusesAStructureOfAnotherSize)
{
    // 147 and 149 sit one on either side of 148, so only the exact size passes. The zeroed
    // structure lets any partial fill show up in dwPlatformId.
    for (DWORD size : {0u, 100u, 147u, 149u, 300u}) {
        OSVERSIONINFOA info{};
        info.dwOSVersionInfoSize = size;
        // Clearing the error first makes the checked code the one GetVersionExA set.
        SetLastError(0);
        EXPECT_FALSE(GetVersionExA(&info)) << size;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER)) << size;
        EXPECT_EQ(info.dwPlatformId, 0u) << size << ": nothing filled in";
    }
}

TEST(StartupCalls, ModuleHandleOfTheExecutable)
{
    HMODULE self = GetModuleHandleW(nullptr);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(GetModuleHandleW(nullptr), self) << "the same handle every time";
    WCHAR byHandle[MAX_PATH] = {};
    WCHAR byNull[MAX_PATH] = {};
    // Both calls must succeed before the names are compared, since two failed calls would leave
    // two empty buffers that compare equal.
    ASSERT_GT(GetModuleFileNameW(self, byHandle, MAX_PATH), 0u);
    ASSERT_GT(GetModuleFileNameW(nullptr, byNull, MAX_PATH), 0u);
    EXPECT_EQ(std::wstring(byHandle), std::wstring(byNull)) << "it names the running executable";
}

TEST(StartupCalls, CoInitializeTwiceThenBalance)
{
    // S_OK and S_FALSE each count as one initialisation, so two CoUninitialize calls are needed
    // before a third CoInitialize answers S_OK again. The first expectation requires that the
    // thread has no apartment when the test starts.
    EXPECT_EQ(CoInitialize(nullptr), S_OK) << "the thread's first apartment";
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE) << "already there";
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitialize(nullptr), S_OK) << "balanced: the apartment was closed";
    CoUninitialize();
}

TEST(StartupCalls, InitCommonControlsExWithTheProgramsFlags)
{
    // Both flag sets are taken as they stand; each must be accepted whole.
    for (DWORD flags : {0x706Fu, 0x9FFu}) {
        INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), flags};
        EXPECT_TRUE(InitCommonControlsEx(&icc)) << std::hex << flags;
    }
    // sizeof(INITCOMMONCONTROLSEX) is 8, so 0 and 4 fall short and 12 overshoots; each is refused
    // even with a valid class flag.
    for (DWORD size : {0u, 4u, 12u}) {
        INITCOMMONCONTROLSEX icc{size, ICC_PROGRESS_CLASS};
        EXPECT_FALSE(InitCommonControlsEx(&icc)) << "dwSize " << size;
    }
    InitCommonControls();
    HWND bar = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(bar, nullptr) << "the progress bar class is there";
    DestroyWindow(bar);
}

TEST(StartupCalls, ComctlLoadedByNameOffersInitCommonControlsEx)
{
    HMODULE comctl = LoadLibraryA("COMCTL32.DLL");
    ASSERT_NE(comctl, nullptr);
    using InitEx = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    // The cast goes through void* to turn the FARPROC into the typed pointer.
    auto init = reinterpret_cast<InitEx>(reinterpret_cast<void*>(GetProcAddress(comctl, "InitCommonControlsEx")));
    ASSERT_NE(init, nullptr);
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), 0x9FF};
    EXPECT_TRUE(init(&icc));
    // The error is cleared before each call expected to fail, so the code read afterwards is the
    // one that call set.
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(comctl, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // FreeLibrary balances the LoadLibraryA above; again is freed the same way, but only when its
    // load worked.
    EXPECT_TRUE(FreeLibrary(comctl));

    HMODULE again = LoadLibraryA("comctl32.dll");
    EXPECT_NE(again, nullptr) << "names are case-blind";
    if (again) FreeLibrary(again);
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA("NO_SUCH_LIBRARY.DLL"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

}  // namespace
