/*
 * Builds a complete module in memory from plain structs: the caller fills samples, patterns and an
 * order list, and one function lays them out as bytes in the fixed order that players expect.
 * Values are packed as given, so the ranges noted beside the fields are preconditions for the
 * caller to keep.
 */
#pragma once
// Writes small four-channel tracker modules ("M.K." layout): the test music and the demo
// tune are made with it, so no module comes from elsewhere.
#include <cstdint>
#include <string>
#include <vector>

namespace gvtools {

struct ModSample {
  std::string name;
  std::vector<int8_t> data;  // even length; at most 131070 bytes
  int volume = 64;           // 0..64
  bool loop = false;         // loops over the whole sample
};

struct ModNote {
  int row = 0;      // 0..63
  int channel = 0;  // 0..3
  int period = 428; // 428 plays a sample at about 8287 Hz
  int sample = 1;   // 1-based; 0 keeps the channel's sample
  int effect = 0;
  int param = 0;
};

struct ModPattern {
  std::vector<ModNote> notes;
};

// Starts at +amplitude and flips sign every halfPeriod values, which must not be 0: length 8,
// halfPeriod 2 gives ++--++--. A length of whole periods loops without a jump.
inline std::vector<int8_t> SquareWave(int length, int halfPeriod, int amplitude) {
  std::vector<int8_t> data(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) data[static_cast<size_t>(i)] = static_cast<int8_t>((i / halfPeriod) % 2 ? -amplitude : amplitude);
  return data;
}

inline std::vector<uint8_t> WriteModule(const std::string& title, const std::vector<ModSample>& samples,
                                        const std::vector<ModPattern>& patterns, const std::vector<int>& orders) {
  std::vector<uint8_t> out;
  auto text = [&](const std::string& s, size_t width) {
    for (size_t i = 0; i < width; ++i) out.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
  };
  auto be16 = [&](unsigned v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
  };
  text(title, 20);
  // All 31 headers are written, used or not, so the patterns always start at byte 1084.
  for (size_t i = 0; i < 31; ++i) {
    if (i < samples.size()) {
      const ModSample& s = samples[i];
      // Lengths count 16-bit words: 131070 bytes give 65535, the most be16 can hold.
      unsigned words = static_cast<unsigned>(s.data.size() / 2);
      text(s.name, 22);
      be16(words);
      out.push_back(0);
      out.push_back(static_cast<uint8_t>(s.volume));
      be16(0);
      // A loop length of one word means no loop.
      be16(s.loop ? words : 1);
    } else {
      text("", 22);
      be16(0);
      out.push_back(0);
      out.push_back(0);
      be16(0);
      be16(1);
    }
  }
  out.push_back(static_cast<uint8_t>(orders.size()));
  out.push_back(127);
  for (size_t i = 0; i < 128; ++i) out.push_back(i < orders.size() ? static_cast<uint8_t>(orders[i]) : 0);
  text("M.K.", 4);
  for (const ModPattern& p : patterns) {
    std::vector<uint8_t> cells(64 * 4 * 4, 0);
    for (const ModNote& n : p.notes) {
      uint8_t* c = &cells[static_cast<size_t>((n.row * 4 + n.channel) * 4)];
      // The sample number is split over two bytes: sample 18 (0x12) with period 428 (0x1AC) and no
      // effect gives 11 AC 20 00.
      c[0] = static_cast<uint8_t>((n.sample & 0xF0) | ((n.period >> 8) & 0x0F));
      c[1] = static_cast<uint8_t>(n.period & 0xFF);
      c[2] = static_cast<uint8_t>(((n.sample & 0x0F) << 4) | (n.effect & 0x0F));
      c[3] = static_cast<uint8_t>(n.param);
    }
    out.insert(out.end(), cells.begin(), cells.end());
  }
  // No lengths stand between samples; readers split them by the header word counts, hence the even
  // sizes.
  for (const ModSample& s : samples)
    for (int8_t v : s.data) out.push_back(static_cast<uint8_t>(v));
  return out;
}

}  // namespace gvtools
