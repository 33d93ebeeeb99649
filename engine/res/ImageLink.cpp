/*
 * Handles the text side of image links without touching any file. The link's name is derived from
 * the picture's, the text is parsed into a rectangle and a texture path, and that path is then
 * resolved against the picture's folder. Parsing accepts any path as written; the checks that keep
 * it inside the working folder are made only when it is resolved.
 */
#include "engine/res/ImageLink.h"

#include <cstdio>
#include <vector>

namespace Nimb {

namespace {

constexpr size_t kMaxLinkBytes = 1024;

// Reads "n<sep>" four times; false unless all four integers are there.
bool ReadRect(const std::string& text, int values[4]) {
  // "0,0,64,32" gives four values, and the last needs no separator. Exactly one character is
  // skipped between numbers, so "0, 0" fails at the space. On failure the array may be partly
  // filled, so callers must not use it.
  size_t pos = 0;
  for (int i = 0; i < 4; ++i) {
    size_t start = pos;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) ++pos;
    size_t digits = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    if (pos == digits) return false;
    long v = std::strtol(text.substr(start, pos - start).c_str(), nullptr, 10);
    values[i] = static_cast<int>(v);
    if (pos < text.size()) ++pos;  // the separator, whatever it is
  }
  return true;
}

}  // namespace

std::string GetImageLinkFileName(const std::string& imageName) {
  size_t dot = imageName.rfind('.');
  return (dot == std::string::npos ? imageName : imageName.substr(0, dot)) + ".ilnk";
}

void ParseImageLink(const std::string& fileText, ImageLink* link) {
  const std::string text = fileText.substr(0, kMaxLinkBytes);
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t lf = text.find('\n', start);
    if (lf == std::string::npos) {
      // The last line has no line feed, so it keeps its final character.
      lines.push_back(text.substr(start));
      break;
    }
    // The character before the line feed is taken to be a carriage return.
    lines.push_back(lf > start ? text.substr(start, lf - start - 1) : std::string());
    start = lf + 1;
  }
  for (const std::string& line : lines) {
    if (line.compare(0, 5, "rect=") == 0) {
      int v[4];
      // Reading into a local array first keeps a broken line from changing half of the rectangle.
      if (ReadRect(line.substr(5), v)) {
        link->mX = v[0];
        link->mY = v[1];
        link->mWidth = v[2];
        link->mHeight = v[3];
      }
    } else if (line.compare(0, 8, "texture=") == 0) {
      link->mTexturePath = line.substr(8);
    }
  }
}

bool ResolveImageLinkTexture(const std::string& imageName, const std::string& texturePath, std::string* resolved) {
  size_t slash = imageName.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : imageName.substr(0, slash);
  std::string path = texturePath;
  // For the picture "images/ui/pic" and the path "..\tex/atlas" the folder shrinks from
  // "images/ui" to "images", giving "images/tex/atlas". Only the backslash form climbs; a leading
  // "../" stays in the path and is refused by the loop below.
  while (path.compare(0, 3, "..\\") == 0) {
    path.erase(0, 3);
    size_t up = folder.rfind('/');
    if (up == std::string::npos) {
      if (folder.empty()) return false;  // one step more than the picture has folders
      // The last folder has no slash before it, so climbing out of it leaves the working folder
      // itself, which is still allowed.
      folder.clear();
    } else {
      folder.resize(up);
    }
  }
  std::string result = folder.empty() ? path : folder + "/" + path;
  if (path.empty() || path[0] == '/' || path[0] == '\\' || result[0] == '/' || result[0] == '\\' || result.find(':') != std::string::npos)
    return false;
  // No ".." may remain anywhere: it could climb past the working folder.
  size_t begin = 0;
  // Whole components are compared, so a name such as "a..b" passes while ".." between separators
  // or at the end does not.
  while (begin <= result.size()) {
    size_t end = result.find_first_of("/\\", begin);
    if (end == std::string::npos) end = result.size();
    if (result.compare(begin, end - begin, "..") == 0) return false;
    begin = end + 1;
  }
  *resolved = result;
  return true;
}

}  // namespace Nimb
