// 100 particle systems of 500 additive particles each (50,000 tinted 16 x 16 sprites) drawn
// over an 800 x 600 picture, in software (into a memory picture and onto the software display's
// screen surface) and, when an OpenGL context can be made, through the
// 3-D device. The yardsticks, in the same run: pixman adding the same sprites through a solid
// tint mask at the same places (for software), and plain OpenGL adding the same quads in one
// draw (for the 3-D device). After the run each engine result is printed as a ratio to its
// yardstick.
// The two OpenGL cases each run in a process of their own, started before anything else ran:
// a case run after others in one process starts from the heap and the driver they left (freed
// memory the C library keeps back after large blocks went, pages already faulted in), and ran
// faster for it than the same case run first.
// Run on one pinned core: taskset -c 2 build/bench/bench/bench_particles
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/PixmanPicture.h"
#include "bench/PlainGLQuads.h"
#include "bench/RatioReporter.h"
#include "core/lumora/gui/particles/ParticleManager.h"
#include "engine/base/Random15.h"
#include "engine/gfx/D3DImage.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/ImageHost.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/swrender/DDImage.h"
#include "engine/gfx/SWDrawTable.h"
#include "engine/swrender/StandaloneDisplay.h"
#include "platform/Device3D.h"

namespace {

using zorel::lumora::ParticleInfo;
using zorel::lumora::ParticleManager;
using zorel::lumora::ParticleSystem;

constexpr int kW = 800, kH = 600, kSprite = 16, kSystems = 100;

// A soft round glow, white with falling alpha.
std::vector<uint32_t> Glow() {
  std::vector<uint32_t> out(kSprite * kSprite);
  for (int y = 0; y < kSprite; ++y) {
    for (int x = 0; x < kSprite; ++x) {
      const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
      const float d = 1.0f - (dx * dx + dy * dy) / 64.0f;
      const uint32_t a = d > 0 ? static_cast<uint32_t>(d * 255.0f) : 0;
      out[static_cast<size_t>(y * kSprite + x)] = a << 24 | 0xFFFFFF;
    }
  }
  return out;
}

std::vector<uint32_t> Backdrop() {
  std::vector<uint32_t> out(size_t(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) out[size_t(y) * kW + x] = 0xFF000000u | uint32_t(y * 40 / kH) << 8 | uint32_t(x * 60 / kW);
  return out;
}

// Warm sparks that live long enough to fill every system to its 500.
ParticleInfo Sparks() {
  ParticleInfo info;
  info.emission = 5000;
  info.system_lifetime = -1.0f;
  info.particle_life_min = info.particle_life_max = 100.0f;
  info.spread = 6.2831855f;
  info.speed_min = 0.2f;
  info.speed_max = 1.5f;
  info.size_start = info.size_end = 1.0f;
  const float start[4] = {1.0f, 0.8f, 0.3f, 0.8f};
  for (int c = 0; c < 4; ++c) info.colour_start[c] = info.colour_end[c] = start[c];
  return info;  // flags 0: additive
}

// The 100 systems, each at 500 particles, spread over the window.
struct Field {
  Nimb::MemoryImage sprite;
  ParticleManager manager{0.0f};
  std::vector<ParticleSystem*> systems;
  Field() {
    Nimb::InitSWDrawTable();
    const std::vector<uint32_t> glow = Glow();
    sprite.SetBits(glow.data(), kSprite, kSprite);
    Nimb::SeedRand15(7);
    for (int i = 0; i < kSystems; ++i)
      systems.push_back(manager.spawn(&sprite, Sparks(), static_cast<float>(40 + (i % 10) * 80),
                                      static_cast<float>(40 + (i / 10) * 58)));
    manager.update(0.2f);  // 20 steps of 25 new particles: 500 each
  }
};

// As the application does: a picture that goes away takes its textures off the device, which
// would otherwise meet a freed picture when it releases its objects.
class AcceleratedHost : public Nimb::ImageHost {
 public:
  explicit AcceleratedHost(Nimb::D3DInterface* d3d) : d3d_(d3d) {}
  bool Is3DAccelerated() override { return true; }
  void RemoveMemoryImage(Nimb::MemoryImage* image) override { d3d_->ForgetImage(image); }

 private:
  Nimb::D3DInterface* d3d_;
};

void Particles_Software(benchmark::State& state) {
  Field field;
  const std::vector<uint32_t> backdrop = Backdrop();
  Nimb::MemoryImage target;
  target.SetBits(backdrop.data(), kW, kH);
  Nimb::Graphics g(&target);
  for (auto _ : state) field.manager.draw(&g);
  state.SetItemsProcessed(state.iterations() * kSystems * ParticleSystem::max_particles);
}

// The same onto the software display's screen: a surface image of the display's 32-bit format,
// as the program draws its frames without 3-D.
void Particles_SoftwareScreen(benchmark::State& state) {
  Nimb::StandaloneDisplay display(platform::SurfaceFormat::XRGB8888);
  Field field;
  const std::vector<uint32_t> backdrop = Backdrop();
  Nimb::DDImage screen(&display);
  screen.SetBits(backdrop.data(), kW, kH, true);
  screen.ValidateSurface();
  screen.DropMemoryCopies();
  Nimb::Graphics g(&screen);
  for (auto _ : state) field.manager.draw(&g);
  state.SetItemsProcessed(state.iterations() * kSystems * ParticleSystem::max_particles);
}

void Particles_OpenGL(benchmark::State& state) {
  auto d3d = std::make_unique<Nimb::D3DInterface>(platform::CreateDirect3D(platform::GLPath::EglSurfaceless));
  if (!d3d->Init(0, kW, kH, true)) {
    state.SkipWithError("no OpenGL context can be made here");
    return;
  }
  AcceleratedHost host(d3d.get());
  Nimb::SetImageHost(&host);
  {
    Field field;
    Nimb::D3DImage screen(nullptr, d3d.get());
    screen.mWidth = kW;
    screen.mHeight = kH;
    Nimb::Graphics g(&screen);
    for (auto _ : state) {
      field.manager.draw(&g);
      g.end_draw();  // hands the batch to the device
      d3d->Flush();  // ends the scene; with no window the device finishes the frame
    }
  }
  Nimb::SetImageHost(nullptr);
  state.SetItemsProcessed(state.iterations() * kSystems * ParticleSystem::max_particles);
}

// The particles' own places, each sprite centred on its particle as the software path does.
std::vector<std::pair<int, int>> Places(const Field& field) {
  std::vector<std::pair<int, int>> places;
  for (ParticleSystem* system : field.systems) {
    for (int i = 0; i < system->particle_count(); ++i) {
      const zorel::lumora::Particle& p = system->particle(i);
      places.emplace_back(static_cast<int>(p.x) - kSprite / 2, static_cast<int>(p.y) - kSprite / 2);
    }
  }
  return places;
}

// The same sprites at the same places, added through a solid mask of the particles' colour.
void Yardstick_PixmanAdd(benchmark::State& state) {
  Field field;
  const std::vector<std::pair<int, int>> places = Places(field);
  bench::PixmanPicture dest(Backdrop(), PIXMAN_x8r8g8b8);
  bench::PixmanPicture sprite(bench::Premultiplied(Glow()), PIXMAN_a8r8g8b8, kSprite, kSprite);
  const pixman_color_t tint = {0xFFFF, 0xCCCC, 0x4D4D, 0xCCCC};
  pixman_image_t* mask = pixman_image_create_solid_fill(&tint);
  for (auto _ : state) {
    for (const auto& p : places)
      pixman_image_composite32(PIXMAN_OP_ADD, sprite.image, mask, dest.image, 0, 0, 0, 0, p.first, p.second, kSprite,
                               kSprite);
  }
  pixman_image_unref(mask);
  state.SetItemsProcessed(state.iterations() * kSystems * ParticleSystem::max_particles);
}

// The same quads with plain OpenGL: gathered into one buffer and added in one draw, the frame
// finished by the driver as the engine's is. Each quad lies where the engine puts it, centred on
// its particle's own (fractional) place, and its texels are filtered as the engine's 3-D drawing
// filters them (linear, clamped), so that both draw the same pixels.
void Yardstick_PlainGLOneDraw(benchmark::State& state) {
  bench::PlainGLQuads plain;
  if (!plain.Make(kW, kH)) {
    state.SkipWithError("no OpenGL context can be made here");
    return;
  }
  Field field;
  std::vector<std::pair<float, float>> places;
  for (ParticleSystem* system : field.systems)
    for (int i = 0; i < system->particle_count(); ++i)
      places.emplace_back(system->particle(i).x - kSprite / 2.0f, system->particle(i).y - kSprite / 2.0f);
  const std::vector<uint32_t> glow = Glow();
  const uint32_t sprite = plain.Texture(glow.data(), kSprite, kSprite, true);
  plain.gl().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_SRC_ALPHA, GL_ONE);
  plain.gl().BindTexture(GL_TEXTURE_2D, sprite);
  plain.SetColor(1.0f, 0.8f, 0.3f, 0.8f);
  std::vector<float> v;
  for (auto _ : state) {
    v.clear();
    for (const auto& p : places) bench::PlainGLQuads::Quad(&v, p.first, p.second, kSprite, kSprite, 0, 0, 1, 1);
    plain.Upload(v);
    plain.gl().DrawArrays(GL_TRIANGLES, 0, GLsizei(places.size() * 6));
    plain.gl().Finish();
  }
  state.SetItemsProcessed(state.iterations() * kSystems * ParticleSystem::max_particles);
}

}  // namespace

BENCHMARK(Particles_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(Particles_SoftwareScreen)->Unit(benchmark::kMillisecond);
// The driver draws on threads of its own: the CPU figure is the whole process's.
BENCHMARK(Particles_OpenGL)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(Yardstick_PixmanAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(Yardstick_PlainGLOneDraw)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Runs the benchmarks matching the filter in a child process forked now and adds their times to
// the reporter's; the child's own lines go to the same console. False when it could not run.
bool RunInChildProcess(int argc, char** argv, const std::string& filter, bench::RatioReporter* reporter) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close(fds[0]);
    std::vector<std::string> args(argv, argv + argc);
    args.push_back("--benchmark_filter=" + filter);
    std::vector<char*> pointers;
    for (std::string& a : args) pointers.push_back(a.data());
    int count = int(pointers.size());
    benchmark::Initialize(&count, pointers.data());
    bench::RatioReporter own;
    benchmark::RunSpecifiedBenchmarks(&own);
    FILE* out = fdopen(fds[1], "w");
    for (const auto& [name, seconds] : own.seconds) std::fprintf(out, "%s %.9g %.9g\n", name.c_str(), seconds, own.cpuSeconds[name]);
    std::fclose(out);
    std::fflush(stdout);
    _exit(0);
  }
  close(fds[1]);
  FILE* in = fdopen(fds[0], "r");
  char name[256];
  double seconds = 0, cpu = 0;
  while (std::fscanf(in, "%255s %lf %lf", name, &seconds, &cpu) == 3) {
    reporter->seconds[name] = seconds;
    reporter->cpuSeconds[name] = cpu;
  }
  std::fclose(in);
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int main(int argc, char** argv) {
  bench::RatioReporter reporter;
  // A filter given on the command line runs what it names here, in this process.
  bool filtered = false;
  for (int i = 1; i < argc; ++i) filtered |= std::string(argv[i]).rfind("--benchmark_filter", 0) == 0;
  std::vector<std::string> args(argv, argv + argc);
  if (!filtered) {
    // Before anything else is allocated here, so that each starts as the first case does.
    for (const char* openGLCase : {"^Particles_OpenGL", "^Yardstick_PlainGLOneDraw"})
      if (!RunInChildProcess(argc, argv, openGLCase, &reporter)) std::printf("%s could not run apart\n", openGLCase);
    args.push_back("--benchmark_filter=^(Particles_Software|Yardstick_PixmanAdd)");
  }
  std::vector<char*> pointers;
  for (std::string& a : args) pointers.push_back(a.data());
  int count = int(pointers.size());
  benchmark::Initialize(&count, pointers.data());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nengine time / yardstick time for 50,000 additive sprites (below 1: the engine is faster)\n");
  std::printf("  %-36s / %-36s %6s %6s\n", "", "", "wall", "CPU");
  const char* const pairs[][2] = {{"Particles_Software", "Yardstick_PixmanAdd"},
                                  {"Particles_SoftwareScreen", "Yardstick_PixmanAdd"},
                                  {"Particles_OpenGL/process_time", "Yardstick_PlainGLOneDraw/process_time"}};
  for (const auto& pair : pairs) {
    const auto engine = reporter.seconds.find(pair[0]), yardstick = reporter.seconds.find(pair[1]);
    if (engine == reporter.seconds.end() || yardstick == reporter.seconds.end() || yardstick->second <= 0) continue;
    const double cpuYardstick = reporter.cpuSeconds[pair[1]];
    std::printf("  %-36s / %-36s %6.2f %6.2f\n", pair[0], pair[1], engine->second / yardstick->second,
                cpuYardstick > 0 ? reporter.cpuSeconds[pair[0]] / cpuYardstick : 0.0);
  }
  benchmark::Shutdown();
  return 0;
}
