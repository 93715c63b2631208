/*
 * Forwards the game's requests to static Java methods of the bound activity class. Each public
 * method goes through env() for the calling thread's JNIEnv, then find() for the method, then the
 * call itself, and ends by clearing an exception the call left. If a step fails, methods without a
 * result do nothing and the others answer what the Host base class answers. bind() must have
 * stored a class first; until then env() gives null and every request takes that fallback path.
 */
#include "JniHost.h"

#include "JniStrings.h"
#include "stage/base/Log.h"

namespace jnihost {
namespace {
constexpr const char* kTag = "jni";
}

// Drops an earlier binding first, so binding again does not leave the old global reference behind.
// False means that no class is held, either because none was given or because the global reference
// could not be made.
bool JniHost::bind(JavaVM* vm, JNIEnv* env, jclass hostClass) {
    unbind(env);
    vm_ = vm;
    if (hostClass) hostClass_ = static_cast<jclass>(env->NewGlobalRef(hostClass));
    return hostClass_ != nullptr;
}

void JniHost::unbind(JNIEnv* env) {
    if (hostClass_ && env) env->DeleteGlobalRef(hostClass_);
    hostClass_ = nullptr;
    // Forgetting the reported names lets a newly bound class have its own missing methods logged.
    reported_.clear();
}

// Asked for on each call instead of being stored, because a JNIEnv is valid only on its own
// thread. Null tells the caller to use its fallback.
JNIEnv* JniHost::env() {
    if (!vm_ || !hostClass_) return nullptr;
    JNIEnv* e = nullptr;
    jint rc = vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    if (rc == JNI_EDETACHED) {
        // Attached as a daemon so that this thread does not hold up the VM's shutdown.
        if (vm_->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&e), nullptr) != JNI_OK) return nullptr;
    } else if (rc != JNI_OK) {
        return nullptr;
    }
    return e;
}

jmethodID JniHost::find(JNIEnv* e, const char* name, const char* signature) {
    jmethodID method = e->GetStaticMethodID(hostClass_, name, signature);
    if (e->ExceptionCheck() || !method) {
        e->ExceptionClear();
        // insert().second is true only the first time a name is seen. The set is keyed by name
        // alone, so one name looked up with two signatures gives a single log line.
        if (reported_.insert(name).second)
            STAGE_LOG_INFO(kTag, "the host has no static %s %s: using its fallback", name, signature);
        return nullptr;
    }
    return method;
}

void JniHost::callVoid(const char* name) {
    JNIEnv* e = env();
    if (!e) return;
    if (jmethodID m = find(e, name, "()V")) {
        e->CallStaticVoidMethod(hostClass_, m);
        clearException(e, name);
    }
}

void JniHost::callVoidWithText(const char* name, const std::string& text) {
    JNIEnv* e = env();
    if (!e) return;
    jmethodID m = find(e, name, "(Ljava/lang/String;)V");
    if (!m) return;
    jstring arg = toJavaString(e, text);
    // A text that cannot be converted cancels the call; the Java method is not called with null
    // instead.
    if (!arg) return;
    e->CallStaticVoidMethod(hostClass_, m, arg);
    clearException(e, name);
    // Released by hand because a natively attached thread has no return to Java that would free
    // its local references.
    e->DeleteLocalRef(arg);
}

bool JniHost::callBool(const char* name, bool fallback) {
    JNIEnv* e = env();
    if (!e) return fallback;
    jmethodID m = find(e, name, "()Z");
    if (!m) return fallback;
    jboolean answer = e->CallStaticBooleanMethod(hostClass_, m);
    // After a throw the returned value means nothing, so the exception is checked before the
    // answer is used.
    if (clearException(e, name)) return fallback;
    return answer == JNI_TRUE;
}

void JniHost::share() { callVoid("share"); }
void JniHost::comment() { callVoid("comment"); }
void JniHost::showParentsMail() { callVoid("showParentsMail"); }
// The base class's answer is worked out before the Java call, even when it turns out not to be
// needed.
bool JniHost::checkCanSaveImg() { return callBool("checkCanSaveImg", Host::checkCanSaveImg()); }

// Falls back to the base class's path when the method is missing or throws. A Java method that
// returns null is taken as an answer and gives an empty path.
std::string JniHost::getCaptureImgPath() {
    JNIEnv* e = env();
    if (!e) return Host::getCaptureImgPath();
    jmethodID m = find(e, "getCaptureImgPath", "()Ljava/lang/String;");
    if (!m) return Host::getCaptureImgPath();
    auto text = static_cast<jstring>(e->CallStaticObjectMethod(hostClass_, m));
    if (clearException(e, "getCaptureImgPath")) return Host::getCaptureImgPath();
    std::string path = toUtf8(e, text);  // null gives empty
    if (text) e->DeleteLocalRef(text);
    return path;
}

void JniHost::flushCameraEnviroment(const std::string& path) { callVoidWithText("flushCameraEnviroment", path); }
void JniHost::sendEmail(const std::string& path) { callVoidWithText("sendEmail", path); }
void JniHost::ExitGame() { callVoid("ExitGame"); }
void JniHost::hideBannerAD() { callVoid("hideBannerAD"); }
void JniHost::showInterstitialAd() { callVoid("showInterstitialAd"); }
bool JniHost::hasNaiveAd() { return callBool("hasNaiveAd", Host::hasNaiveAd()); }

void JniHost::showNativeAd(int x, int y, int width, int height) {
    JNIEnv* e = env();
    if (!e) return;
    if (jmethodID m = find(e, "showNativeAd", "(IIII)V")) {
        // The call is variadic and converts nothing, so the arguments are cast to the exact type
        // the signature (IIII)V promises.
        e->CallStaticVoidMethod(hostClass_, m, static_cast<jint>(x), static_cast<jint>(y), static_cast<jint>(width),
                                static_cast<jint>(height));
        clearException(e, "showNativeAd");
    }
}

void JniHost::hideNativeAd() { callVoid("hideNativeAd"); }
bool JniHost::hasVideoAd() { return callBool("hasVideoAd", Host::hasVideoAd()); }
void JniHost::playVideo(const std::string& key) { callVoidWithText("playVideo", key); }

}  // namespace jnihost
