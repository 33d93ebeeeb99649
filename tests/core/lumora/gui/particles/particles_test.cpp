// Particle settings records, the emitter's motion and emission, the manager's limits and
// fixed step, drawing modes, and the self-timed control.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/Stopwatch.h"
#include "core/lumora/skins/ParticleInfo.h"
#include "core/lumora/gui/particles/ParticleManager.h"
#include "core/lumora/gui/particles/StaticParticles.h"
#include "core/support/CoreTestEnv.h"
#include "engine/base/Random15.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/ImageHost.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SWDrawTable.h"

namespace {

using namespace zorel::lumora;

// Writes the value low byte first whatever the host's byte order, so 0x20000 becomes the bytes 00
// 00 02 00. The string must already reach offset + 4, because indexing does not grow it.
void put_u32(std::string& bytes, size_t offset, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[offset + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
}
// Goes through the float's bit pattern, copied with memcpy because reading a float through an
// integer pointer is undefined in C++.
void put_f(std::string& bytes, size_t offset, float f) {
  uint32_t v = 0;
  std::memcpy(&v, &f, 4);
  put_u32(bytes, offset, v);
}

// A record laid out by hand at the file's offsets.
std::string hand_record() {
  // Bytes 29 to 31, after the one-byte relative field, are never written and stay zero. The round
  // trip below compares all 128 bytes, so the encoder has to leave zeros there too.
  std::string b(128, '\0');
  put_u32(b, 0, 0x20000);
  put_u32(b, 4, 40);
  put_f(b, 8, 3.0f);     // system lifetime
  put_f(b, 12, 0.5f);    // life min
  put_f(b, 16, 1.5f);    // life max
  put_f(b, 20, 0.25f);   // direction
  put_f(b, 24, 0.75f);   // spread
  b[28] = 1;             // relative
  put_f(b, 32, 200.0f);  // speed min .. tangential max: 200, 300, ... 900
  // Fills offsets 36 to 60 with 300 to 900. The eight motion values all differ, so two fields read
  // in the wrong order would show up.
  for (int i = 1; i < 8; ++i) put_f(b, 32 + 4 * static_cast<size_t>(i), 200.0f + 100.0f * static_cast<float>(i));
  put_f(b, 64, 1.0f);    // size start
  put_f(b, 68, 2.0f);
  put_f(b, 72, 0.5f);
  put_f(b, 76, 3.0f);    // spin start
  put_f(b, 80, 4.0f);
  put_f(b, 84, 0.25f);
  // The start colour's channels rise, 0.1 to 0.4, and the end colour's fall, 0.9 to 0.6, so mixing
  // up the two colours or the order of channels changes a checked value.
  for (int c = 0; c < 4; ++c) put_f(b, 88 + 4 * static_cast<size_t>(c), 0.1f * static_cast<float>(c + 1));
  for (int c = 0; c < 4; ++c) put_f(b, 104 + 4 * static_cast<size_t>(c), 0.9f - 0.1f * static_cast<float>(c));
  put_f(b, 120, 0.125f);
  put_f(b, 124, 0.0625f);
  return b;
}

TEST(ParticleInfo, RecordFieldsAtTheirOffsets) {
  const std::string bytes = hand_record();
  ParticleInfo info;
  ASSERT_TRUE(decode_particle_record(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), info));
  EXPECT_EQ(info.flags, 0x20000u);
  EXPECT_FALSE(info.is_additive());
  EXPECT_EQ(info.emission, 40);
  EXPECT_EQ(info.system_lifetime, 3.0f);
  EXPECT_EQ(info.particle_life_max, 1.5f);
  EXPECT_EQ(info.spread, 0.75f);
  EXPECT_EQ(info.relative, 1);
  // Decoding keeps the stored 200 as it is; the division by 100 belongs to load_particle_info,
  // tested next.
  EXPECT_EQ(info.speed_min, 200.0f);
  EXPECT_EQ(info.tangential_max, 900.0f);
  EXPECT_EQ(info.size_variation, 0.5f);
  EXPECT_EQ(info.spin_variation, 0.25f);
  EXPECT_FLOAT_EQ(info.colour_start[3], 0.4f);
  EXPECT_FLOAT_EQ(info.colour_end[0], 0.9f);
  EXPECT_EQ(info.colour_variation, 0.125f);
  EXPECT_EQ(info.alpha_variation, 0.0625f);
  // Encoding must give back the same bytes, which also covers the fields that are not checked one
  // by one above.
  const auto again = encode_particle_record(info);
  EXPECT_EQ(std::string(again.begin(), again.end()), bytes);
}

// The record holds speeds in pixels per second, while the emitter moves a particle by its whole
// velocity once per step of 0.01 s. A stored 200 therefore has to arrive as 2 pixels per step.
TEST(ParticleInfo, LoadingDividesTheMotionFieldsBy100) {
  coretest::TempFolder folder;
  coretest::write_file(folder / "spark.psi", hand_record());
  const ParticleInfo info = load_particle_info(folder / "spark.psi");
  EXPECT_FLOAT_EQ(info.speed_min, 2.0f);
  EXPECT_FLOAT_EQ(info.speed_max, 3.0f);
  EXPECT_FLOAT_EQ(info.gravity_min, 4.0f);
  EXPECT_FLOAT_EQ(info.tangential_max, 9.0f);
  EXPECT_EQ(info.size_start, 1.0f);  // not a motion field
  EXPECT_EQ(info.particle_life_min, 0.5f);
}

TEST(ParticleInfo, MissingOrShortFilesReadAsZeros) {
  coretest::TempFolder folder;
  const std::string full = hand_record();
  struct Case {
    size_t length;
    float alpha_variation;  // last field
    int32_t emission;
  };
  // At 127 bytes only the top byte of the last float is missing, yet the field must read as
  // exactly 0 and not as the tiny number its other three bytes would make. At 4 bytes only the
  // flags fit, so the emission is 0 as well, and at 129 the extra byte changes nothing.
  const Case cases[] = {{127, 0.0f, 40}, {128, 0.0625f, 40}, {129, 0.0625f, 40}, {4, 0.0f, 0}, {0, 0.0f, 0}};
  for (const Case& c : cases) {
    // The hand-made record has only 128 bytes, so longer cases take all of it and are padded with
    // a non-zero byte, which would be noticed if it leaked into a field.
    std::string bytes = full.substr(0, c.length < 128 ? c.length : 128);
    if (c.length > 128) bytes += std::string(c.length - 128, '\x7F');
    coretest::write_file(folder / "p.psi", bytes);
    const ParticleInfo info = load_particle_info(folder / "p.psi");
    EXPECT_EQ(info.alpha_variation, c.alpha_variation) << c.length;
    EXPECT_EQ(info.emission, c.emission) << c.length;
  }
  // A file that does not exist gives a record of zeros, with no exception and no error value, so a
  // caller cannot tell it from a file full of zeros.
  const ParticleInfo none = load_particle_info(folder / "absent.psi");
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(none.colour_start[c], 0.0f);
    EXPECT_EQ(none.colour_end[c], 0.0f);
  }
  EXPECT_EQ(none.emission, 0);
}

// A record of steady particles: fixed lifetime, no motion, one colour.
ParticleInfo steady(int emission, float system_lifetime, float life) {
  // Emission counts particles per second: a value of 100 with steps of 0.01 s gives one birth per
  // step, the measure many tests below count in. A system lifetime of -1 means that firing never
  // ends by itself.
  ParticleInfo info;
  info.emission = emission;
  info.system_lifetime = system_lifetime;
  // Equal ends leave the random pick no room, so each particle lives exactly this long.
  info.particle_life_min = info.particle_life_max = life;
  info.size_start = info.size_end = 1.0f;
  for (int c = 0; c < 4; ++c) info.colour_start[c] = info.colour_end[c] = 1.0f;
  return info;
}

TEST(ParticleSystem, EmissionResidueCarriesHalfParticles) {
  // The last argument is the frame rate; at 0 each update() is one step of exactly the time passed
  // in.
  ParticleSystem system(steady(50, -1.0f, 10.0f), nullptr, 0.0f);
  system.fire();
  // An endless system starts at an age of -1, the same number as its lifetime setting.
  EXPECT_EQ(system.age(), -1.0f);
  // 50 per second over 0.01 s is half a particle. The first step only stores 0.5, the second
  // brings it to 1 and gives birth to one, and so on, so the count rises at every other step.
  const int expected[] = {0, 1, 1, 2, 2, 3};
  for (int k = 0; k < 6; ++k) {
    system.update(0.01f);
    EXPECT_EQ(system.particle_count(), expected[k]) << k;
  }
  EXPECT_FLOAT_EQ(system.emission_residue(), 0.0f);
  system.update(0.01f);
  EXPECT_FLOAT_EQ(system.emission_residue(), 0.5f);
}

TEST(ParticleSystem, NeverMoreThan500Particles) {
  ParticleSystem system(steady(1000, -1.0f, 100.0f), nullptr, 0.0f);
  system.fire();
  // 1000 per second over 0.499 s asks for 499 particles in a single step.
  system.update(0.499f);  // 499 particles: one short of the limit
  EXPECT_EQ(system.particle_count(), 499);
  system.update(0.001f);  // one more reaches it
  EXPECT_EQ(system.particle_count(), 500);
  // Ten more are due here, but the system is full, and with lives of 100 s none has died to make
  // room.
  system.update(0.01f);
  EXPECT_EQ(system.particle_count(), 500);
}

TEST(ParticleSystem, VelocityIsPixelsPerStep) {
  // The system lifetime of 0.015 s is outlived at the second step (0.01 + 0.5), so firing ends
  // once the particle that the test follows has been born.
  ParticleInfo info = steady(100, 0.015f, 10.0f);
  info.direction = 1.5707964f;  // straight along x
  info.speed_min = info.speed_max = 1.0f;
  ParticleSystem system(info, nullptr, 0.0f);
  system.fire_at(100.0f, 100.0f);
  system.update(0.01f);
  ASSERT_EQ(system.particle_count(), 1);
  // A particle is born up to 2 pixels away from the emitter at random, so the test measures later
  // positions from the actual birthplace and not from 100.
  const float x0 = system.particle(0).x, y0 = system.particle(0).y;
  EXPECT_NEAR(x0, 100.0f, 2.0f);
  // The step length does not matter: one velocity per step.
  system.update(0.5f);
  system.update(0.01f);
  // Two steps at 1 pixel each, although one was fifty times as long as the other. Motion scaled by
  // time would give a very different distance.
  EXPECT_NEAR(system.particle(0).x, x0 + 2.0f, 1e-4f);
  EXPECT_NEAR(system.particle(0).y, y0, 1e-4f);
}

TEST(ParticleSystem, ChangedSettingsShapeTheNextParticles) {
  ParticleInfo info = steady(100, -1.0f, 10.0f);
  info.size_start = info.size_end = 4.0f;
  ParticleSystem system(info, nullptr, 0.0f);
  system.fire();
  system.update(0.01f);
  ASSERT_EQ(system.particle_count(), 1);
  // settings() gives access to the record the system emits from, so a change takes effect at the
  // next birth with no need to fire again.
  system.settings().size_start = system.settings().size_end = 9.0f;
  system.settings().particle_life_min = system.settings().particle_life_max = 2.0f;
  system.update(0.01f);
  ASSERT_EQ(system.particle_count(), 2);
  EXPECT_EQ(system.particle(0).size, 4.0f);  // born before the change
  // New particles are added behind the living ones, so index 1 is the one born after the change.
  EXPECT_EQ(system.particle(1).size, 9.0f);
  EXPECT_EQ(system.particle(1).lifetime, 2.0f);
}

// A delta is the change from start to end spread over the particle's life. Here the size goes from
// 1 to 5, and 4 divided by a life of 0 would be infinite, so such a particle must get deltas of 0.
// The ends are set apart from the starts so that there is a change to divide.
TEST(ParticleSystem, ZeroLifetimeGivesNoInfiniteDeltas) {
  ParticleInfo info = steady(100, -1.0f, 0.0f);
  info.size_end = 5.0f;
  info.colour_end[0] = 0.0f;
  info.spin_end = 3.0f;
  ParticleSystem system(info, nullptr, 0.0f);
  system.fire();
  system.update(0.01f);
  ASSERT_EQ(system.particle_count(), 1);
  const Particle& p = system.particle(0);
  EXPECT_EQ(p.size_delta, 0.0f);
  EXPECT_EQ(p.spin_delta, 0.0f);
  EXPECT_EQ(p.colour_delta[0], 0.0f);
  system.update(0.01f);  // dies at its first step
  EXPECT_EQ(system.particle_count(), 1);  // and a new one is born
  EXPECT_TRUE(std::isfinite(system.particle(0).size));
}

TEST(ParticleSystem, MoveToShiftsLiveParticles) {
  ParticleSystem system(steady(100, -1.0f, 10.0f), nullptr, 0.0f);
  system.fire_at(10.0f, 10.0f);
  system.update(0.01f);
  const float x = system.particle(0).x;
  // With true the living particles move along with the emitter, by the same 20 pixels that take it
  // from 10 to 30.
  system.move_to(30.0f, 10.0f, true);
  EXPECT_FLOAT_EQ(system.particle(0).x, x + 20.0f);
  // With false only the emitter moves: later particles start at the new place and the living ones
  // stay where they are.
  system.move_to(0.0f, 0.0f, false);
  EXPECT_FLOAT_EQ(system.particle(0).x, x + 20.0f);
}

// A frame rate of 100 makes steps of 0.01 s. The first 0.005 s is too short for one. The next call
// brings far more than enough, but gives one step and one particle, not the 50 that half a second
// would yield. This differs from the manager, which makes up several steps in one call.
TEST(ParticleSystem, FramesPerSecondTakesOneStepAndDropsTheRest) {
  ParticleSystem system(steady(100, -1.0f, 10.0f), nullptr, 100.0f);
  system.fire();
  system.update(0.005f);
  EXPECT_EQ(system.particle_count(), 0);
  system.update(0.5f);  // one step only
  EXPECT_EQ(system.particle_count(), 1);
}

TEST(ParticleManager, The101stSpawnIsRefused) {
  ParticleManager manager(0.0f);
  // The systems are endless and the manager is never updated, so none leaves while the count
  // climbs.
  for (int i = 0; i < 99; ++i) ASSERT_NE(manager.spawn(nullptr, steady(1, -1.0f, 1.0f), 0, 0), nullptr);
  EXPECT_NE(manager.spawn(nullptr, steady(1, -1.0f, 1.0f), 0, 0), nullptr);  // the 100th
  EXPECT_EQ(manager.system_count(), 100);
  // A full manager answers null and keeps the systems it has, so callers must check the pointer
  // before they use it.
  EXPECT_EQ(manager.spawn(nullptr, steady(1, -1.0f, 1.0f), 0, 0), nullptr);
  EXPECT_EQ(manager.system_count(), 100);
}

TEST(ParticleManager, FixedStepsCappedAtOneSecond) {
  ParticleManager manager(0.0f);
  ParticleSystem* system = manager.spawn(nullptr, steady(100, -1.0f, 100.0f), 0, 0);
  // Of the 5 s only 1 s is played, as 100 steps of 0.01 s with one birth each; the other 4 s are
  // dropped and not made up later.
  manager.update(5.0f);
  EXPECT_EQ(system->particle_count(), 100);
  // Half a step is kept for the next call, so two calls of 0.005 s together make one step and one
  // more particle.
  manager.update(0.005f);
  EXPECT_EQ(system->particle_count(), 100);
  manager.update(0.005f);
  EXPECT_EQ(system->particle_count(), 101);
}

TEST(ParticleManager, EndlessSystemsStayStoppedOnesLeaveAfterTheirParticles) {
  ParticleManager manager(0.0f);
  ParticleSystem* endless = manager.spawn(nullptr, steady(100, -1.0f, 0.05f), 0, 0);
  ParticleSystem* brief = manager.spawn(nullptr, steady(100, 0.02f, 0.05f), 0, 0);
  // Two steps bring the brief system to its lifetime of 0.02 s. It stops firing then, but stays in
  // the manager while its particles live out their 0.05 s.
  manager.update(0.02f);
  EXPECT_TRUE(manager.is_alive(brief));
  EXPECT_EQ(brief->age(), ParticleSystem::not_firing);
  EXPECT_GT(brief->particle_count(), 0);
  for (int i = 0; i < 4; ++i) manager.update(0.01f);
  EXPECT_TRUE(manager.is_alive(brief));  // its last particle dies at this step's end
  // The system leaves one step after it has run empty. The manager drops it without telling
  // anyone, so code that holds a pointer from spawn() must ask is_alive() before following it.
  manager.update(0.01f);
  EXPECT_FALSE(manager.is_alive(brief));
  // Five seconds are a hundred particle lives, so the endless system has replaced its particles
  // many times and must still be there.
  for (int i = 0; i < 50; ++i) manager.update(0.1f);
  EXPECT_TRUE(manager.is_alive(endless));
  manager.kill_all();
  EXPECT_FALSE(manager.has_systems());
}

// A 16 x 16 white particle image drawn over grey at (50, 50) in software.
struct DrawRig {
  Nimb::MemoryImage dest, particle;
  DrawRig() {
    dest.Create(100, 100);
    dest.FillRect(Nimb::Rect(0, 0, 100, 100), Nimb::Color(100, 100, 100, 255), 0);
    particle.Create(16, 16);
    particle.FillRect(Nimb::Rect(0, 0, 16, 16), Nimb::Color(255, 255, 255, 255), 0);
  }
  // The row length of 100 has to match the size given to dest.Create. The mask drops alpha, so
  // only the colour is compared.
  uint32_t pixel(int x, int y) { return dest.GetBits()[y * 100 + x] & 0xFFFFFF; }
  void draw(uint32_t flags, float size) {
    // One update of 0.01 s at 100 per second gives exactly one particle, so each pixel is blended
    // once and the expected colours can be worked out by hand.
    ParticleInfo info = steady(100, 0.015f, 10.0f);
    info.flags = flags;
    info.size_start = info.size_end = size;
    // Only the three colour channels are dimmed; alpha stays at 1 from steady(), so normal
    // blending covers the grey completely.
    for (int c = 0; c < 3; ++c) info.colour_start[c] = info.colour_end[c] = 0.2f;
    ParticleManager manager(0.0f);
    manager.spawn(&particle, info, 50.0f, 50.0f);
    manager.update(0.01f);
    Nimb::Graphics g(&dest);
    manager.draw(&g);
    // The manager must hand the context back in its plain state, or whatever is drawn next would
    // be tinted or blended as the particles were.
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_FALSE(g.GetColorizeImages());
  }
};

TEST(ParticleDrawing, BlendBitChoosesNormalOtherwiseAdditive) {
  // 0.2 x 255 = 51, truncated.
  DrawRig normal;
  normal.draw(0x20000, 1.0f);
  // 51 is 0x33 in each channel. The opaque particle replaces the grey of 100 instead of adding to
  // it.
  EXPECT_EQ(normal.pixel(50, 50), 0x333333u);
  DrawRig additive;
  // Each bit is set except the blend bit. Together with the case of no bits at all, this shows
  // that the other flags do not affect the choice.
  additive.draw(0x20000 ^ 0xFFFFFFFF, 1.0f);
  // 100 + 51, give or take the blitter's rounding of the tint.
  EXPECT_NEAR(static_cast<int>(additive.pixel(50, 50) & 0xFF), 151, 1);
  DrawRig zero;
  zero.draw(0, 1.0f);
  EXPECT_NEAR(static_cast<int>(zero.pixel(50, 50) & 0xFF), 151, 1);
}

TEST(ParticleDrawing, SoftwareKeepsTheImageSize) {
  DrawRig rig;
  // Scaled by 3 the picture would be 48 pixels wide and reach 24 from its centre. In software it
  // stays 16 wide and reaches 8, so the grey 0x64 must still be there 11 pixels away.
  rig.draw(0x20000, 3.0f);
  EXPECT_EQ(rig.pixel(50, 50), 0x333333u);
  EXPECT_EQ(rig.pixel(50 + 11, 50), 0x646464u);  // beyond 8 + 2 pixels of jitter
  EXPECT_EQ(rig.pixel(50, 50 - 11), 0x646464u);
}

// A host that says whether drawing goes through 3-D, published while it lives.
struct PathHost : Nimb::ImageHost {
  bool three_d;
  // The host is a global setting and the destructor sets it to null without restoring an earlier
  // one, so two of these must not live at the same time.
  explicit PathHost(bool on) : three_d(on) { Nimb::SetImageHost(this); }
  ~PathHost() override { Nimb::SetImageHost(nullptr); }
  bool Is3DAccelerated() override { return three_d; }
};

// Turning, scaled particles scattered about (100.4, 99.7) drawn on black, on both paths: every
// pixel the draw reaches lies in the area the system says its draw reaches (else a frame drawn
// only there leaves a trail).
TEST(ParticleDrawing, TheDrawnAreaHoldsEveryPixelTheDrawReaches) {
  struct Case {
    bool three_d;
    float size, spin;
  };
  // The last size is negative. A reach worked out from the signed value would come out inside out,
  // so the area must follow the size's magnitude.
  const Case cases[] = {{false, 1.0f, 0.0f}, {false, 2.5f, 7.0f}, {true, 1.0f, 0.0f},
                        {true, 0.4f, 5.0f},  {true, 2.5f, 7.0f},  {true, -1.5f, 3.0f}};
  Nimb::InitSWDrawTable();  // the turned and matrix blits draw through it
  Nimb::MemoryImage picture;
  picture.Create(16, 12);  // not square: the turned corners reach farther one way
  picture.FillRect(Nimb::Rect(0, 0, 16, 12), Nimb::Color(255, 255, 255, 255), 0);
  for (const Case& c : cases) {
    PathHost host(c.three_d);
    Nimb::MemoryImage dest;
    dest.Create(200, 200);
    dest.FillRect(Nimb::Rect(0, 0, 200, 200), Nimb::Color(0, 0, 0, 255), 0);
    // Firing for 0.08 s gives at least seven particles, and their lives of 10 s keep them through
    // all the steps.
    ParticleInfo info = steady(100, 0.08f, 10.0f);
    info.flags = 0x20000;
    info.spread = 6.2831855f;
    info.speed_max = 2.0f;
    info.size_start = info.size_end = c.size;
    info.spin_start = info.spin_end = c.spin;
    // The same seed before each case gives the same scatter on each run, so a failure can be
    // repeated.
    Nimb::SeedRand15(3);
    ParticleSystem system(info, &picture, 0.0f);
    system.fire_at(100.4f, 99.7f);
    // A particle moves at most 2 pixels a step, so 60 in all. With half the picture's diagonal, 10
    // x 2.5 = 25, and the random start it stays within 100 pixels of the centre. The canvas edge
    // therefore cuts nothing off that the area should have covered.
    for (int i = 0; i < 30; ++i) system.update(0.01f);
    ASSERT_GE(system.particle_count(), 7);
    Nimb::Graphics g(&dest);
    system.draw(&g);
    // The limits start crossed over, so if no pixel is lit, right stays at -1 and the check below
    // catches it before empty limits pass as covered.
    int left = 200, top = 200, right = -1, bottom = -1;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x)
        if ((dest.GetBits()[y * 200 + x] & 0xFFFFFF) != 0)
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    ASSERT_GE(right, 0) << "nothing drawn: " << c.three_d << " " << c.size;
    const Nimb::Rect area = system.drawn_area();
    EXPECT_LE(area.x, left) << c.three_d << " " << c.size;
    EXPECT_LE(area.y, top) << c.three_d << " " << c.size;
    // The right and bottom edges of the area lie one past the last pixel: if the last lit column
    // is 150, x + width must be at least 151.
    EXPECT_GE(area.x + area.width, right + 1) << c.three_d << " " << c.size;
    EXPECT_GE(area.y + area.height, bottom + 1) << c.three_d << " " << c.size;
  }
}

// A system that draws nothing (no picture, no particles yet) reaches nowhere.
TEST(ParticleDrawing, NothingDrawnReachesNowhere) {
  Nimb::MemoryImage picture;
  picture.Create(4, 4);
  ParticleSystem without_picture(steady(100, -1.0f, 10.0f), nullptr, 0.0f);
  without_picture.fire_at(10, 10);
  without_picture.update(0.01f);
  // A particle does exist here, so the empty area comes from the missing picture alone.
  ASSERT_EQ(without_picture.particle_count(), 1);
  EXPECT_EQ(without_picture.drawn_area(), Nimb::Rect());
  // This one has a picture and has been fired but not stepped, so it has no particle to place.
  ParticleSystem not_yet(steady(100, -1.0f, 10.0f), &picture, 0.0f);
  not_yet.fire_at(10, 10);
  EXPECT_EQ(not_yet.drawn_area(), Nimb::Rect());
}

int64_t fake_now = 0;
// Takes the place of the real clock, so each test sets the elapsed time to the millisecond by
// changing fake_now.
int64_t fake_ticks() { return fake_now; }
constexpr int64_t ms = 1000000;  // the counter runs in nanoseconds

TEST(StaticParticles, SelfTimedDrawsAdvanceByElapsedTimeCapped) {
  fake_now = 0;
  zorel::Stopwatch::set_tick_source(&fake_ticks);
  {
    // The control lives in an inner block so that it is gone before the tick source is put back at
    // the end of the test.
    StaticParticles control;
    // From here on_draw() itself steps the particles by the time since the last drawing; the test
    // never calls update().
    control.set_self_timed(true);
    ParticleSystem* system = control.spawn(nullptr, steady(100, -1.0f, 100.0f), 0, 0);
    Nimb::MemoryImage dest;
    dest.Create(4, 4);
    Nimb::Graphics g(&dest);
    fake_now = 5 * ms;  // 5 ms: not yet
    control.on_draw(&g);
    EXPECT_EQ(system->particle_count(), 0);
    // Time adds up across drawings: 5 ms and another 5 ms make one step of 0.01 s.
    fake_now = 10 * ms;  // 10 ms in all
    control.on_draw(&g);
    EXPECT_EQ(system->particle_count(), 1);
    fake_now += 2000 * ms;  // a 2-second pause gives 0.1 s
    // The capped 0.1 s is ten steps, so ten particles join the first.
    control.on_draw(&g);
    EXPECT_EQ(system->particle_count(), 11);
  }
  zorel::Stopwatch::set_tick_source(nullptr);
}

// An idle control is drawn only where the screen changes over it, so its last drawing may lie
// far back: the first systems count their time from their spawn; later ones join the running
// clock.
TEST(StaticParticles, SelfTimedTimeStartsAtTheFirstSpawnNotAtTheLastDrawing) {
  fake_now = 0;
  zorel::Stopwatch::set_tick_source(&fake_ticks);
  {
    StaticParticles control;
    control.set_self_timed(true);
    Nimb::MemoryImage dest;
    dest.Create(4, 4);
    Nimb::Graphics g(&dest);
    // This drawing at time 0 is the last one before the pause. If time were counted from it, the
    // next drawing would see 1010 ms and play the full cap of 0.1 s, ten particles in place of
    // one.
    control.on_draw(&g);
    fake_now = 1000 * ms;  // a second with nothing to draw
    ParticleSystem* first = control.spawn(nullptr, steady(100, -1.0f, 100.0f), 0, 0);
    fake_now = 1010 * ms;
    control.on_draw(&g);
    EXPECT_EQ(first->particle_count(), 1);  // 10 ms, not the 0.1 s cap
    fake_now = 1015 * ms;
    // This spawn must not restart the clock, because a system is already running. Restarted at
    // 1015 ms, the next drawing would see only 5 ms, too little for a step, and the first system
    // would lose time.
    ParticleSystem* second = control.spawn(nullptr, steady(100, -1.0f, 100.0f), 0, 0);
    fake_now = 1020 * ms;
    control.on_draw(&g);
    EXPECT_EQ(first->particle_count(), 2);
    EXPECT_EQ(second->particle_count(), 1);  // the 10 ms since the last drawing
  }
  zorel::Stopwatch::set_tick_source(nullptr);
}

// Self-timed particles move as frames are drawn, so they must not draw from the game's shared
// generator: the first particle's lifetime takes the classic first value (41) of a stream of
// its own while the shared sequence stays put. Particles stepped by updates keep the shared one.
TEST(StaticParticles, SelfTimedDrawsLeaveTheSharedSequenceAlone) {
  fake_now = 0;
  zorel::Stopwatch::set_tick_source(&fake_ticks);
  ParticleInfo info = steady(100, -1.0f, 1.0f);
  // Lives between 1 and 2 s let the random number show in the result: 41 of 32767 gives 1 +
  // 0.00125 s.
  info.particle_life_max = 2.0f;
  const float first_lifetime = 1.0f + 41.0f / 32767.0f;
  {
    StaticParticles control;
    control.set_self_timed(true);
    ParticleSystem* system = control.spawn(nullptr, info, 0, 0);
    Nimb::MemoryImage dest;
    dest.Create(4, 4);
    Nimb::Graphics g(&dest);
    // The seed is only a marker. One draw from the shared generator would move its state away from
    // 777.
    Nimb::SeedRand15(777);
    fake_now = 10 * ms;
    control.on_draw(&g);
    ASSERT_EQ(system->particle_count(), 1);
    EXPECT_FLOAT_EQ(system->particle(0).lifetime, first_lifetime);
    // 50 ms more are five steps and five births, all of them without touching the shared state.
    fake_now = 60 * ms;
    control.on_draw(&g);
    EXPECT_EQ(system->particle_count(), 6);
    EXPECT_EQ(Nimb::Rand15State(), 777u);
  }
  {
    StaticParticles stepped;
    ParticleSystem* system = stepped.spawn(nullptr, info, 0, 0);
    // Seeded with 1, the shared generator gives the same 41 first, so the lifetime matches the
    // self-timed one, but this time its state moves on.
    Nimb::SeedRand15(1);
    stepped.update(0.01f);
    ASSERT_EQ(system->particle_count(), 1);
    EXPECT_FLOAT_EQ(system->particle(0).lifetime, first_lifetime);
    EXPECT_NE(Nimb::Rand15State(), 1u);
  }
  zorel::Stopwatch::set_tick_source(nullptr);
}

}  // namespace

namespace {

TEST(ParticleInfo, BundledEffectsLoad) {
  // Reads the real effect files from the source tree, so changing their blend, emission, speed or
  // lifetime also means changing the numbers here.
  const std::string folder = std::string(GV_SOURCE_DIR) + "/data/particles/";
  const ParticleInfo sparkles = load_particle_info(folder + "sparkles.psi");
  EXPECT_TRUE(sparkles.is_additive());
  EXPECT_EQ(sparkles.emission, 120);
  EXPECT_FLOAT_EQ(sparkles.speed_min, 0.6f);  // 60 pixels per second, per 0.01 s step
  const ParticleInfo petals = load_particle_info(folder + "petals.psi");
  EXPECT_FALSE(petals.is_additive());
  EXPECT_EQ(petals.system_lifetime, -1.0f);
}

}  // namespace

#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/skins/SkinTestKit.h"

namespace {

TEST(StaticParticles, SpawnsTheCommonSkinsElement) {
  skintest::SkinWorld world;
  const std::string folder = world.folder.path.string() + "/";
  set_data_folder(folder);
  std::string record = hand_record();
  put_u32(record, 0, 0);  // additive
  world.write("fx/spark.psi", record);
  // The picture is only listed by name in the test host and never written to disk, while the
  // settings record is a real file.
  world.host.existing = {folder + "fx/spark.png"};
  set_common_skin_file(world.write("common.xml",
                                   "<root><fx path=\"fx/spark.png\" psi=\"fx/spark.psi\"/>"
                                   "<bare psi=\"fx/spark.psi\"/></root>"));
  // The data folder and the common skin file must both be set before this call, since the skin is
  // built from them.
  create_common_skin(&world.resources);
  const ParticleInfo info = common_skin()->particle_info("root/fx");
  // The skin loads the record through the same scaling as a file, so the stored 200 is 2 here as
  // well.
  EXPECT_EQ(info.emission, 40);
  EXPECT_FLOAT_EQ(info.speed_min, 2.0f);
  {
    StaticParticles control;
    ParticleSystem* system = control.spawn("root/fx", zorel::math::Point2I(10, 20));
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->is_additive());
    EXPECT_NE(system->image(), nullptr);
    EXPECT_EQ(system->info().emission, 40);
    // The bare element has a settings record but no picture, and spawn() then answers null instead
    // of making a system that draws nothing.
    EXPECT_EQ(control.spawn("root/bare", 1.0f, 2.0f), nullptr);  // no image: nothing
    EXPECT_TRUE(control.is_alive(system));
    control.kill_all();
    EXPECT_FALSE(control.is_alive(system));
  }
  // The common skin is global and would otherwise reach into later tests. The control's block has
  // ended by now, so no system made from the skin is left.
  release_common_skin();
}

}  // namespace
