// Object and Ref<T>: the engine's intrusive reference counting.
//
// Every engine object derives from Object. Ref<T> is the owning handle: copying it retains,
// destroying it releases, and the object is deleted when the last Ref goes. Counts are not
// atomic: engine objects live on the engine thread only.
//
// Factories follow one shape: `static Ref<T> T::create(args...)` allocates, runs `init(args...)`
// and returns an empty Ref when init fails. makeObject<T>() below does exactly that.
//
// Two slips do not compile: converting a handle down the class tree (use refCast, which checks)
// and taking a plain pointer or reference from a temporary handle, which may free the object at
// the end of the statement (`Node* n = Node::create();`). Whatever keeps an object takes a Ref,
// so a temporary can be handed straight to it (`parent->addChild(Sprite::create(f))`).
// tests/engine/compile/ shows both refusals.
#pragma once

#include <concepts>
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

// A U* converts to a T* without a cast: U is T or derives from it.
template <class U, class T>
concept PointerConvertibleTo = std::convertible_to<U*, T*>;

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
    // Only where a U* is a T* (a handle to a derived object is one to its base); a cast the other
    // way must say so: refCast.
    template <PointerConvertibleTo<T> U>
    Ref(const Ref<U>& o) : Ref(o.p_) {}
    template <PointerConvertibleTo<T> U>
    Ref(Ref<U>&& o) noexcept : p_(o.detach()) {}
    ~Ref() {
        if (p_) p_->release();
    }

    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    // A plain pointer or reference from a handle that someone keeps. From a temporary handle
    // (`Sprite* s = Sprite::create(f);`) they do not compile: the temporary's release at the end
    // of the statement may free the object. Keep the handle in a variable, or give it on as a Ref.
    T* get() const& { return p_; }
    T* get() const&& = delete;
    T& operator*() const& { return *p_; }
    T& operator*() const&& = delete;
    operator T*() const& { return p_; }
    operator T*() const&& = delete;
    // Member access lasts only the statement, so it is allowed on a temporary as well.
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Whether two handles, or a handle and a pointer, name the same object; temporaries too.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return p_ == o.p_;
    }
    template <class U>
    bool operator==(U* o) const {
        return p_ == o;
    }
    bool operator==(std::nullptr_t) const { return p_ == nullptr; }

    // Gives up this handle's share without releasing it; the caller takes over the count.
    T* detach() { return std::exchange(p_, nullptr); }

private:
    template <class U>
    friend class Ref;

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
