#pragma once
// Plays a tracker module (through libopenmpt), positioned by pattern order.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Player.h"

namespace openmpt {
class module;
}

namespace gvaudio {

class ModulePlayer : public Player {
 public:
  // Null when the bytes are not a module the library knows.
  static std::unique_ptr<ModulePlayer> Load(const void* bytes, size_t size);
  ~ModulePlayer() override;

  int Render(float* out, int frames) override;
  void Restart() override;
  void SetLooping(bool looping) override;
  bool Ended() const override { return ended_; }

  bool SetOrder(int order, int row);
  int Order() const;
  int Orders() const;
  bool SetSeconds(double seconds);
  double Seconds() const;
  // A factor on the module's loudness (1 leaves it as written).
  void SetAmplification(float factor) { amplification_ = factor; }

 private:
  explicit ModulePlayer(std::unique_ptr<openmpt::module> module);
  std::unique_ptr<openmpt::module> module_;
  float amplification_ = 1.0f;
  bool ended_ = false;
};

}  // namespace gvaudio
