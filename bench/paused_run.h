// What the idle benchmarks' programs share: a run held paused before its
// first chunk, started once the main window is up.
#pragma once

#include "app/control_ids.h"
#include "platform/win32.h"

// Presses Pause, then Play with the name idle-paused.bin, once the main
// window is up: posted in this order, the run starts paused and waits in
// its pump, writing nothing (no file is made).
inline void CALLBACK PressPauseThenPlay(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND window = FindWindowW(nullptr, L"Colmatron Profesional");
    if (!window) return;
    KillTimer(nullptr, id);
    SetWindowTextW(GetDlgItem(window, IDC_NAME), L"idle-paused.bin");
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_PAUSE, BN_CLICKED), 0);
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_PLAY, BN_CLICKED), 0);
}

inline void StartPausedRunOnceUp() { SetTimer(nullptr, 0, 100, PressPauseThenPlay); }
