#pragma once
// The OpenGL scene with its device wrapped to count: `log` holds the draws asked of the device.
#include <memory>

#include "tests/engine/gfx3d/CountingDevice3D.h"
#include "tests/engine/gfx3d/GLScene.h"

namespace gl3d {

class CountingGLScene : public GLScene {
 protected:
  std::unique_ptr<platform::Direct3D> MakeDirect3D() override {
    return std::make_unique<CountingDirect3D>(GLScene::MakeDirect3D(), log);
  }
  std::shared_ptr<DrawLog> log = std::make_shared<DrawLog>();
};

}  // namespace gl3d
