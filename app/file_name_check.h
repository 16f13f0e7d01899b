// Which file names Play accepts: 1 to 128 bytes of ANSI text with none of
// / \ : * ? " < > |. Nothing is trimmed; spaces count and stay.
#pragma once

bool IsPermittedFileName(const char* name);
