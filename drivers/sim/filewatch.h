#pragma once
// Whether anything happened to an open file that could mean its path no longer names it or that it was cut
// short: removed, renamed, replaced, written or truncated by someone. One cheap system call to ask, so that a
// port can look at its path only when there is a reason to.
namespace inpout {

class FileWatch {
public:
    explicit FileWatch(int fd);
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // True when something happened since the last time, or when the file cannot be watched.
    bool somethingHappened();

private:
    int watch_;
};

} // namespace inpout
