/*
 * Keeps a malloc'ed buffer and its size. Copies allocate their own buffer, moves hand over the
 * pointer, fastSet adopts a buffer, and takeBuffer gives it away.
 */
#include "base/CCData.h"

#include <cstdlib>
#include <cstring>
#include <utility>

NS_CC_BEGIN

const Data Data::Null;

Data::Data() = default;

Data::Data(const Data& other) { copy(other._bytes, other._size); }

// The members start null, so the clear() inside the move assignment frees nothing.
Data::Data(Data&& other) noexcept { *this = std::move(other); }

Data::~Data() { clear(); }

Data& Data::operator=(const Data& other)
{
    if (this != &other) copy(other._bytes, other._size);
    return *this;
}

Data& Data::operator=(Data&& other) noexcept
{
    if (this != &other) {
        clear();
        _bytes = other._bytes;
        _size = other._size;
        other._bytes = nullptr;
        other._size = 0;
    }
    return *this;
}

void Data::copy(const unsigned char* bytes, const ssize_t size)
{
    unsigned char* fresh = nullptr;
    // Null bytes, a size of zero or less, or a failed malloc leave this Data null.
    if (bytes && size > 0) {
        fresh = static_cast<unsigned char*>(malloc(static_cast<size_t>(size)));
        if (fresh) memcpy(fresh, bytes, static_cast<size_t>(size));
    }
    // Clearing only after the new buffer is filled lets copy(getBytes(), getSize()) read its own
    // bytes before they are freed.
    clear();
    _bytes = fresh;
    _size = fresh ? size : 0;
}

void Data::fastSet(unsigned char* bytes, const ssize_t size)
{
    // Passing the buffer already held only changes the size; freeing it here would leave _bytes
    // dangling.
    if (bytes == _bytes) {
        _size = bytes ? size : 0;
        return;
    }
    clear();
    _bytes = bytes;
    _size = bytes ? size : 0;
}

void Data::clear()
{
    free(_bytes);
    _bytes = nullptr;
    _size = 0;
}

unsigned char* Data::takeBuffer(ssize_t* size)
{
    // The caller now owns the buffer and must free it; size may be null.
    unsigned char* bytes = _bytes;
    if (size) *size = _size;
    _bytes = nullptr;
    _size = 0;
    return bytes;
}

NS_CC_END
