// Test-only natives of HostTest: the game side of the bridge, driven from Java.
#include <jni.h>

#include <string>
#include <vector>

#include "Platform/MavSDK.h"
#include "hosts/jni/JniStrings.h"
#include "stage/base/String.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/EventListener.h"
#include "stage/input/NotificationCenter.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"

using namespace stage;

namespace {

// Lets Java tests act as the game side of the bridge. One native turns an op name into a MavSDK
// call and returns its answer as a string; another hooks listeners into the notification center,
// the video-failed presenter and the event dispatcher. What those listeners see collects in the
// variables below, which further natives copy out to Java, so the probe has to be installed before
// the events under test happen. Nothing here clears the records, so they keep growing from one
// Java test to the next. The remaining natives read the frame count and the backing layer straight
// from the Director.
std::vector<std::string> gNotices;
std::vector<std::string> gInput;
int gFailedMessages = 0;
int gProbeTarget = 0;

// An empty vector gives a zero-length array, not null.
jobjectArray toJavaArray(JNIEnv* env, const std::vector<std::string>& items) {
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(items.size()), stringClass, nullptr);
    for (size_t i = 0; i < items.size(); ++i) {
        jstring s = jnihost::toJavaString(env, items[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), s);
        // The array holds its own reference by now. Dropping the local one per item keeps the JNI
        // local reference table from filling up on long lists.
        env->DeleteLocalRef(s);
    }
    env->DeleteLocalRef(stringClass);
    return array;
}

// Formats "id x y" with coordinates cut toward zero, so id 0 at (12.9, 40.2) reads "0 12 40".
std::string point(const Touch* t) {
    return std::to_string(t->getId()) + " " + std::to_string(static_cast<int>(t->getLocation().x)) + " " +
           std::to_string(static_cast<int>(t->getLocation().y));
}

}  // namespace

extern "C" {

// Ops that return nothing answer with an empty string, and a misspelt op answers "unknown op ..."
// so that the Java side can tell the two apart. The four numbers matter to ShowNativeAdWithRect
// alone.
JNIEXPORT jstring JNICALL Java_org_pizzeria_game_HostTest_call(JNIEnv* env, jclass, jstring jop, jstring jtext, jint x,
                                                               jint y, jint w, jint h) {
    const std::string op = jnihost::toUtf8(env, jop);
    const std::string text = jnihost::toUtf8(env, jtext);
    std::string answer;
    auto yes = [](bool b) { return std::string(b ? "true" : "false"); };
    if (op == "share")
        MavSDK::share(text);
    else if (op == "comment")
        MavSDK::comment();
    else if (op == "showParentsMail")
        MavSDK::showParentsMail();
    else if (op == "checkCanSaveImg")
        answer = yes(MavSDK::checkCanSaveImg());
    else if (op == "getCaptureImgPath")
        answer = MavSDK::getCaptureImgPath();
    else if (op == "flushCapturePicture")
        MavSDK::flushCapturePicture(text);
    else if (op == "shareToEmail")
        MavSDK::shareToEmail(text);
    else if (op == "ExitGame")
        MavSDK::ExitGame();
    else if (op == "hideBannerAD")
        MavSDK::hideBannerAD();
    else if (op == "showPopAD")
        MavSDK::showPopAD();
    else if (op == "HaveNativeAd")
        answer = yes(MavSDK::HaveNativeAd());
    else if (op == "ShowNativeAdWithRect")
        MavSDK::ShowNativeAdWithRect(x, y, w, h);
    else if (op == "HideNativeAd")
        MavSDK::HideNativeAd();
    else if (op == "canPlayVideo")
        answer = yes(MavSDK::canPlayVideo());
    else if (op == "playVideo")
        MavSDK::playVideo(text);
    else
        answer = "unknown op " + op;
    return jnihost::toJavaString(env, answer);
}

JNIEXPORT void JNICALL Java_org_pizzeria_game_HostTest_installProbe(JNIEnv*, jclass) {
    NotificationCenter::getInstance()->addObserver(
        &gProbeTarget,
        [](Ref* object) {
            // The cast gives null both for a null object and for one of another type, so both are
            // recorded as "<not a String>" and the notice still counts.
            auto* key = dynamic_cast<stage::String*>(object);
            gNotices.push_back(key ? key->value : "<not a String>");
        },
        "ENotify_Finish_WatchVideo");
    MavSDK::setVideoFailedPresenter([] { ++gFailedMessages; });

    EventDispatcher* input = Director::getInstance()->getEventDispatcher();
    // New listeners are created on each call and none are removed, so installing twice would
    // register a second pair.
    auto* touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [](Touch* t, Event*) {
        gInput.push_back("began " + point(t));
        return true;
    };
    touches->onTouchMoved = [](Touch* t, Event*) { gInput.push_back("moved " + point(t)); };
    touches->onTouchEnded = [](Touch* t, Event*) { gInput.push_back("ended " + point(t)); };
    touches->onTouchCancelled = [](Touch* t, Event*) { gInput.push_back("cancelled " + point(t)); };
    input->addEventListenerWithFixedPriority(touches, -1000);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [](KeyCode k, Event*) {
        // Other keys are ignored, so the Java side sees the back key alone.
        if (k == KeyCode::KEY_BACK) gInput.push_back("back pressed");
    };
    keys->onKeyReleased = [](KeyCode k, Event*) {
        if (k == KeyCode::KEY_BACK) gInput.push_back("back released");
    };
    input->addEventListenerWithFixedPriority(keys, -1000);
}

JNIEXPORT jobjectArray JNICALL Java_org_pizzeria_game_HostTest_notices(JNIEnv* env, jclass) {
    return toJavaArray(env, gNotices);
}

JNIEXPORT jint JNICALL Java_org_pizzeria_game_HostTest_failedVideoMessages(JNIEnv*, jclass) { return gFailedMessages; }

JNIEXPORT jobjectArray JNICALL Java_org_pizzeria_game_HostTest_inputSeen(JNIEnv* env, jclass) {
    return toJavaArray(env, gInput);
}

JNIEXPORT jlong JNICALL Java_org_pizzeria_game_HostTest_totalFrames(JNIEnv*, jclass) {
    return static_cast<jlong>(Director::getInstance()->getTotalFrames());
}

// Answers "x y width height" in world coordinates cut to whole numbers, or an empty string without
// a running scene or a match.
JNIEXPORT jstring JNICALL Java_org_pizzeria_game_HostTest_backingLayer(JNIEnv* env, jclass) {
    std::string found;
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
        for (Node* child : scene->getChildren()) {
            auto* layer = dynamic_cast<LayerColor*>(child);
            // A backing layer is recognised by three things together: a LayerColor directly under
            // the scene, z order 9999, and visible. Should several match, the last child wins.
            if (!layer || child->getLocalZOrder() != 9999 || !child->isVisible()) continue;
            Rect r = layer->getWorldBoundingBox();
            found = std::to_string(static_cast<int>(r.origin.x)) + " " + std::to_string(static_cast<int>(r.origin.y)) +
                    " " + std::to_string(static_cast<int>(r.size.width)) + " " +
                    std::to_string(static_cast<int>(r.size.height));
        }
    }
    return jnihost::toJavaString(env, found);
}

}  // extern "C"
