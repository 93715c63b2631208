#pragma once
// Named notifications, delivered at once to every observer of the name.
//
// Observers are called in the order they subscribed. An observer may remove
// itself or others, or add observers, during a post: removed observers are
// not called afterwards; observers added during a post wait for the next one.
#include <functional>
#include <string>
#include <vector>

namespace stage {

class Ref;

class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();

    void addObserver(void* target, Callback callback, const std::string& name);
    void removeObserver(void* target, const std::string& name);
    // Every subscription of the target; returns how many were removed.
    int removeAllObservers(void* target);
    // object may be null, an Integer or a String.
    void postNotification(const std::string& name, Ref* object = nullptr);
    bool isObserved(void* target, const std::string& name) const;
    size_t observerCount() const;
    // Drops every observer (tests).
    void clear();

private:
    struct Observer {
        void* target;
        std::string name;
        Callback callback;
        bool alive;
        unsigned serial;
    };
    std::vector<Observer> observers_;
    unsigned serial_ = 0;
    int posting_ = 0;
    void sweep();
};

}  // namespace stage
