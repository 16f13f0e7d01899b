// The main window's control identifiers and its clock timer: the numbers by
// which the window, the fill and the clock find one another's controls.
// Nothing else lives here, so knowing a control does not mean knowing the
// fill engine's state.
#pragma once

// In creation order, which is also the tab order; there is no 1010.
#define IDC_PROGRESS 1001
#define IDC_CAPACITY_LABEL 1002
#define IDC_CAPACITY 1003
#define IDC_NAME_LABEL 1004
#define IDC_NAME 1005
#define IDC_PLAY 1006
#define IDC_STOP 1007
#define IDC_PAUSE 1008
#define IDC_EXIT 1009
#define IDC_CLOCK 1011

// The timer of the elapsed-time clock, set on the main window.
#define IDT_CLOCK 1013
