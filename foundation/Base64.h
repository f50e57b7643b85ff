#pragma once
// Base64 (standard alphabet, '=' padding) written as wide characters.

// Encodes `length` bytes into `out` (room for the result plus one; may be null to ask the length)
// and returns 4 x ceil(length / 3); -1 for a null buffer or a negative length. The text is not
// zero-terminated: callers end it at the returned length.
int Base64Encode(const unsigned char* data, int length, wchar_t* out);
