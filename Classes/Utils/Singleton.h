#pragma once
// The one-instance template of the game's managers.
//
//   class SaveManage : public mav::Singleton<SaveManage, stage::Ref> { ... };
//
// T derives from Singleton<T, B>, which derives from B (the engine's
// reference-counted object, or the empty SingletonBase). getInstance()
// creates the instance with plain `new T` on first use; it is never freed
// while the game runs. destroyInstance() drops it, so that resetGameState()
// (GameState.h) can start the game's state afresh.

namespace mav {

class SingletonBase {};

template <class T, class B = SingletonBase>
class Singleton : public B {
public:
    static T* getInstance() {
        if (!sm_pInst) sm_pInst = new T();
        return sm_pInst;
    }
    static bool hasInstance() { return sm_pInst != nullptr; }
    // Drops the instance; the next getInstance() makes a new one.
    static void destroyInstance() {
        T* p = sm_pInst;
        sm_pInst = nullptr;
        destroy(p);
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    template <class U>
    static auto destroyImpl(U* p, int) -> decltype(p->release(), void()) {
        p->release();
    }
    template <class U>
    static void destroyImpl(U* p, long) {
        delete p;
    }
    static void destroy(T* p) {
        if (p) destroyImpl(p, 0);
    }

    static inline T* sm_pInst = nullptr;
};

}  // namespace mav
