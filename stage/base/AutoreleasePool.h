#pragma once
#include <vector>

namespace stage {
class Ref;

// Objects queued here get one release when the pool is drained; the director
// drains it at the end of every frame. Objects autoreleased while draining
// wait for the next drain.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* obj) { objects_.push_back(obj); }
    void drain();
    bool contains(const Ref* obj) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

}  // namespace stage
