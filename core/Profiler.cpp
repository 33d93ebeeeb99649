/*
 * Times nested scopes, builds one tree of nodes per thread and prints the trees as a report.
 * Opening a scope finds the thread's record under a lock; start() then picks a node below the
 * scope on top of that thread's stack, and stop() adds the interval and pops the stack. Both
 * charge their own bookkeeping to the node as cost, which the report takes out of the enclosing
 * totals before it computes percentages. Engine scopes enter the same trees through a pair of
 * hooks.
 */
#include "core/Profiler.h"

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <list>
#include <mutex>
#include <new>
#include <sstream>

#include "core/Clock.h"
#include "engine/base/ProfileScope.h"
#include "platform/FileWrite.h"

namespace zorel {

namespace {

// Never destroyed: scopes of late threads may still run while statics are torn down.
std::mutex& profiler_lock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

// A list, because each thread keeps a raw pointer to its record, and adding another record must
// not move it.
std::list<ProfileThread>& thread_records() {
  static std::list<ProfileThread>* records = new std::list<ProfileThread>;
  return *records;
}

// Raised by each reset. A thread whose stored generation differs holds a pointer into the cleared
// list and must take a new record.
std::atomic<unsigned> records_generation{0};
thread_local ProfileThread* this_thread_record = nullptr;
thread_local unsigned this_thread_generation = 0;

std::atomic<bool> profiling_on{true};
std::atomic<bool> cost_measured{false};
std::atomic<uint64_t> per_scope_cost{0};

const char measure_name[] = "one_profile_time_measure";

// Whole milliseconds of ticks, then seconds; split so that ticks * 1000 cannot overflow.
double seconds(uint64_t ticks) {
  uint64_t f = cached_profile_tick_frequency();
  if (f == 0) return 0;
  // At 10 ticks per second, 25 ticks give 2 * 1000 + 5 * 1000 / 10 = 2500 ms, returned as 2.5.
  uint64_t ms = ticks / f * 1000 + ticks % f * 1000 / f;
  return static_cast<double>(ms) / 1000;
}

// Works from the leaves up, since the bookkeeping of scopes below ran inside this node's interval.
// A total of 1000 over children with subtree costs 30 and 20 becomes 950. The node's own cost is
// left for its parent to subtract, through subtree_cost.
void settle_cost(ProfileNode& node) {
  uint64_t below = 0;
  for (auto& entry : node.children) {
    settle_cost(entry.second);
    below += entry.second.subtree_cost;
  }
  node.subtree_cost = node.cost + below;
  node.total = node.total > below ? node.total - below : 0;
}

void set_percent(ProfileNode& node, uint64_t root_total) {
  node.percent = root_total ? static_cast<double>(node.total) * 100 / static_cast<double>(root_total) : 0;
  for (auto& entry : node.children) set_percent(entry.second, root_total);
}

void write_node(std::ostream& out, const std::string& indent, const std::string& name, const ProfileNode& node,
                float threshold) {
  // Leaves out the whole branch: the children are not visited either.
  if (node.percent < threshold) return;
  double time = seconds(node.total);
  char text[256];
  std::string line = indent + name + ": ";
  if (!node.children.empty()) {
    double children_time = 0;
    for (const auto& entry : node.children) children_time += seconds(entry.second.total);
    // The part of this node's time that its children account for: 1.5 s of 2 s prints as [75.00].
    double share = time != 0 ? children_time / time * 100 : 0;
    std::snprintf(text, sizeof text, "%0.2f%%[%0.2f]. time: %0.2f", node.percent, share, time);
  } else {
    std::snprintf(text, sizeof text, "%0.2f%%. time: %0.2f", node.percent, time);
  }
  line += text;
  // The root is never started, so it has no calls and gets no average. The average is in
  // milliseconds, while time is in seconds.
  if (node.calls >= 1) {
    std::snprintf(text, sizeof text, ". n: %d. average: %0.2f", node.calls, time * 1000 / node.calls);
    line += text;
  }
  out << line << '\n' << std::flush;
  for (const auto& entry : node.children) write_node(out, indent + "  ", entry.second.label, entry.second, threshold);
}

// The engine's named scopes (the main loop, the 3-D flush, render targets) open scopes of this
// profiler, so its report shows the engine's time in the same tree.
static_assert(sizeof(ProfileScope) <= Nimb::ProfilerHooks::kScopeStorage, "engine scope storage too small");
static_assert(alignof(ProfileScope) <= alignof(std::max_align_t), "engine scope storage misaligned");

// The scope is built inside storage the engine owns, so closing runs the destructor and frees
// nothing.
void open_engine_scope(void* storage, const char* name) { new (storage) ProfileScope(name); }
void close_engine_scope(void* storage) { static_cast<ProfileScope*>(storage)->~ProfileScope(); }

const Nimb::ProfilerHooks engine_hooks{&open_engine_scope, &close_engine_scope};

// Installed whenever the profiler is part of the program.
[[maybe_unused]] const bool engine_hooks_installed = (Nimb::SetProfilerHooks(&engine_hooks), true);

}  // namespace

void install_engine_profile_hooks() { Nimb::SetProfilerHooks(&engine_hooks); }

void set_profiling(bool on) {
  profiling_on.store(on);
  Nimb::SetProfilerHooks(on ? &engine_hooks : nullptr);
}

bool profiling() { return profiling_on.load(std::memory_order_relaxed); }

// Looks the name up by address, not by its characters. Map entries stay in place when siblings are
// added, so scopes can hold on to the returned node.
ProfileNode& ProfileNode::child(const char* child_name) {
  auto it = children.find(child_name);
  if (it == children.end()) {
    it = children.emplace(child_name, ProfileNode()).first;
    it->second.name = child_name;
    it->second.label = child_name ? child_name : "";
  }
  return it->second;
}

ProfileScope::ProfileScope(const char* name, bool, bool root_level) : name_(name), root_level_(root_level) {
  if (!profiling()) return;
  start_ = profile_ticks();
  {
    std::lock_guard<std::mutex> guard(profiler_lock());
    unsigned generation = records_generation.load();
    if (!this_thread_record || this_thread_generation != generation) {
      thread_records().emplace_back();
      this_thread_record = &thread_records().back();
      this_thread_generation = generation;
    }
    thread_ = this_thread_record;
  }
  start();
}

ProfileScope::~ProfileScope() { stop(); }

void ProfileScope::start() {
  if (running_ || !thread_) return;
  uint64_t t0 = profile_ticks();
  parent_ = thread_->top;
  thread_->top = this;
  ProfileNode& parent_node = (parent_ && !root_level_) ? *parent_->node_ : thread_->root;
  node_ = &parent_node.child(name_);
  node_->current = this;

  // The flag is set before the loop, so the 100 inner scopes do not measure again themselves. If
  // the loop takes 5000 ticks and the inner scopes charged 3000, each scope costs a further 20.
  if (!cost_measured.exchange(true)) {
    // What a start and a stop cost beyond what their own bookkeeping captures.
    per_scope_cost = 0;
    uint64_t t1 = profile_ticks();
    for (int i = 0; i < 100; ++i) {
      ProfileScope measure(measure_name);
    }
    uint64_t t2 = profile_ticks();
    uint64_t charged = node_->child(measure_name).cost;
    uint64_t spent = t2 - t1;
    per_scope_cost = spent > charged ? (spent - charged) / 100 : 0;
  }

  ++node_->calls;
  running_ = true;
  node_->cost += (profile_ticks() - t0) + per_scope_cost;
  // Read last, so that the bookkeeping above stays out of this node's own interval.
  start_ = profile_ticks();
}

uint64_t ProfileScope::stop() {
  if (!node_) return 0;  // opened while profiling was off
  uint64_t t0 = profile_ticks();
  // A second stop adds no time, only its own small cost. Scopes of a thread must stop in reverse
  // order of starting, because top goes back to the parent.
  if (running_) {
    node_->total += profile_ticks() - start_;
    node_->current = nullptr;
    thread_->top = parent_;
    running_ = false;
  }
  uint64_t spent = profile_ticks() - t0;
  node_->cost += spent;
  return spent;
}

uint64_t ProfileScope::checkpoint() {
  if (!node_) return 0;
  uint64_t t0 = profile_ticks();
  if (running_) {
    node_->total += profile_ticks() - start_;
    for (auto& entry : node_->children)
      if (entry.second.current) entry.second.current->checkpoint();
    start_ = profile_ticks();
  }
  uint64_t spent = profile_ticks() - t0;
  node_->cost += spent;
  return spent;
}

void write_profile_report(std::ostream& out, float threshold) {
  for (ProfileThread& thread : thread_records()) {
    ProfileNode& root = thread.root;
    root.total = 0;
    for (auto& entry : root.children)
      if (entry.second.current) entry.second.current->checkpoint();
    // The root has no interval of its own, so its total is the sum of its children. Summing
    // follows the checkpoints, which bring open scopes up to date, and precedes settle_cost, which
    // lowers the totals.
    for (auto& entry : root.children) root.total += entry.second.total;
    settle_cost(root);
    set_percent(root, root.total);
    out << "Time lost on profile: " << seconds(root.subtree_cost) << '\n' << std::flush;
    write_node(out, "", "all", root, threshold);
  }
}

void write_profile_report(float threshold) {
  std::ostringstream out;
  write_profile_report(out, threshold);
  const std::string report = out.str();
  platform::WriteFileReplacing("profile.log", report.data(), report.size());
}

void reset_profiler() {
  std::lock_guard<std::mutex> guard(profiler_lock());
  thread_records().clear();
  records_generation.fetch_add(1);
  this_thread_record = nullptr;
  cost_measured = false;
  per_scope_cost = 0;
}

}  // namespace zorel
