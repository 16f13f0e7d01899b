// OLE32's apartment calls. No COM object exists in the stand-in, so an
// apartment is only a count of CoInitialize calls not yet balanced.
#include "platform/win32.h"

namespace {
int apartmentUses = 0;
}

// The first call on the thread makes the apartment (S_OK); each further call
// only adds a use (S_FALSE) and must be balanced by CoUninitialize.
HRESULT CoInitialize(LPVOID)
{
    return apartmentUses++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    if (apartmentUses > 0) --apartmentUses;
}
