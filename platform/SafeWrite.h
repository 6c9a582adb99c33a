#pragma once
// Writes a whole file so that the old file survives every failure: the data
// go into a new file beside the target, which is flushed to the disk, closed
// and only then renamed over the target. The new file takes the old one's
// permissions and, where the process may set them, its owner and group; a
// hard link to the old file keeps the old content (the name gets a new file).
// A symbolic link is followed, so the file it names is replaced and the link
// stays. A device or a pipe standing at the path is written into as it is (it
// holds no file to keep), and a failed write to it is reported as any other.
//
// While the new file exists under its hidden name, SIGINT and SIGTERM remove
// it before the signal takes its usual course, so an interrupted save leaves
// nothing behind.
#include <string>
#include <string_view>

// Streaming form: Open, any number of Write, then Commit. Every call returns
// 0 or the errno of the step that failed (the first failure sticks; Fehlertext()
// turns it into words). Without a Commit that succeeded, the destructor
// removes the temporary file and the old file stays.
class SafeWriter {
public:
    SafeWriter() = default;
    ~SafeWriter();
    SafeWriter(const SafeWriter&) = delete;
    SafeWriter& operator=(const SafeWriter&) = delete;

    int Open(const std::string& path);
    int Write(std::string_view data);
    int Commit();
    // Gives up: removes the temporary file (a device keeps what it got).
    void Cancel();
    // The first error so far, 0 for none.
    int Error() const { return m_err; }

private:
    int Flush();

    std::string m_ziel; // the file finally replaced
    std::string m_temp; // empty when writing into the target directly
    int m_fd = -1;
    int m_slot = -1; // registration for the signal handler
    int m_err = 0;
    bool m_offen = false;
    std::string m_puffer;
};

// The whole data at once: Open, Write, Commit.
int SafeWrite(const std::string& path, std::string_view data);
