#include "fill/timer_period.h"

namespace {

typedef BOOL(WINAPI* ProcessInformationCall)(HANDLE, PROCESS_INFORMATION_CLASS, LPVOID, DWORD);

// Windows has these calls from Windows 8 on: looked up, never linked.
ProcessInformationCall Kernel32Call(const char* name)
{
    HMODULE kernel32 = GetModuleHandleW(L"KERNEL32.DLL");
    const FARPROC found = kernel32 ? GetProcAddress(kernel32, name) : nullptr;
    return reinterpret_cast<ProcessInformationCall>(reinterpret_cast<void*>(found));
}

}  // namespace

void HoldFinePeriod(FinePeriod& period)
{
    if (period.held) return;
    timeBeginPeriod(1);
    period.held = true;

    const ProcessInformationCall set = Kernel32Call("SetProcessInformation");
    if (!set) return;
    // The setting in force; the system's own choice where it cannot be read
    // (Windows 10 cannot).
    PROCESS_POWER_THROTTLING_STATE before = {PROCESS_POWER_THROTTLING_CURRENT_VERSION, 0, 0};
    const ProcessInformationCall get = Kernel32Call("GetProcessInformation");
    if (!get || !get(GetCurrentProcess(), ProcessPowerThrottling, &before, sizeof before))
        before = {PROCESS_POWER_THROTTLING_CURRENT_VERSION, 0, 0};
    // Timer-resolution throttling taken in hand and off; the rest as it was.
    PROCESS_POWER_THROTTLING_STATE optOut = {PROCESS_POWER_THROTTLING_CURRENT_VERSION,
                                             before.ControlMask | PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION,
                                             before.StateMask & ~ULONG(PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION)};
    period.throttlingChanged = set(GetCurrentProcess(), ProcessPowerThrottling, &optOut, sizeof optOut) != FALSE;
    period.throttlingBefore = before;
}

void ReleaseFinePeriod(FinePeriod& period)
{
    if (!period.held) return;
    if (period.throttlingChanged) {
        const ProcessInformationCall set = Kernel32Call("SetProcessInformation");
        if (set) set(GetCurrentProcess(), ProcessPowerThrottling, &period.throttlingBefore, sizeof period.throttlingBefore);
    }
    timeEndPeriod(1);
    period = FinePeriod{};
}
