/*
 * Writes a file under its final name plus the temporary suffix and moves it into place with rename
 * only after flush and close have succeeded. Every failure goes through discard, which closes the
 * stream and deletes the temporary file, so the final path keeps whatever it held before. Errors
 * from flush, close or rename become NoSpace for ENOSPC, EDQUOT or EFBIG and IoError otherwise.
 */
#include "app/StagedFile.h"

#include <cerrno>
#include <cstdio>

const char* const StagedFile::kTemporarySuffix = ".unpacking";

namespace {

bool meansDiskFull(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

}  // namespace

StagedFile::~StagedFile() { discard(); }

bool StagedFile::open(const std::string& finalPath)
{
    // Reopening first closes and deletes any earlier unfinished temporary file.
    discard();
    finalPath_ = finalPath;
    temporaryPath_ = finalPath + kTemporarySuffix;
    file_ = std::fopen(temporaryPath_.c_str(), "wb");
    return file_ != nullptr;
}

StagedFile::Status StagedFile::write(const void* bytes, size_t size)
{
    if (!file_) return Status::IoError;
    if (std::fwrite(bytes, 1, size, file_) != size) {
        discard();
        return Status::NoSpace;
    }
    return Status::Ok;
}

StagedFile::Status StagedFile::commit()
{
    if (!file_) return Status::IoError;
    if (std::fflush(file_) != 0) return fail(errno);
    FILE* file = file_;
    // The handle is cleared before fclose so that the discard inside fail never closes it a second
    // time.
    file_ = nullptr;
    if (std::fclose(file) != 0) return fail(errno);
    if (std::rename(temporaryPath_.c_str(), finalPath_.c_str()) != 0) return fail(errno);
    temporaryPath_.clear();
    return Status::Ok;
}

void StagedFile::discard()
{
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temporaryPath_.empty()) {
        std::remove(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
}

StagedFile::Status StagedFile::fail(int error)
{
    discard();
    return meansDiskFull(error) ? Status::NoSpace : Status::IoError;
}
