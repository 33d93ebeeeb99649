// Writes the test scenes as ".a3d" files (and the sprite's ".snd" sound list) with the
// pictures they name, into the folder given: a3dwrite <folder>.
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include "core/animation/AnimationWriter.h"
#include "core/animation/Factories.h"
#include "core/io/FileStream.h"
#include "engine/res/ImageLib.h"
#include "tools/a3d/A3dScenes.h"

// Writes each scene, then each texture, carrying on after a failed file so that one run attempts
// them all, and turns the failure count into the exit code.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: a3dwrite <folder>\n");
    return 2;
  }
  // The slash is always added, so "out" and a scene "x" give "out/x.a3d"; the folder itself is not
  // created here.
  const std::string folder = std::string(argv[1]) + "/";
  zorel::lumora::a3d::register_factories();
  int failures = 0;
  for (auto& [name, scene] : a3dscenes::all_scenes()) {
    zorel::io::OFStream out((folder + name + ".a3d").c_str());
    zorel::lumora::a3d::write_animation(out, *scene);
    out.close();
    // Checked only after the close, so that an error raised while closing counts too.
    if (!out.good()) ++failures;
    if (scene->sounds().empty()) continue;
    zorel::io::OFStream sounds((folder + name + ".snd").c_str());
    zorel::lumora::a3d::write_sounds(sounds, scene->sounds(), scene->loops());
    sounds.close();
    if (!sounds.good()) ++failures;
  }
  for (auto& [name, image] : a3dscenes::textures()) {
    Nimb::ImageLib::Image png(image->mWidth, image->mHeight);
    // Copies width * height pixels as one run, which relies on both pictures having the same size.
    std::copy(image->GetBits(), image->GetBits() + image->mWidth * image->mHeight, png.GetBits());
    if (!Nimb::ImageLib::WritePNGImage(folder + name + ".png", &png)) ++failures;
  }
  if (failures) std::fprintf(stderr, "a3dwrite: %d files not written\n", failures);
  return failures ? 1 : 0;
}
