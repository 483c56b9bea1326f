// Reference counting for the objects we hand to 7-Zip's library, and a holder for the
// ones it hands to us.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

#include "cleanup/SevenZipInterfaces.h"

namespace zelvar::sevenzip {

// Implements IUnknown for Derived, a final class with one chain of interfaces ending in
// Interface; Derived lists the ids it answers in kInterfaces. The count is atomic: the library releases streams on its
// worker threads. Derived's destructor is not virtual, so no slot is added in front of the interface's.
template <class Derived, class Interface>
class TComObject : public Interface {
 public:
  HResult Z7_CALL QueryInterface(const Guid& iid, void** out) override {
    if (out == nullptr) return kInvalidArgument;
    for (const Guid& answered : Derived::kInterfaces) {
      if (iid == answered) {
        *out = static_cast<Interface*>(this);
        AddRef();
        return kOk;
      }
    }
    *out = nullptr;
    return kNoInterface;
  }
  std::uint32_t Z7_CALL AddRef() override { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }
  std::uint32_t Z7_CALL Release() override {
    const std::uint32_t left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete static_cast<Derived*>(this);
    return left;
  }

 protected:
  TComObject() = default;
  ~TComObject() = default;

 private:
  std::atomic<std::uint32_t> references_{1};
};

// Owns one reference to a library interface.
template <class Interface>
class TComPtr {
 public:
  TComPtr() = default;
  explicit TComPtr(Interface* adopted) : pointer_(adopted) {}
  ~TComPtr() { Reset(); }
  TComPtr(const TComPtr&) = delete;
  TComPtr& operator=(const TComPtr&) = delete;
  TComPtr(TComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  TComPtr& operator=(TComPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      pointer_ = std::exchange(other.pointer_, nullptr);
    }
    return *this;
  }

  Z7_FOREIGN_CALLS void Reset() {
    if (pointer_ != nullptr) std::exchange(pointer_, nullptr)->Release();
  }
  Interface* Get() const { return pointer_; }
  Interface* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }
  // For out-parameters: releases the held object first.
  void** Out() {
    Reset();
    return reinterpret_cast<void**>(&pointer_);
  }

 private:
  Interface* pointer_ = nullptr;
};

}  // namespace zelvar::sevenzip
