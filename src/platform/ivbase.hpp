#pragma once
// Root of the framework's value classes: only a virtual destructor, so that derived objects can be
// destroyed through a base pointer.

class IVBase {
  public:
    IVBase() = default;
    IVBase(const IVBase&) = default;
    IVBase& operator=(const IVBase&) = default;
    virtual ~IVBase() = default;
};
