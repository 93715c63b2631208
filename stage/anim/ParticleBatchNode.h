#pragma once
// A container for particle systems that share one picture. The software
// renderer gains nothing from batching, so the batch simply holds its
// systems (each draws itself, in z order) and hands its texture to systems
// added without one. Systems that remove themselves when finished leave the
// batch like any child.
#include <string>

#include "stage/scene/Node.h"

namespace stage {

class Texture2D;

class ParticleBatchNode : public Node {
public:
    static constexpr int kDefaultCapacity = 500;

    // The picture through the texture cache (a missing one: no texture, logged by the cache).
    static ParticleBatchNode* create(const std::string& imageFile, int capacity = kDefaultCapacity);
    static ParticleBatchNode* createWithTexture(Texture2D* texture, int capacity = kDefaultCapacity);
    ~ParticleBatchNode() override;

    bool initWithTexture(Texture2D* texture, int capacity);

    using Node::addChild;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;

    Texture2D* getTexture() const { return texture_; }
    void setTexture(Texture2D* texture);
    // Advisory: the number of particles the batch is meant for.
    int getCapacity() const { return capacity_; }

    ParticleBatchNode() = default;

private:
    void adopt(Node* child);

    RefPtr<Texture2D> texture_;
    int capacity_ = kDefaultCapacity;
};

}  // namespace stage
