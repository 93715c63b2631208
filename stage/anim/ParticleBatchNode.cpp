/*
 * Builds a node around one shared texture and lends that texture to particle systems as they are
 * added. The addChild overrides pass the child through adopt before handing it to Node, so a
 * system has its picture before it joins the tree.
 */
#include "stage/anim/ParticleBatchNode.h"

#include "stage/anim/ParticleSystem.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"

namespace stage {

ParticleBatchNode* ParticleBatchNode::create(const std::string& imageFile, int capacity) {
    return createWithTexture(imageFile.empty() ? nullptr : TextureCache::getInstance()->addImage(imageFile), capacity);
}

ParticleBatchNode* ParticleBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    auto* b = new ParticleBatchNode();
    if (!b->initWithTexture(texture, capacity)) {
        b->release();
        return nullptr;
    }
    b->autorelease();
    return b;
}

ParticleBatchNode::~ParticleBatchNode() = default;

bool ParticleBatchNode::initWithTexture(Texture2D* texture, int capacity) {
    if (!Node::init()) return false;
    setTexture(texture);
    capacity_ = capacity > 0 ? capacity : kDefaultCapacity;
    return true;
}

void ParticleBatchNode::setTexture(Texture2D* texture) { texture_ = texture; }

void ParticleBatchNode::adopt(Node* child) {
    auto* ps = dynamic_cast<ParticleSystem*>(child);
    // A null child or another kind of node fails the cast and is left alone, and a system with its
    // own texture keeps it. This runs on adding, so a later setTexture does not reach systems
    // already in the batch.
    if (ps && !ps->getTexture() && texture_) ps->setTexture(texture_);
}

void ParticleBatchNode::addChild(Node* child, int localZOrder) {
    adopt(child);
    Node::addChild(child, localZOrder);
}

void ParticleBatchNode::addChild(Node* child, int localZOrder, int tag) {
    adopt(child);
    Node::addChild(child, localZOrder, tag);
}

void ParticleBatchNode::addChild(Node* child, int localZOrder, const std::string& name) {
    adopt(child);
    Node::addChild(child, localZOrder, name);
}

}  // namespace stage
