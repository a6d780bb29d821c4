// Object and Ref<T>: the engine's intrusive reference counting.
//
// Every engine object derives from Object. Ref<T> is the owning handle: copying it retains,
// destroying it releases, and the object is deleted when the last Ref goes. Counts are not
// atomic: engine objects live on the engine thread only.
//
// Factories follow one shape: `static Ref<T> T::create(args...)` allocates, runs `init(args...)`
// and returns an empty Ref when init fails. makeObject<T>() below does exactly that.
#pragma once

#include <cstdint>
#include <utility>

namespace eng {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    void retain() { ++refCount_; }
    // Deletes the object when the count reaches zero.
    void release() {
        if (--refCount_ == 0) delete this;
    }
    int32_t refCount() const { return refCount_; }

private:
    int32_t refCount_ = 0;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Takes a share of `p` (retains it); p may be null.
    Ref(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    Ref(const Ref& o) : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}
    template <class U>
    Ref(Ref<U>&& o) noexcept : p_(o.detach()) {}
    ~Ref() {
        if (p_) p_->release();
    }

    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

    // Gives up this handle's share without releasing it; the caller takes over the count.
    T* detach() { return std::exchange(p_, nullptr); }

private:
    T* p_ = nullptr;
};

// Allocates a T, runs init(args...) and returns it, or an empty Ref when init returns false.
template <class T, class... Args>
Ref<T> makeObject(Args&&... args) {
    Ref<T> obj(new T());
    if (!obj->init(std::forward<Args>(args)...)) return {};
    return obj;
}

// Casts a Ref to a derived type; empty when the object is not a U.
template <class U, class T>
Ref<U> refCast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.get()));
}

}  // namespace eng
