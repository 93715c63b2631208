#pragma once
// Intrusive reference counting for engine objects.
//
// An object starts with one reference owned by its creator. `create()` style
// factories hand that reference to the autorelease pool, which drops it at the
// end of the frame unless someone retained the object meanwhile.
#include <cstdint>
#include <utility>

namespace stage {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++refCount_; }
    void release();
    // Queues one release for the end of the current frame.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;

private:
    unsigned refCount_ = 1;
};

// Owning smart pointer over a Ref: retains on copy, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : p_(o.p_) {
        if (p_) p_->retain();
    }
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : p_(o.get()) {
        if (p_) p_->retain();
    }
    ~RefPtr() {
        if (p_) p_->release();
    }

    RefPtr& operator=(const RefPtr& o) {
        reset(o.p_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            T* old = std::exchange(p_, std::exchange(o.p_, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* p) {
        reset(p);
        return *this;
    }

    void reset(T* p = nullptr) {
        if (p) p->retain();
        T* old = std::exchange(p_, p);
        if (old) old->release();
    }
    // Takes over a reference the caller already owns (no retain).
    static RefPtr adopt(T* p) {
        RefPtr r;
        r.p_ = p;
        return r;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

// Two-phase creation: construct, init(); a failed init yields null. The
// object is autoreleased, so the caller must retain or attach it to keep it.
template <class T, class... Args>
T* createAuto(Args&&... args) {
    T* obj = new T(std::forward<Args>(args)...);
    if (obj->init()) {
        obj->autorelease();
        return obj;
    }
    obj->release();
    return nullptr;
}

// Boxed values carried by notifications and callbacks.
class Integer : public Ref {
public:
    explicit Integer(int v) : value(v) {}
    static Integer* create(int v) {
        auto* i = new Integer(v);
        i->autorelease();
        return i;
    }
    int value;
};

}  // namespace stage
