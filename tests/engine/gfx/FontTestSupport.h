#pragma once
// A font host for tests: images load from files into shared images it owns, and every
// popup is kept.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/FontHost.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SharedImage.h"
#include "engine/res/ImageLib.h"

namespace fonttest {

class TestHost : public Nimb::FontHost {
 public:
  ~TestHost() override {
    for (auto& entry : shared_) delete entry.second->mImage;
  }
  void Popup(const std::string& text) override { popups.push_back(text); }
  Nimb::SharedImageRef GetSharedImage(const std::string& path, const std::string&, bool* isNew) override {
    *isNew = false;
    auto& slot = shared_[path];
    if (!slot) {
      slot = std::make_unique<Nimb::SharedImage>();
      std::unique_ptr<Nimb::ImageLib::Image> decoded(Nimb::ImageLib::GetImage(path, true));
      if (decoded) {
        slot->mImage = new Nimb::MemoryImage();
        slot->mImage->SetBits(decoded->mBits, decoded->mWidth, decoded->mHeight, true);
        ++loads;
        *isNew = true;
      }
    }
    return slot->mImage ? Nimb::SharedImageRef(slot.get()) : Nimb::SharedImageRef();
  }
  Nimb::MemoryImage* CopyImage(Nimb::Image* image) override {
    return new Nimb::MemoryImage(*static_cast<Nimb::MemoryImage*>(image));
  }

  // The messages of the popups, without the header and the command.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const std::string& p : popups) {
      size_t start = p.find("\r\n") + 2;
      size_t end = p.find(" on Line ", start);
      out.push_back(p.substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
    return out;
  }

  std::vector<std::string> popups;
  int loads = 0;

 private:
  std::map<std::string, std::unique_ptr<Nimb::SharedImage>> shared_;
};

}  // namespace fonttest
