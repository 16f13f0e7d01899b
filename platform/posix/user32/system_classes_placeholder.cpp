// Placeholder until the control classes are in the tree: a weak
// RegisterSystemClasses that registers nothing. The controls define the real
// one; this file goes when they land (a weak definition in a static library
// could otherwise keep the linker from pulling theirs in).
#include "platform/posix/system_classes.h"

namespace standin {

__attribute__((weak)) void RegisterSystemClasses() {}

}  // namespace standin
