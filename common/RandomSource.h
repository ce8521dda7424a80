#pragma once
// The game's one source of chance. In play it draws the way the animations were tuned: fractions
// from the C library's rand() (never seeded), coins and picks from arc4random(). A test installs
// a seeded generator with ScopedSeededRandom, so every random chain it steps is reproducible.

#include <cstdint>
#include <random>
#include <vector>

// r: rand() as a float divided by 2^31, so 0 <= r <= 1.
float randomFraction();
// A raw 32-bit draw: arc4random() in play.
uint32_t randomWord();
// coin: randomWord() modulo 2; true when even.
bool randomCoinIsEven();
// pick of n: randomWord() modulo n, 0 to n - 1 (0 when n is not positive).
int randomPick(int n);
// A uniform random permutation drawn from randomWord().
void randomShuffle(std::vector<float>& values);

// While alive, every draw above comes from a generator seeded with `seed`; the play sources come
// back when it goes. Scopes nest: the innermost wins.
class ScopedSeededRandom {
public:
    explicit ScopedSeededRandom(uint32_t seed);
    ~ScopedSeededRandom();
    ScopedSeededRandom(const ScopedSeededRandom&) = delete;
    ScopedSeededRandom& operator=(const ScopedSeededRandom&) = delete;

private:
    std::mt19937 _generator;
    std::mt19937* _outer;
};
