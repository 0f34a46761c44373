// The search for the end of a field in the files of a category directory, used by every read
// of a field (catread::ReadTo). A directory's open reads thousands of short fields, and a search
// of one byte at a time pays a mispredicted branch at the end of each; FieldRun looks at eight
// bytes at a time. FieldRunBytewise is the plain form it must agree with.
#pragma once

namespace catread {

// The number of bytes at p, at most avail, before the first one that ends or breaks a field:
// a carriage return, 0x1A, 0x00, 0xFF or sep.
int FieldRun(const unsigned char* p, int avail, unsigned char sep);
int FieldRunBytewise(const unsigned char* p, int avail, unsigned char sep);

// Whether the n bytes at p may hold a byte that breaks a field other than a separator: false
// only when none of them is below 0x20 or 0xFF, so none is a carriage return, 0x1A or 0x00.
bool MayBreakFields(const unsigned char* p, int n);
bool MayBreakFieldsBytewise(const unsigned char* p, int n);

}  // namespace catread
