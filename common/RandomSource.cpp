#include "common/RandomSource.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace {

std::mt19937* g_installed = nullptr;

// rand() yields 0..RAND_MAX (2^31 - 1 here); the seeded source keeps the same range so a test
// sees the same distribution as play.
int drawRand()
{
    if (g_installed) return static_cast<int>((*g_installed)() & 0x7fffffffu);
    return std::rand();
}

// The standard shuffle wants a uniform random bit generator; this one draws from randomWord().
struct WordGenerator {
    using result_type = uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return UINT32_MAX; }
    result_type operator()() const { return randomWord(); }
};

}  // namespace

float randomFraction() { return static_cast<float>(drawRand()) / 2147483648.0f; }

uint32_t randomWord()
{
    if (g_installed) return static_cast<uint32_t>((*g_installed)());
    return arc4random();
}

bool randomCoinIsEven() { return randomWord() % 2 == 0; }

int randomPick(int n)
{
    if (n <= 0) return 0;
    return static_cast<int>(randomWord() % static_cast<uint32_t>(n));
}

void randomShuffle(std::vector<float>& values) { std::shuffle(values.begin(), values.end(), WordGenerator{}); }

ScopedSeededRandom::ScopedSeededRandom(uint32_t seed) : _generator(seed), _outer(g_installed)
{
    g_installed = &_generator;
}

ScopedSeededRandom::~ScopedSeededRandom() { g_installed = _outer; }
