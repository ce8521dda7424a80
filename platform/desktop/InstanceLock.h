#pragma once
// One running copy of the game per writable folder. A phone only ever runs one instance of an
// app; on the desktop two copies would share one settings file and each would overwrite the
// progress the other saved. The first copy holds an advisory lock on a file in the writable
// folder for as long as it runs; the system drops the lock when the process ends, however it
// ends, so a crash never leaves the game locked out.

#include <memory>
#include <string>

class InstanceLock {
public:
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    struct Attempt {
        std::unique_ptr<InstanceLock> lock;  // held until destroyed
        bool heldByAnotherCopy = false;
        // Who holds the lock ("process 1234"), or why there is no lock file.
        std::string detail;
    };

    // Tries to take the lock of `folder` (ending in '/'). A folder where no lock file can be
    // made gives neither a lock nor another copy: the game then runs unguarded.
    static Attempt acquire(const std::string& folder);

    static const char* const kFileName;

private:
    explicit InstanceLock(int descriptor) : descriptor_(descriptor) {}

    int descriptor_;
};
