/*
 * Keeps named callbacks in one list, in subscription order, and calls the matching ones
 * synchronously when a name is posted. Removal only marks an entry dead, and sweep() erases dead
 * entries once no post is running, so the index of a running post stays valid. Lookups, counts and
 * posts all skip dead entries.
 */
#include "stage/input/NotificationCenter.h"

#include <algorithm>

#include "stage/base/Ref.h"

namespace stage {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter center;
    return &center;
}

void NotificationCenter::addObserver(void* target, Callback callback, const std::string& name) {
    if (!callback) return;
    // One subscription per target and name, like a set.
    if (isObserved(target, name)) return;
    // An entry marked dead during a post does not block subscribing again, since isObserved()
    // ignores it.
    observers_.push_back({target, name, std::move(callback), true, ++serial_});
}

void NotificationCenter::removeObserver(void* target, const std::string& name) {
    for (auto& o : observers_)
        if (o.alive && o.target == target && o.name == name) o.alive = false;
    sweep();
}

int NotificationCenter::removeAllObservers(void* target) {
    int n = 0;
    for (auto& o : observers_)
        if (o.alive && o.target == target) {
            o.alive = false;
            ++n;
        }
    sweep();
    return n;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    RefPtr<Ref> keep(object);
    ++posting_;
    // With serials 1 to 3 in the list, last is 3. An observer added by a callback gets 4 and ends
    // the loop, because appending keeps serials ascending.
    const unsigned last = serial_;
    // Index loop: observers may be added (appended) while posting.
    for (size_t i = 0; i < observers_.size(); ++i) {
        if (observers_[i].serial > last) break;
        if (!observers_[i].alive || observers_[i].name != name) continue;
        // A copy also survives a callback that adds observers, which can reallocate observers_.
        Callback cb = observers_[i].callback;  // the observer may remove itself
        cb(object);
    }
    --posting_;
    sweep();
}

bool NotificationCenter::isObserved(void* target, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(),
                       [&](const Observer& o) { return o.alive && o.target == target && o.name == name; });
}

size_t NotificationCenter::observerCount() const {
    return static_cast<size_t>(
        std::count_if(observers_.begin(), observers_.end(), [](const Observer& o) { return o.alive; }));
}

void NotificationCenter::clear() {
    for (auto& o : observers_) o.alive = false;
    sweep();
}

void NotificationCenter::sweep() {
    // posting_ counts nested posts, so an inner post leaves the erasing to the outermost one.
    if (posting_) return;
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), [](const Observer& o) { return !o.alive; }),
                     observers_.end());
}

}  // namespace stage
