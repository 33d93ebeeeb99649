#pragma once
// A data file of the game (a picture, a sound, a music track or play list) that is missing or
// cannot be read is named once, with who asked for it, on the error stream; the game goes on
// without it. Once: a picture asked for every frame must not flood the terminal.
#include <string>
#include <vector>

namespace Nimb {

// Writes "[data] warning: <file> (asked for by <askedBy>) is missing or cannot be read; going
// on without it" the first time the file is named; later calls are silent.
void ReportMissingDataFile(const std::string& file, const std::string& askedBy);

// The same for a file that reads but is damaged: "... is damaged: <what>; only what reads whole
// is used". Named once, with the missing ones.
void ReportDamagedDataFile(const std::string& file, const std::string& askedBy, const std::string& what);

// The files named so far, in order; taking them empties the list and lets them be named again
// (tests, and a later run in the same process).
std::vector<std::string> TakeReportedDataFiles();

}  // namespace Nimb
