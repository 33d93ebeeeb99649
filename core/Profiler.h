#pragma once
// Scoped profiling. A scope measures from construction to destruction; scopes nest per
// thread into a tree where each distinct name text (told apart by its address) under a
// parent is one node. The report takes the measured cost of the profiling itself out of
// the totals and writes "profile.log".
#include <cstdint>
#include <map>
#include <ostream>
#include <string>

namespace zorel {

class ProfileScope;

struct ProfileNode {
  const char* name = nullptr;  // identity of the node under its parent
  std::string label;           // the name's characters, kept for the report
  std::map<const char*, ProfileNode> children;
  uint64_t total = 0;
  uint64_t cost = 0;
  uint64_t subtree_cost = 0;
  int calls = 0;
  double percent = 0;
  ProfileScope* current = nullptr;

  ProfileNode& child(const char* child_name);
};

struct ProfileThread {
  ProfileScope* top = nullptr;
  ProfileNode root;
};

class ProfileScope {
 public:
  // name: a static text. reserved: unused (callers pass false or 0). root_level: file the
  // node directly under the thread's root wherever the scope is opened.
  explicit ProfileScope(const char* name, bool reserved = false, bool root_level = false);
  ~ProfileScope();
  ProfileScope(const ProfileScope&) = delete;
  ProfileScope& operator=(const ProfileScope&) = delete;

  void start();
  // Returns the ticks spent in the stop itself.
  uint64_t stop();
  // Adds the time so far and restarts the interval, for this scope and the running ones
  // below it; returns the ticks spent.
  uint64_t checkpoint();
  bool running() const { return running_; }

 private:
  ProfileNode* node_ = nullptr;
  ProfileScope* parent_ = nullptr;
  uint64_t start_ = 0;
  const char* name_;
  bool running_ = false;
  bool root_level_;
  ProfileThread* thread_ = nullptr;
};

// Writes "profile.log" in the current folder; nodes below threshold percent are left out.
void write_profile_report(float threshold);
void write_profile_report(std::ostream& out, float threshold);

// Lets the engine's named scopes open scopes of this profiler. Done when the program starts;
// again after a test took the hooks away.
void install_engine_profile_hooks();

// Whether scopes measure (on when the program starts). A program that will write no report
// turns it off: a scope opened then reads no clock, takes no lock and adds no node, and the
// engine's scopes open none. Scopes already running go on until they close.
void set_profiling(bool on);
bool profiling();

// Forgets every thread's tree and the measured scope cost. Only while no scope runs
// (tests).
void reset_profiler();

}  // namespace zorel
