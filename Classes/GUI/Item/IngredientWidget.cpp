/*
 * Adds a timed particle effect to each use of an ingredient. A hit first goes through the base
 * class, then, depending on the effect kind, one system travels between two marker nodes of the
 * render or one system appears at each marker. The marker positions are worked out at the moment
 * of the hit, while the systems themselves are created later by delayed actions.
 */
#include "GUI/Item/IngredientWidget.h"

#include "stage/actions/Actions.h"
#include "stage/anim/ParticleSystem.h"
#include "stage/base/Log.h"
#include "stage/ui/Helper.h"

using namespace stage;

namespace {
constexpr const char* kTag = "item";
}

IngredientWidget::IngredientWidget(EGameItemType type, Effect effect, float delay, const char* particleFile)
    : ItemWidget(type), _effect(effect), _delay(delay), _particleFile(particleFile) {}

void IngredientWidget::onItemHit() {
    // The base call runs hitCallback, so the owner hears of the use before any particle is
    // scheduled.
    ItemWidget::onItemHit();
    if (!_render) return;
    if (_effect == Effect::STREAM) startStream();
    if (_effect == Effect::BURST) startBurst();
}

void IngredientWidget::startStream() {
    Node* from = ui::Helper::seekNodeByName(_render, kFromDot);
    Node* to = ui::Helper::seekNodeByName(_render, kToDot);
    if (!from || !to) {
        reportData("its animation lacks \"Img_Dot_1\" or \"Img_Dot_2\"; the pour shows no particles");
        return;
    }
    // A dot's position counts in its own parent's space and the dot may sit deep in the tree, so
    // it goes through world space into the render's space, where the particles are added. Both
    // points are fixed here; a dot that moves during the delay is not followed.
    const Vec2 start = _render->convertToNodeSpace(from->getParent()->convertToWorldSpace(from->getPosition()));
    const Vec2 end = _render->convertToNodeSpace(to->getParent()->convertToWorldSpace(to->getPosition()));
    const char* file = _particleFile;
    RefPtr<Node> render(_render);
    // With a delay of 0.5 s, as for water, the stream is hidden 0.5 + 1.5 = 2 s after the hit.
    _render->runAction(Sequence::create(DelayTime::create(_delay), CallFunc::create([render, file, start, end] {
                                            ParticleSystem* stream = ParticleSystem::create(file);
                                            if (!stream) return;
                                            stream->setPosition(start);
                                            render->addChild(stream, kParticleZOrder);
                                            stream->runAction(
                                                Sequence::create(MoveTo::create(kStreamTime, end), Hide::create()));
                                        })));
}

void IngredientWidget::startBurst() {
    bool any = false;
    for (const char* name : {kFromDot, kToDot}) {
        Node* dot = ui::Helper::seekNodeByName(_render, name);
        if (!dot) continue;
        any = true;
        const Vec2 at = _render->convertToNodeSpace(dot->getParent()->convertToWorldSpace(dot->getPosition()));
        const char* file = _particleFile;
        RefPtr<Node> render(_render);
        // Each dot runs its own timer: the system appears at 0.1 s and is hidden at 0.6 s after
        // the hit.
        dot->runAction(Sequence::create(DelayTime::create(kBurstDelay), CallFunc::create([render, file, at] {
                                            ParticleSystem* burst = ParticleSystem::create(file);
                                            if (!burst) return;
                                            burst->setPosition(at);
                                            render->addChild(burst, kParticleZOrder);
                                            burst->runAction(
                                                Sequence::create(DelayTime::create(kBurstTime), Hide::create()));
                                        })));
    }
    // One dot is enough for a burst, so only the lack of both is reported.
    if (!any) reportData("its animation has neither \"Img_Dot_1\" nor \"Img_Dot_2\"; the shake shows no particles");
}
