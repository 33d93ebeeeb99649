#include "platform/FrameParameters.h"

#include <dwarf.h>
#include <elfutils/libdw.h>
#include <elfutils/libdwfl.h>
#include <sys/uio.h>
#include <unistd.h>
#include <unwind.h>

#include <cstdlib>
#include <mutex>

namespace platform {
namespace {

// ---- Capturing frames with their canonical frame addresses. ----

struct Capture {
  std::vector<StackFrame> frames;
  int skip;
  size_t max;
};

_Unwind_Reason_Code TakeFrame(_Unwind_Context* context, void* data) {
  auto* capture = static_cast<Capture*>(data);
  if (capture->skip > 0) {
    --capture->skip;
    return _URC_NO_REASON;
  }
  StackFrame frame;
  frame.pc = reinterpret_cast<void*>(_Unwind_GetIP(context));
  frame.cfa = static_cast<uintptr_t>(_Unwind_GetCFA(context));
  if (!frame.pc) return _URC_END_OF_STACK;
  capture->frames.push_back(frame);
  // One frame more than asked: its figure completes the last one's (see CaptureFrames).
  return capture->frames.size() > capture->max ? _URC_END_OF_STACK : _URC_NO_REASON;
}

// ---- The process's own debug information. ----

std::mutex* gSessionLock = new std::mutex();
Dwfl* gSession = nullptr;

std::mutex& SessionLock() { return *gSessionLock; }

// One session for the process's life; the modules are reported again on each use, so that
// libraries loaded since are known.
Dwfl* OwnProcess() {
  static const Dwfl_Callbacks callbacks = {dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo, nullptr, nullptr};
  if (!gSession) gSession = dwfl_begin(&callbacks);
  Dwfl* session = gSession;
  if (!session) return nullptr;
  dwfl_report_begin_add(session);
  dwfl_linux_proc_report(session, getpid());
  dwfl_report_end(session, nullptr, nullptr);
  return session;
}

bool TypeOf(Dwarf_Die* die, Dwarf_Die* type) {
  Dwarf_Attribute attribute;
  return dwarf_attr_integrate(die, DW_AT_type, &attribute) && dwarf_formref_die(&attribute, type);
}

// "zorel::math::Vector3<float>": the names of the enclosing namespaces and classes first.
std::string QualifiedName(Dwarf_Die* die) {
  std::string name = dwarf_diename(die) ? dwarf_diename(die) : "";
  Dwarf_Die* scopes = nullptr;
  const int count = dwarf_getscopes_die(die, &scopes);
  for (int i = 1; i < count; ++i) {
    const int tag = dwarf_tag(&scopes[i]);
    if (tag != DW_TAG_namespace && tag != DW_TAG_class_type && tag != DW_TAG_structure_type &&
        tag != DW_TAG_union_type)
      continue;
    const char* scope = dwarf_diename(&scopes[i]);
    name = std::string(scope ? scope : "(anonymous namespace)") + "::" + name;
  }
  std::free(scopes);
  return name;
}

int BasicTypeOf(Dwarf_Die* type) {
  Dwarf_Attribute attribute;
  Dwarf_Word encoding = 0;
  if (dwarf_attr(type, DW_AT_encoding, &attribute)) dwarf_formudata(&attribute, &encoding);
  const std::string name = dwarf_diename(type) ? dwarf_diename(type) : "";
  const int size = dwarf_bytesize(type);
  const bool isLong = name.find("long") != std::string::npos;
  if (name == "wchar_t" || encoding == DW_ATE_UTF) return size == 1 ? kChar : kWideChar;
  switch (encoding) {
    case DW_ATE_signed_char:
    case DW_ATE_unsigned_char: return kChar;
    case DW_ATE_boolean: return kBool;
    case DW_ATE_float: return kFloat;
    case DW_ATE_signed: return size == 1 ? kChar : isLong ? kLong : kInt;
    case DW_ATE_unsigned: return size == 1 ? kChar : isLong ? kULong : kUInt;
    default: return kNotBasic;
  }
}

// The type is followed through qualifiers and type names to pointers (a reference counts as
// one, as it is one in memory) and on to the innermost type.
void DescribeType(Dwarf_Die* die, FrameParameter& parameter) {
  Dwarf_Die type;
  if (!TypeOf(die, &type)) return;
  for (int guard = 0; guard < 64; ++guard) {
    const int tag = dwarf_tag(&type);
    if (tag == DW_TAG_typedef || tag == DW_TAG_const_type || tag == DW_TAG_volatile_type ||
        tag == DW_TAG_restrict_type || tag == DW_TAG_pointer_type || tag == DW_TAG_reference_type ||
        tag == DW_TAG_rvalue_reference_type) {
      if (tag == DW_TAG_pointer_type || tag == DW_TAG_reference_type || tag == DW_TAG_rvalue_reference_type)
        ++parameter.pointerDepth;
      Dwarf_Die next;
      if (!TypeOf(&type, &next)) {
        // A pointer to nothing named: void.
        parameter.basicType = kVoid;
        parameter.described = true;
        return;
      }
      type = next;
      continue;
    }
    const int size = dwarf_bytesize(&type);
    parameter.byteSize = size > 0 ? static_cast<size_t>(size) : 0;
    if (tag == DW_TAG_base_type) {
      parameter.basicType = BasicTypeOf(&type);
      if (parameter.basicType == kNotBasic) parameter.typeName = dwarf_diename(&type) ? dwarf_diename(&type) : "";
      parameter.described = true;
    } else if (tag == DW_TAG_structure_type || tag == DW_TAG_class_type || tag == DW_TAG_union_type ||
               tag == DW_TAG_enumeration_type) {
      parameter.typeName = QualifiedName(&type);
      parameter.described = true;
    }
    return;
  }
}

// The single-operation location expression of an attribute at pc.
bool SimpleLocation(Dwarf_Attribute* attribute, Dwarf_Addr pc, Dwarf_Op& op) {
  Dwarf_Op* ops = nullptr;
  size_t count = 0;
  if (dwarf_getlocation_addr(attribute, pc, &ops, &count, 1) != 1 || count != 1) return false;
  op = ops[0];
  return true;
}

}  // namespace

std::vector<StackFrame> CaptureFrames(int maxFrames, int skip) {
  if (maxFrames <= 0) return {};
  Capture capture{{}, skip + 1, static_cast<size_t>(maxFrames)};
  _Unwind_Backtrace(TakeFrame, &capture);
  // The unwinder's frame address for an instruction is the stack pointer there, which is the
  // canonical frame address of the function it called: a frame's own is its caller's figure.
  std::vector<StackFrame>& frames = capture.frames;
  for (size_t i = 0; i < frames.size(); ++i) frames[i].cfa = i + 1 < frames.size() ? frames[i + 1].cfa : 0;
  if (frames.size() > capture.max) frames.pop_back();
  return frames;
}

std::vector<FrameParameter> FrameParameters(const StackFrame& frame, bool returnAddress) {
  std::vector<FrameParameter> parameters;
  std::lock_guard<std::mutex> hold(SessionLock());
  Dwfl* session = OwnProcess();
  if (!session || !frame.pc) return parameters;
  const Dwarf_Addr pc = reinterpret_cast<uintptr_t>(frame.pc) - (returnAddress ? 1 : 0);
  Dwfl_Module* module = dwfl_addrmodule(session, pc);
  Dwarf_Addr bias = 0;
  Dwarf_Die* unit = module ? dwfl_module_addrdie(module, pc, &bias) : nullptr;
  if (!unit) return parameters;
  Dwarf_Die* scopes = nullptr;
  const int count = dwarf_getscopes(unit, pc - bias, &scopes);
  Dwarf_Die function;
  bool found = false;
  for (int i = 0; i < count && !found; ++i) {
    if (dwarf_tag(&scopes[i]) == DW_TAG_subprogram) {
      function = scopes[i];
      found = true;
    }
  }
  std::free(scopes);
  if (!found) return parameters;

  // Where the frame base lies: the canonical frame address itself, or the frame pointer,
  // which a standard frame keeps two words below it.
  bool baseKnown = false;
  uintptr_t base = 0;
  Dwarf_Attribute frameBase;
  Dwarf_Op op;
  if (frame.cfa && dwarf_attr_integrate(&function, DW_AT_frame_base, &frameBase) &&
      SimpleLocation(&frameBase, pc - bias, op)) {
    if (op.atom == DW_OP_call_frame_cfa) {
      base = frame.cfa;
      baseKnown = true;
    } else if (op.atom == DW_OP_reg6 || (op.atom == DW_OP_breg6 && op.number == 0)) {
      base = frame.cfa - 2 * sizeof(void*);
      baseKnown = true;
    }
  }

  Dwarf_Die child;
  if (dwarf_child(&function, &child) != 0) return parameters;
  do {
    if (dwarf_tag(&child) != DW_TAG_formal_parameter) continue;
    const char* name = dwarf_diename(&child);
    if (!name) continue;
    FrameParameter parameter;
    parameter.name = name;
    DescribeType(&child, parameter);
    Dwarf_Attribute location;
    if (baseKnown && dwarf_attr(&child, DW_AT_location, &location) && SimpleLocation(&location, pc - bias, op) &&
        op.atom == DW_OP_fbreg) {
      parameter.address = base + static_cast<uintptr_t>(static_cast<Dwarf_Sword>(op.number));
      parameter.placed = true;
    }
    parameters.push_back(parameter);
  } while (dwarf_siblingof(&child, &child) == 0);
  return parameters;
}

void ForgetFrameDebugInformation() {
  gSessionLock = new std::mutex();
  gSession = nullptr;
}

bool ReadMemory(uintptr_t address, void* into, size_t size) {
  if (size == 0) return true;
  iovec local{into, size};
  iovec remote{reinterpret_cast<void*>(address), size};
  return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

}  // namespace platform
