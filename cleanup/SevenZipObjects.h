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
  std::uint32_t Z7_CALL AddRef() override { return m_references.fetch_add(1, std::memory_order_relaxed) + 1; }
  std::uint32_t Z7_CALL Release() override {
    const std::uint32_t left = m_references.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete static_cast<Derived*>(this);
    return left;
  }

 protected:
  TComObject() = default;
  ~TComObject() = default;

 private:
  std::atomic<std::uint32_t> m_references{1};
};

// Owns one reference to a library interface.
template <class Interface>
class TComPtr {
 public:
  TComPtr() = default;
  explicit TComPtr(Interface* adopted) : m_pointer(adopted) {}
  ~TComPtr() { Reset(); }
  TComPtr(const TComPtr&) = delete;
  TComPtr& operator=(const TComPtr&) = delete;
  TComPtr(TComPtr&& other) noexcept : m_pointer(std::exchange(other.m_pointer, nullptr)) {}
  TComPtr& operator=(TComPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      m_pointer = std::exchange(other.m_pointer, nullptr);
    }
    return *this;
  }

  Z7_FOREIGN_CALLS void Reset() {
    if (m_pointer != nullptr) std::exchange(m_pointer, nullptr)->Release();
  }
  Interface* Get() const { return m_pointer; }
  Interface* operator->() const { return m_pointer; }
  explicit operator bool() const { return m_pointer != nullptr; }
  // For out-parameters: releases the held object first.
  void** Out() {
    Reset();
    return reinterpret_cast<void**>(&m_pointer);
  }

 private:
  Interface* m_pointer = nullptr;
};

}  // namespace zelvar::sevenzip
