#pragma once
#include <sys/types.h>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// An owned byte buffer (file contents, decoded images). Copies are deep; a default-constructed
// Data is "null" (no buffer), which is how loaders report a missing file.
class Data {
public:
    static const Data Null;

    Data();
    Data(const Data& other);
    Data(Data&& other) noexcept;
    ~Data();
    Data& operator=(const Data& other);
    Data& operator=(Data&& other) noexcept;

    unsigned char* getBytes() const { return _bytes; }
    ssize_t getSize() const { return _size; }

    // Copies `size` bytes into a new buffer.
    void copy(const unsigned char* bytes, const ssize_t size);
    // Takes ownership of a buffer allocated with malloc.
    void fastSet(unsigned char* bytes, const ssize_t size);
    void clear();
    bool isNull() const { return _bytes == nullptr || _size == 0; }
    // Hands the buffer (malloc'ed) to the caller and leaves this Data null.
    unsigned char* takeBuffer(ssize_t* size);

private:
    unsigned char* _bytes = nullptr;
    ssize_t _size = 0;
};

NS_CC_END
