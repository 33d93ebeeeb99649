#pragma once
// Image link files: a picture that is a rectangle of a shared texture names the texture
// and the rectangle in a small ".ilnk" text file beside it.
#include <string>

namespace Nimb {

struct ImageLink {
  int mX = 0, mY = 0, mWidth = 0, mHeight = 0;
  std::string mTexturePath;  // as written, relative to the picture's folder
};

// The link file of an image: its extension replaced by ".ilnk" (appended without one).
std::string GetImageLinkFileName(const std::string& imageName);

// Fills the link from the file's text (at most its first 1024 bytes count). Lines end
// with CR LF: the character before each line feed is dropped and the text after the last
// line feed is the last line. "rect=" takes four integers, each followed by one separator;
// "texture=" the rest of the line. A later line overrides an earlier one; a "rect=" line
// without exactly four integers leaves the rectangle alone.
void ParseImageLink(const std::string& text, ImageLink* link);

// The texture's path from the picture's folder (the text before the last '/' of the image
// name) and the link's texture path: each leading "..\" climbs one folder. False when the
// path would leave the working folder (more steps up than folders, an absolute path, or a
// ".." further in), so that a link file cannot reach files outside the game's data.
bool ResolveImageLinkTexture(const std::string& imageName, const std::string& texturePath, std::string* resolved);

}  // namespace Nimb
