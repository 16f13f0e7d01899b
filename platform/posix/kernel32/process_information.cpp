// The process's power throttling state, as SetProcessInformation and
// GetProcessInformation keep it: which throttling the process controls
// (ControlMask) and which of those it wants on (StateMask); a bit in
// neither is left to the system. The stand-in throttles nothing, so the
// state is only kept.
#include "platform/win32.h"

namespace {

HANDLE const kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));
constexpr ULONG kKnownThrottling = PROCESS_POWER_THROTTLING_EXECUTION_SPEED | PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION;

PROCESS_POWER_THROTTLING_STATE throttling = {PROCESS_POWER_THROTTLING_CURRENT_VERSION, 0, 0};

// The call's handle and structure: false, with the error set, for any but
// the current process's power throttling of the current version.
bool ValidRequest(HANDLE process, PROCESS_INFORMATION_CLASS kind, DWORD size)
{
    if (process != kCurrentProcess) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    if (kind != ProcessPowerThrottling || size != sizeof(PROCESS_POWER_THROTTLING_STATE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

}  // namespace

HANDLE GetCurrentProcess() { return kCurrentProcess; }

BOOL SetProcessInformation(HANDLE hProcess, PROCESS_INFORMATION_CLASS ProcessInformationClass,
                           LPVOID ProcessInformation, DWORD ProcessInformationSize)
{
    if (!ValidRequest(hProcess, ProcessInformationClass, ProcessInformationSize)) return FALSE;
    const auto* state = static_cast<const PROCESS_POWER_THROTTLING_STATE*>(ProcessInformation);
    if (!state || state->Version != PROCESS_POWER_THROTTLING_CURRENT_VERSION ||
        (state->ControlMask & ~kKnownThrottling) != 0 || (state->StateMask & ~state->ControlMask) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    throttling = *state;
    return TRUE;
}

BOOL GetProcessInformation(HANDLE hProcess, PROCESS_INFORMATION_CLASS ProcessInformationClass,
                           LPVOID ProcessInformation, DWORD ProcessInformationSize)
{
    if (!ValidRequest(hProcess, ProcessInformationClass, ProcessInformationSize)) return FALSE;
    if (!ProcessInformation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *static_cast<PROCESS_POWER_THROTTLING_STATE*>(ProcessInformation) = throttling;
    return TRUE;
}
