// The Auto Merge output on its way to the file. The generators write their records into a
// stream whose bytes collect in memory; the command writes them to the output file in one
// atomic write once the last record is in, so that a failure at any point leaves the file as it
// was and nothing half-written is shown. The largest output (a Complex Auto Merge of 47 x 47
// records) is a few megabytes.
#pragma once

#include <cstdio>
#include <string_view>

// Opens the stream, empty; one is open at a time. nullptr, errno set, when it cannot be made.
FILE* OpenMergeOutput();

// Closes the stream and gives the bytes written to it, valid until ReleaseMergeOutput or the
// next OpenMergeOutput. False, with the error number in err, when a write to it failed (the
// memory ran out): the bytes are then incomplete and must not be written.
bool CloseMergeOutput(FILE* stream, std::string_view& bytes, int& err);

// Done with the bytes. Their memory is kept for the next Auto Merge up to a megabyte, so that
// a repeated command writes into pages it holds already instead of growing fresh ones.
void ReleaseMergeOutput();
