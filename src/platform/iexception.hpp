#pragma once
// The framework's exceptions. Only the platform layer throws them.
#include "platform/istring.hpp"

#include <exception>

class IException : public std::exception {
  public:
    explicit IException(IString text) : text_(std::move(text)) {}
    const char* what() const noexcept override { return text_.c_str(); }
    const IString& text() const { return text_; }

  private:
    IString text_;
};

// A resource (a file, the profile) could not be read or written.
class IAccessError : public IException {
  public:
    using IException::IException;
};

// A request the framework cannot meet with the arguments given (no such control, no such template).
class IInvalidParameter : public IException {
  public:
    using IException::IException;
};
