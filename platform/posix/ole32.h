// OLE32 of the stand-in: the apartment calls; no COM object exists here.
#pragma once

#include "platform/posix/win32_types.h"

HRESULT CoInitialize(LPVOID pvReserved);
void CoUninitialize();
