#pragma once
// What the readers keep at most, far above any real test: every reader checks
// these while it reads, so that the memory it takes is bounded by them and
// not only by the size of a file (or never, for a stream without end).
#include <cstddef>

// Lines of the rate-time schedule (the computation takes the first hundred).
constexpr size_t kMaxSchemazeilen = 1000000;
// Bytes of a document file.
constexpr size_t kMaxDokumentBytes = size_t(64) << 20;
// Points of a measured-values file (the graph draws the first 500).
constexpr size_t kMaxMesswerte = 1000000;
// Bytes of a JSON file for import: every document the reader opens exports
// to fewer. A byte of a text is at most six in JSON ("\u001b"), a schedule
// line's one length byte at most eight (indent, quotes, comma, line break);
// the fixed fields with their names take less than the spare.
constexpr size_t kMaxJsonBytes = 8 * kMaxDokumentBytes + (size_t(1) << 20);
