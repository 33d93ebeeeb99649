#pragma once
// The two music libraries built from audio-libs/, and where they are loaded from. The file
// names below are read by audio-libs/CMakeLists.txt as well, so they are written only here.
#include <string>

namespace Nimb {

// Tracker modules and streams, with the function set the module music interface looks up.
inline constexpr char kModuleMusicLibraryFile[] = "libgvmodmusic.so";
// Samples and modules, with the function set the sample music interface and the sound
// manager look up.
inline constexpr char kSampleMusicLibraryFile[] = "libgvsamplemusic.so";

// The folder the libraries are loaded from: the program's own folder unless set otherwise
// (tests point it at the build's game folder). Never the current folder or a search path.
std::string AudioLibraryFolder();
void SetAudioLibraryFolder(const std::string& folder);

}  // namespace Nimb
