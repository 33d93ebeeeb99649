#pragma once
// A skills document written for a test, and the bytes of a record saved and read back with
// an object's own save and load, reads failing as the game's saves do.
#include <sstream>
#include <string>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/xml/Document.h"
#include "tests/core/support/CoreTestEnv.h"

namespace gametest {

// A skills document with the given top-level elements.
struct SkillsFile {
  coretest::TempFolder folder;
  zorel::lumora::xml::Document document;
  explicit SkillsFile(const std::string& content) {
    std::string path = folder / "skills.xml";
    coretest::write_file(path, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n" + content + "\n");
    EXPECT_TRUE(document.load(path));
  }
};

template <typename T>
std::string saved(const T& object) {
  std::stringbuf buffer;
  zorel::io::OStream out(&buffer);
  object.save(out);
  return buffer.str();
}

template <typename T>
void load(T& object, const std::string& bytes) {
  std::stringbuf buffer(bytes);
  zorel::io::IStream in(&buffer);
  in.set_state_and_mask(0, zorel::io::badbit | zorel::io::failbit);
  object.load(in);
}

}  // namespace gametest
