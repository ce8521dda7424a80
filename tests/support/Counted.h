#pragma once
// An engine object (a Ref, a Node...) that counts its destructions, for tests that check who
// keeps what alive.

namespace kz_test {

template <class Base>
class Counted : public Base {
public:
    explicit Counted(int* destroyed) : _destroyed(destroyed) {}
    ~Counted() override { ++*_destroyed; }

private:
    int* _destroyed;
};

}  // namespace kz_test
