// Registers the system control classes with the window manager.
#include "platform/posix/system_classes.h"

namespace standin {
namespace controls {
void RegisterStatic();
void RegisterEdit();
void RegisterComboBox();
void RegisterButton();
void RegisterProgressBar();
}  // namespace controls

void RegisterSystemClasses()
{
    controls::RegisterStatic();
    controls::RegisterEdit();
    controls::RegisterComboBox();
    controls::RegisterButton();
    controls::RegisterProgressBar();
}

}  // namespace standin
