#pragma once
// Live constant tweaking for developers' builds. A constant written in a source file as
// M(value) (or M1(value) .. M9(value)) is read through a site that knows its source file and
// line. On the developer key the sources of the sites used so far are read again, each site is
// found by its line, and the literal now written there becomes the site's value from then on.
//
// The sites live in a registry kept by the program; the program's code is never changed. In
// release builds (NDEBUG) M(value) is the plain value.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Nimb {

// What a site reads once a re-read has stored a value for it.
struct ModValRecord {
  enum Kind { KIND_NONE, KIND_INT, KIND_REAL, KIND_STRING };
  int32_t changed = 0;  // 1 once a value was parsed
  int32_t intValue = 0;
  double realValue = 0;
  std::string textValue;
  Kind kind = KIND_NONE;
  // Every text the site ever answered, kept so that pointers handed out stay valid.
  std::deque<std::string> texts;
};

// One tweakable constant in the source. Sites are objects with static storage that register
// themselves on first use (ModValRegisterSite), and again on their next use after the
// registry forgot them.
struct ModValSite {
  ModValSite(const char* file, int sequence, int line);
  std::string file;
  int sequence;
  int line;
  ModValRecord record;
  // The registry's generation when the site last registered.
  int generation = -1;
};

// Registers a site: its file is marked used so that the next re-read reads it.
void ModValRegisterSite(ModValSite* site);
// Forgets every site (tests); each registers again when it is next read.
void ModValClearSites();
// Counts the times the registry forgot its sites.
int ModValGeneration();
// Relative site paths (as the compiler named the sources) are taken from this folder.
void ModValSetSourceRoot(const std::string& folder);

// Shows a problem (text, caption, MB_* flags); the application passes its message box.
using ModValReporter = std::function<void(const std::string& text, const std::string& caption, uint32_t flags)>;

// Reads the used source files again and stores the literals found at the sites. True when at
// least one file was written since the previous re-read; problems go to the reporter.
bool ReparseModVals(const ModValReporter& report);

// The literal parsers, each given the text after the '('.
bool ModValParseString(const std::string& text, std::string& value);
bool ModValParseInt(const std::string& text, int32_t& value);
bool ModValParseReal(const std::string& text, double& value);
// The named constants the integer parser consults (empty unless a program adds names).
std::map<std::string, int32_t>& ModValNamedConstants();

// The value a site answers: its literal until a re-read stored one for it.
template <typename T>
T ModValRead(ModValSite& site, T literal) {
  if (site.generation != ModValGeneration()) ModValRegisterSite(&site);
  const ModValRecord& r = site.record;
  if (!r.changed) return literal;
  if constexpr (std::is_floating_point<T>::value) {
    return static_cast<T>(r.kind == ModValRecord::KIND_INT ? r.intValue : r.realValue);
  } else if constexpr (std::is_integral<T>::value) {
    return static_cast<T>(r.kind == ModValRecord::KIND_REAL ? static_cast<int32_t>(r.realValue) : r.intValue);
  } else {
    return r.kind == ModValRecord::KIND_STRING ? r.texts.back().c_str() : literal;
  }
}

}  // namespace Nimb

#ifdef NDEBUG
#define NIMB_MODVAL_SITE(v) (v)
#else
#define NIMB_MODVAL_SITE(v)                                              \
  (::Nimb::ModValRead(                                                   \
      []() -> ::Nimb::ModValSite& {                                      \
        static ::Nimb::ModValSite site(__FILE__, __COUNTER__, __LINE__); \
        return site;                                                     \
      }(),                                                               \
      v))
#endif
#define M(v) NIMB_MODVAL_SITE(v)
#define M1(v) NIMB_MODVAL_SITE(v)
#define M2(v) NIMB_MODVAL_SITE(v)
#define M3(v) NIMB_MODVAL_SITE(v)
#define M4(v) NIMB_MODVAL_SITE(v)
#define M5(v) NIMB_MODVAL_SITE(v)
#define M6(v) NIMB_MODVAL_SITE(v)
#define M7(v) NIMB_MODVAL_SITE(v)
#define M8(v) NIMB_MODVAL_SITE(v)
#define M9(v) NIMB_MODVAL_SITE(v)
