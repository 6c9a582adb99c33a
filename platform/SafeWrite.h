#pragma once
// Writes a whole file so that the old file survives every failure: the data
// go into a new file beside the target, which is flushed to the disk, closed
// and only then renamed over the target. A symbolic link is followed, so the
// file it names is replaced and the link stays. A device or a pipe standing
// at the path is written into as it is (it holds no file to keep).
#include <string>
#include <string_view>

// Returns 0 on success, otherwise the errno of the step that failed (the
// temporary file is removed then). Fehlertext() turns it into words.
int SafeWrite(const std::string& path, std::string_view data);
