// Drawing runs of unchanged parts from kept pictures (see Node::visit).
//
// Every frame that keeps pictures, each node compares what it shows now
// (transform, size, colour, opacity, visibility, its own drawing's stamp,
// its list of parts) with the last frame, and its subtree's answer goes up
// to its parent. A parent draws a run of consecutive parts that did not
// change from a picture of that run, made the second frame they stay
// unchanged and kept while they do and while the parent's place on the
// frame is the same. The picture is the run drawn alone into a clear frame,
// cropped to what it drew; painted over the frame it gives what drawing the
// run there gives (normal blending composes), to a unit of rounding.

#include <algorithm>

#include "stage/render/RenderContext.h"
#include "stage/scene/Node.h"
#include "stage/scene/NodePictures.h"

namespace stage {
namespace {

// Runs lighter than this (in visible nodes) are cheaper to draw than to keep.
constexpr uint32_t kMinRunWeight = 3;
// Frames a part must stay unchanged before it joins a picture: parts that
// change now and then (a television's frames, a blinking bell) stay out, so
// the pictures around them are not made again at every change.
constexpr int kSettledFrames = 30;

bool sameTransform(const AffineTransform& a, const AffineTransform& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

}  // namespace

bool Node::refreshDrawState(uint64_t serial) {
    if (drawSerial_ == serial) return drawChanged_;
    drawSerial_ = serial;
    const AffineTransform t = getNodeToParentTransform();
    uint64_t h = 0xcbf29ce484222325ull;
    for (float v : {t.a, t.b, t.c, t.d, t.tx, t.ty, size_.width, size_.height}) h = stampMix(h, v);
    h = stampMix(h, static_cast<uint64_t>(visible_) | (static_cast<uint64_t>(displayedOpacity_) << 8) |
                        (static_cast<uint64_t>(displayedColor_.r) << 16) |
                        (static_cast<uint64_t>(displayedColor_.g) << 24) |
                        (static_cast<uint64_t>(displayedColor_.b) << 32));
    const uint64_t stamp = visible_ ? drawStamp() : 0;
    h = stampMix(h, stamp);
    std::vector<Node*> parts;
    if (visible_) collectDrawParts(parts);
    for (Node* p : parts) h = stampMix(h, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)));
    ownChanged_ = h != drawSig_ || stamp == kDrawChanging;
    drawSig_ = h;
    bool changed = ownChanged_;
    uint32_t weight = visible_ ? 1 : 0;
    for (Node* p : parts) {
        if (!p) continue;
        changed = p->refreshDrawState(serial) || changed;
        weight += p->drawWeight_;
    }
    drawChanged_ = changed;
    drawWeight_ = weight;
    ownStableFrames_ = ownChanged_ ? 0 : static_cast<uint8_t>(std::min(ownStableFrames_ + 1, 255));
    stableFrames_ = changed ? 0 : static_cast<uint8_t>(std::min(stableFrames_ + 1, 255));
    return changed;
}

void Node::drawPart(RenderContext& ctx, const AffineTransform& toWorld, Node* part) {
    if (part)
        part->visit(ctx, toWorld);
    else
        draw(ctx, toWorld);
}

void Node::visitParts(RenderContext& ctx, const AffineTransform& toWorld, const std::vector<Node*>& parts) {
    const BlendFunc& blend = ctx.getBlendFunc();
    const bool normal = blend == BlendFunc::ALPHA_PREMULTIPLIED || blend == BlendFunc::ALPHA_NON_PREMULTIPLIED;
    if (!ctx.keepsPictures() || !normal) {
        if (pictures_) pictures_.reset();
        for (Node* p : parts) drawPart(ctx, toWorld, p);
        return;
    }
    const uint64_t serial = ctx.pictureSerial();
    refreshDrawState(serial);
    const AffineTransform toDevice = ctx.toDevice(toWorld);
    // A node that moves on the frame draws plainly until it has stayed put.
    if (!pictures_) pictures_ = std::make_unique<DrawPictures>();
    if (sameTransform(pictures_->lastToDevice, toDevice)) {
        pictures_->placeFrames = std::min(pictures_->placeFrames + 1, 1 << 20);
    } else {
        pictures_->lastToDevice = toDevice;
        pictures_->placeFrames = 0;
    }
    const bool settledPlace = pictures_->placeFrames >= kSettledFrames;
    // A part is settled when neither it nor anything below it changed for
    // kSettledFrames frames.
    auto steady = [this](const Node* p, int* frames) {
        *frames = p ? p->stableFrames_ : ownStableFrames_;
        return *frames >= kSettledFrames;
    };
    auto weightOf = [](const Node* p) { return p ? p->drawWeight_ : 1u; };
    size_t i = 0;
    while (i < parts.size()) {
        int frames = 0;
        if (!steady(parts[i], &frames)) {
            drawPart(ctx, toWorld, parts[i]);
            ++i;
            continue;
        }
        size_t j = i;
        uint32_t weight = 0;
        while (j < parts.size() && steady(parts[j], &frames)) {
            weight += weightOf(parts[j]);
            ++j;
        }
        if (weight < kMinRunWeight || !settledPlace) {
            for (size_t k = i; k < j; ++k) drawPart(ctx, toWorld, parts[k]);
            i = j;
            continue;
        }
        DrawPictures::Run* run = nullptr;
        for (DrawPictures::Run& r : pictures_->runs) {
            if (r.width != ctx.getWidth() || r.height != ctx.getHeight() || !sameTransform(r.toDevice, toDevice) ||
                r.parts.size() != j - i ||
                !std::equal(r.parts.begin(), r.parts.end(), parts.begin() + static_cast<long>(i)))
                continue;
            run = &r;
            break;
        }
        if (!run) {
            DrawPictures::Run r;
            r.parts.assign(parts.begin() + static_cast<long>(i), parts.begin() + static_cast<long>(j));
            r.toDevice = toDevice;
            r.width = ctx.getWidth();
            r.height = ctx.getHeight();
            r.picture = ctx.makePicture([&](RenderContext& sub) {
                for (size_t k = i; k < j; ++k) drawPart(sub, toWorld, parts[k]);
            });
            pictures_->runs.push_back(std::move(r));
            run = &pictures_->runs.back();
        }
        run->serial = serial;
        if (run->picture) ctx.paintKeptPicture(*run->picture);
        i = j;
    }
    // Pictures of runs not painted this frame are dropped.
    {
        auto& runs = pictures_->runs;
        for (auto it = runs.begin(); it != runs.end();) {
            if (it->serial != serial) {
                it = runs.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace stage
