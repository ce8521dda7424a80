#pragma once
// A fresh writable folder for one test: settings (UserDefault.xml), schedules and downloads go
// there and vanish with it. The settings store is reopened on entry and on exit.

#include <string>

#include "support/TempFolder.h"

namespace kz_test {

class TemporaryWritableFolder {
public:
    TemporaryWritableFolder();
    ~TemporaryWritableFolder();
    TemporaryWritableFolder(const TemporaryWritableFolder&) = delete;
    TemporaryWritableFolder& operator=(const TemporaryWritableFolder&) = delete;

    // The folder, ending in '/'.
    const std::string& path() const { return folder_.path(); }

private:
    TempFolder folder_;
    std::string savedWritablePath_;
};

}  // namespace kz_test
