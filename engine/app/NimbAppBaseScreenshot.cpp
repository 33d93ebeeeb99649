// Screenshots and the image dump: the screen saved as the next numbered PNG, and every image
// the application holds written out with a thumbnail and a page of their memory use.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "engine/app/NimbAppBase.h"
#include "engine/app/SystemInfo.h"
#include "engine/base/PathUtil.h"
#include "engine/base/StringUtil.h"
#include "engine/swrender/DDInterface.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/TextureData.h"
#include "engine/res/ImageLib.h"
#include "engine/widget/WidgetManager.h"
#include "platform/CoreFiles.h"
#include "platform/FileWrite.h"
#include "platform/Text.h"

namespace Nimb {

namespace {

// An image record that borrows the pixels for the writer and gives them back.
bool WriteBorrowed(const std::string& path, uint32_t* bits, int width, int height, bool jpeg) {
  ImageLib::Image record;
  record.mWidth = width;
  record.mHeight = height;
  record.mBits = bits;
  bool ok = jpeg ? ImageLib::WriteJPEGImage(path, &record, 80) : ImageLib::WritePNGImage(path, &record);
  // The pointer is cleared whether or not the write succeeded, so the record no longer refers to
  // the caller's pixels when it is destroyed.
  record.mBits = nullptr;
  return ok;
}

// The value is capped before it is narrowed to int, so 3,000,000,000 bytes shows as 2,147,483,647
// rather than as a negative number.
std::string ThousandsSeparated(int64_t value) {
  return platform::WideToCodePage(FormatThousands(static_cast<int>(std::min<int64_t>(value, 0x7FFFFFFF))));
}

// Byte counts for one image, by kind of storage. The image pointer is borrowed; DumpImages also
// uses one of these with a null image to add up the columns.
struct ImageFigures {
  MemoryImage* image = nullptr;
  int64_t bits = 0, palette = 0, surface = 0, texture = 0, nativeAlpha = 0, rlAlpha = 0, rlAdditive = 0;
  int64_t Total() const { return bits + palette + surface + texture + nativeAlpha + rlAlpha + rlAdditive; }
};

// Works the sizes out from the dimensions and from which buffers exist. A 100 x 50 image has n =
// 5000: mBits counts 20000 bytes, a colour table 5000 + 1024 = 6024, and each run-length buffer
// 5000.
ImageFigures FiguresOf(MemoryImage* image) {
  ImageFigures f;
  f.image = image;
  // Negative dimensions count as zero, and the cast comes before the multiplication so that the
  // product is formed in 64 bits.
  int64_t n = static_cast<int64_t>(std::max(image->mWidth, 0)) * std::max(image->mHeight, 0);
  if (image->mBits) f.bits = 4 * n;
  if (image->mColorTable) f.palette = n + 1024;
  // Display surfaces belong to the display, which keeps none here yet; a texture's bytes are
  // counted by its record.
  if (image->mTextureData) f.texture = image->mTextureData->mTexMemSize;
  // An image with a colour table is charged a fixed 1024 bytes here, since its native data does
  // not grow with the pixel count.
  if (image->mNativeAlphaData) f.nativeAlpha = image->mColorTable ? 1024 : 4 * n;
  if (image->mRLAlphaData) f.rlAlpha = n;
  if (image->mRLAdditiveData) f.rlAdditive = n;
  return f;
}

// A zero becomes a non-breaking space, so the cell is still present and the columns stay aligned.
std::string Cell(const std::string& label, int64_t bytes) {
  if (bytes == 0) return "<TD>&nbsp;</TD>";
  return "<TD>" + label + "<BR>" + ThousandsSeparated(bytes) + "</TD>";
}

std::string FlagCell(const char* word, bool set) { return std::string("<TD>") + (set ? word : "&nbsp;") + "</TD>"; }

}  // namespace

std::string NimbAppBase::NextScreenshotPath(const std::string& theFolder) {
  int largest = 0;
  std::vector<platform::FolderEntry> entries;
  if (platform::ListFolder(theFolder.empty() ? "." : theFolder, &entries)) {
    for (const platform::FolderEntry& entry : entries) {
      const std::string& name = entry.name;
      // The length test comes first because size() - 4 is unsigned and would wrap for a shorter
      // name.
      if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0) continue;
      // A runtime scan, so "image12abc.png" counts as 12.
      int number = 0;
      if (std::sscanf(name.c_str(), "image%d.png", &number) == 1 && number > largest) largest = number;
    }
  }
  return theFolder + "image" + std::to_string(largest + 1) + ".png";
}

// Picks one source pixel for each thumbnail pixel, at the middle of its cell, with no blending and
// without keeping the proportions. For a width of 128, x = 0 takes column 64 / 64 = 1 and x = 63
// takes 8128 / 64 = 127, so the index stays below the width.
std::vector<uint32_t> NimbAppBase::DumpThumbnail(const uint32_t* theBits, int theWidth, int theHeight) {
  std::vector<uint32_t> thumb(64 * 64, 0);
  // Missing pixels or an empty size give a full 64 x 64 block of zeros, so the caller can still
  // rely on the thumbnail's size.
  if (!theBits || theWidth <= 0 || theHeight <= 0) return thumb;
  for (int y = 0; y < 64; ++y) {
    int row = static_cast<int>(theHeight * (y + 0.5)) / 64;
    for (int x = 0; x < 64; ++x) {
      int column = static_cast<int>(theWidth * (x + 0.5)) / 64;
      // The row is widened before the multiplication, so the offset into a large image is not
      // computed in int.
      thumb[static_cast<size_t>(y * 64 + x)] = theBits[static_cast<size_t>(row) * theWidth + column];
    }
  }
  return thumb;
}

void NimbAppBase::TakeScreenshot() {
  std::string folder = UserFilePath(mAppDataFolder, "_screenshots", "the screenshot");
  if (folder.empty()) return;
  // The folder has to exist before the next number is looked up and the file is written into it.
  MkDir(folder);
  SaveScreenshot(NextScreenshotPath(folder + "/"));
}

// Takes the picture from the first source that works: the software screen, the frame read back
// from the 3-D device, or a new drawing of the widgets. Once a software screen is found its result
// is final, and a failure there does not fall through to the others.
bool NimbAppBase::SaveScreenshot(const std::string& thePath) {
  MemoryImage* screen = mDDInterface ? mDDInterface->GetScreenImage() : nullptr;
  bool saved = false;
  if (screen && !Is3DAccelerated()) {
    // The software screen holds the last frame as it was drawn.
    uint32_t* bits = screen->GetBits();
    saved = bits && WriteBorrowed(thePath, bits, screen->mWidth, screen->mHeight, false);
    // Writing the file holds up the loop, much as moving the window does, so the updates that fell
    // due meanwhile are dropped instead of being run in a burst.
    if (saved) ClearUpdateBacklog();
    return saved;
  }
  // In 3-D mode the display's device keeps the last frame: it is read back from there. A
  // device that cannot give it back leaves a fresh software drawing of the widgets.
  D3DInterface* d3d = mDDInterface ? mDDInterface->GetD3DInterface() : nullptr;
  MemoryImage frame(this);
  // A frame of another size than the application's is refused as well, and the widgets are drawn
  // instead.
  if (d3d && d3d->ReadBackFrame(&frame) && frame.mWidth == mWidth && frame.mHeight == mHeight) {
    // What blending left in the target's alpha is no part of the picture shown.
    uint32_t* bits = frame.GetBits();
    // Every pixel is made opaque while its colour is kept: 0x40102030 becomes 0xFF102030.
    for (size_t i = 0, n = size_t(frame.mWidth) * size_t(frame.mHeight); i < n; ++i) bits[i] |= 0xFF000000u;
    saved = WriteBorrowed(thePath, frame.GetBits(), frame.mWidth, frame.mHeight, false);
  } else {
    MemoryImage image(this);
    image.Create(mWidth, mHeight);
    image.Clear();
    // Without a widget manager the cleared image is still written, so the result can be a blank
    // picture.
    if (mWidgetManager) {
      Graphics g(&image);
      mWidgetManager->DrawWidgetsTo(&g);
    }
    saved = WriteBorrowed(thePath, image.GetBits(), image.mWidth, image.mHeight, false);
  }
  if (saved) ClearUpdateBacklog();
  return saved;
}

// Collects the figures of every registered image, sorts them by size, then writes a table row, a
// full PNG and a JPEG thumbnail for each. The page is built in memory and saved at the end.
void NimbAppBase::DumpImages() {
  // Without a user folder "_dump" would name a folder of the working folder, which this
  // also empties first.
  std::string folder = UserFilePath(mAppDataFolder, "_dump", "the image dump");
  if (folder.empty()) return;
  // Clearing the folder keeps files of an earlier dump with more images from staying beside the
  // new ones.
  DeleteFolderTree(folder);
  platform::MakeFolder(folder);
  std::string dir = folder + "/";

  std::string page;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // asctime_r needs room for at least 26 characters. Its text ends in a line break, which does no
  // harm inside the HTML.
  char when[64];
  asctime_r(&local, when);
  page += StrFormat("<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>%s</B></FONT><BR>\n", when);

  std::vector<ImageFigures> figures;
  {
    // The lock keeps the set from changing while it is walked and is released before the slow file
    // writing.
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    for (MemoryImage* image : mMemoryImageSet) figures.push_back(FiguresOf(image));
  }
  // The largest image comes first and so becomes img0000.png; images of equal size keep the order
  // they had in the set.
  std::stable_sort(figures.begin(), figures.end(),
                   [](const ImageFigures& a, const ImageFigures& b) { return a.Total() > b.Total(); });
  ImageFigures sum;
  int64_t total = 0;
  for (const ImageFigures& f : figures) {
    total += f.Total();
    sum.bits += f.bits, sum.palette += f.palette, sum.surface += f.surface, sum.texture += f.texture;
    sum.nativeAlpha += f.nativeAlpha, sum.rlAlpha += f.rlAlpha, sum.rlAdditive += f.rlAdditive;
  }
  page += StrFormat("Total Image Allocation: %s bytes<BR><TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>",
               ThousandsSeparated(total).c_str());

  char name[32], thumbName[32];
  for (size_t i = 0; i < figures.size(); ++i) {
    const ImageFigures& f = figures[i];
    MemoryImage* image = f.image;
    // The row number ties the files together: row 12 links to img0012.png and shows thumb0012.jpg.
    std::snprintf(name, sizeof(name), "img%04d.png", static_cast<int>(i));
    std::snprintf(thumbName, sizeof(thumbName), "thumb%04d.jpg", static_cast<int>(i));
    page += "<TR>\n";
    page += StrFormat("<TD><A HREF=%s><IMG SRC=%s WIDTH=64 HEIGHT=64></A></TD>\n", name, thumbName);
    page += StrFormat("<TD ALIGN=RIGHT>%d x %d<BR>%s bytes</TD>\n", image->mWidth, image->mHeight,
                 ThousandsSeparated(f.Total()).c_str());
    // These eleven cells, with the thumbnail and size before them and the path after them, make 14
    // columns. The totals row has to be changed along with them.
    std::string cells = Cell("mBits", f.bits) + Cell("Palletized", f.palette) + Cell("DDSurface", f.surface) +
                        Cell("Texture<BR>", f.texture) + FlagCell("Volatile", image->mIsVolatile) +
                        FlagCell("Forced", image->mModeForced) + FlagCell("HasAlpha", image->mHasAlpha) +
                        FlagCell("HasTrans", image->mHasTrans) + Cell("NativeAlpha", f.nativeAlpha) +
                        Cell("RLAlpha", f.rlAlpha) + Cell("RLAdditive", f.rlAdditive);
    page += StrFormat("%s\n", cells.c_str());
    page += StrFormat("<TD>%s</TD>\n", image->mFilePath.empty() ? "&nbsp;" : image->mFilePath.c_str());
    page += "</TR>\n";

    // The list of figures is already complete, so this temporary copy cannot appear in the table.
    // It is freed at the end of each turn, before the next image is copied.
    MemoryImage copy(*image);
    uint32_t* bits = copy.GetBits();
    // An image without pixels or with an empty size keeps its row in the table but gets no files.
    if (bits && copy.mWidth > 0 && copy.mHeight > 0) {
      std::vector<uint32_t> thumb = DumpThumbnail(bits, copy.mWidth, copy.mHeight);
      WriteBorrowed(dir + thumbName, thumb.data(), 64, 64, true);
      WriteBorrowed(dir + name, bits, copy.mWidth, copy.mHeight, false);
    }
  }

  page += "<TR>\n<TD>Totals</TD>\n";
  for (int64_t v : {total, sum.bits, sum.palette, sum.surface, sum.texture}) {
    page += StrFormat("<TD>%s</TD>\n", ThousandsSeparated(v).c_str());
  }
  // These blanks stand under the four flag columns, Volatile to HasTrans, which have nothing to
  // add up.
  for (int i = 0; i < 4; ++i) page += "<TD>&nbsp;</TD>\n";
  for (int64_t v : {sum.nativeAlpha, sum.rlAlpha, sum.rlAdditive}) {
    page += StrFormat("<TD>%s</TD>\n", ThousandsSeparated(v).c_str());
  }
  page += "<TD>&nbsp;</TD>\n</TR>\n</TABLE></CENTER></BODY></HTML>\n";
  platform::WriteFileReplacing(dir + "imagelist.html", page.data(), page.size());
}

}  // namespace Nimb
