/*
 * Checks a name's length in bytes and rejects reserved path characters.
 */
#include "app/file_name_check.h"

#include <cstring>

bool IsPermittedFileName(const char* name)
{
    const size_t length = std::strlen(name);
    if (length == 0 || length > 128) return false;
    return std::strpbrk(name, "/\\:*?\"<>|") == nullptr;
}
