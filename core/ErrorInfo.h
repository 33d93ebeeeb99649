#pragma once
// Chained error descriptions. Each one formats its cause first and then itself, so that a
// failure deep in the file layer reads as "system text ('path')" at the top.

namespace zorel {

class ErrorInfo {
 public:
  explicit ErrorInfo(const char* text = nullptr, const ErrorInfo* next = nullptr) : text_(text), next_(next) {}
  virtual ~ErrorInfo() = default;

  // Writes the description into buffer (always terminated) and returns the number of
  // characters written; 0 for a null buffer or a size of 0.
  virtual int format(char* buffer, int size) const;

  const char* text() const { return text_; }
  const ErrorInfo* next() const { return next_; }
  void set_text(const char* text) { text_ = text; }
  void set_next(const ErrorInfo* next) { next_ = next; }

 private:
  const char* text_;       // not owned
  const ErrorInfo* next_;  // the cause; not owned
};

// A fixed text in front of the chained part.
class TextualErrorInfo : public ErrorInfo {
 public:
  explicit TextualErrorInfo(const char* fixed, const char* text = nullptr, const ErrorInfo* next = nullptr)
      : ErrorInfo(text, next), fixed_(fixed) {}
  int format(char* buffer, int size) const override;

 private:
  const char* fixed_;
};

// A system error number (errno here) described by the system's own text.
class SystemErrorInfo : public ErrorInfo {
 public:
  // Code 0 takes the calling thread's last error at this moment.
  explicit SystemErrorInfo(unsigned code = 0, const char* text = nullptr, const ErrorInfo* next = nullptr);
  unsigned set_code(unsigned code);
  unsigned code() const { return code_; }
  int format(char* buffer, int size) const override;

 private:
  unsigned code_;
};

// Copies text into buffer as far as it fits, terminated; returns the characters copied.
int copy_text(char* buffer, int size, const char* text);

}  // namespace zorel
