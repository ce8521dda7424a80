#pragma once
// A file written under a temporary name beside its final one and renamed into place only when
// every byte has reached the disk, so that a file interrupted by a failure, a full disk or a
// killed process is never mistaken for a complete one.

#include <cstddef>
#include <cstdio>
#include <string>

class StagedFile {
public:
    enum class Status { Ok, NoSpace, IoError };

    // The suffix of the temporary name.
    static const char* const kTemporarySuffix;

    StagedFile() = default;
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Creates (or truncates) the temporary file for `finalPath`; false when it cannot be created.
    bool open(const std::string& finalPath);
    // A short write means the disk is full.
    Status write(const void* bytes, size_t size);
    // Flushes, closes and renames the temporary file over the final one. A failure at flush or
    // close is a full disk when the system says so. On any failure the temporary file is removed.
    Status commit();
    // Closes and removes the temporary file; the final file is left as it was.
    void discard();

    const std::string& temporaryPath() const { return temporaryPath_; }

private:
    Status fail(int error);

    FILE* file_ = nullptr;
    std::string finalPath_;
    std::string temporaryPath_;
};
