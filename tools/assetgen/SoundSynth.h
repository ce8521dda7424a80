#pragma once
// Sound effects and melodies made from numbers: short synthesised WAV files
// for the play scene's effects, and note lists (resources/music/) played by
// simple instruments and encoded to MP3.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

using Samples = std::vector<float>;  // mono, -1..1

// 16-bit mono PCM WAV bytes.
std::string encodeWav(const Samples& samples);

// The named effect ("click", "brush", ...); empty when the name is unknown.
Samples synthesiseEffect(const std::string& name);
const std::vector<std::string>& effectNames();

// A melody file: "tempo <bpm>" and "track <instrument> <gain> : <note>:<beats> ..."
// lines (notes like C5, F#4, Bb3, R for a rest). Instruments: lead, bell, bass, pluck.
bool synthesiseMelody(const std::string& text, Samples& out, std::string& error);

}  // namespace assetgen
