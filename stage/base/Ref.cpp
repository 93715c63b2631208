/*
 * Implements the reference count's release side and the pool that postpones releases until a
 * drain.
 */
#include "stage/base/Ref.h"

#include <algorithm>

#include "stage/base/AutoreleasePool.h"
#include "stage/base/Log.h"

namespace stage {

Ref::~Ref() = default;

void Ref::release() {
    if (refCount_ == 0) {
        STAGE_LOG_ERROR("stage", "release of an object with no references");
        return;
    }
    if (--refCount_ == 0) delete this;
}

// Each call queues one more release, so an object queued twice loses two references.
Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    std::vector<Ref*> batch;
    // Emptying objects_ first lets a destructor autorelease other objects without changing the
    // vector being walked.
    batch.swap(objects_);
    for (Ref* obj : batch) obj->release();
}

bool AutoreleasePool::contains(const Ref* obj) const {
    return std::find(objects_.begin(), objects_.end(), obj) != objects_.end();
}

}  // namespace stage
