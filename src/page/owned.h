// Ownership of objects whose types belong to other parts of the page (boxes, pictures,
// exercise lists...). The deleter is captured where the object is made, so a holder only
// needs a forward declaration of the type.
#pragma once

#include <memory>
#include <utility>

namespace kiv {

template <class T>
struct OwnedDeleter {
  void (*destroy)(T*) = nullptr;
  void operator()(T* p) const {
    if (p && destroy) destroy(p);
  }
};

template <class T>
using OwnedPtr = std::unique_ptr<T, OwnedDeleter<T>>;

// Call where T is a complete type.
template <class T, class... Args>
OwnedPtr<T> MakeOwned(Args&&... args) {
  return OwnedPtr<T>(new T(std::forward<Args>(args)...), OwnedDeleter<T>{[](T* p) { delete p; }});
}

// Takes over an object created elsewhere (for example a derived type).
template <class T, class U>
OwnedPtr<T> AdoptOwned(U* p) {
  return OwnedPtr<T>(p, OwnedDeleter<T>{[](T* q) { delete static_cast<U*>(q); }});
}

}  // namespace kiv
