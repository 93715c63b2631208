#pragma once
// The host activity's static methods over JNI.
//
// Each call looks its method up by name and signature on the activity class
// (the host may add or lack methods at will). A lookup that fails, or a call
// that throws, clears the pending Java exception and answers the method's
// fallback, so the next JNI call is safe. A missing method is logged once.
// Called on the game thread; a thread the VM does not know is attached.
#include <jni.h>

#include <set>
#include <string>

#include "Platform/Host.h"

namespace jnihost {

class JniHost : public Host {
public:
    // `hostClass`: the activity class (a global reference is kept), or null
    // when it could not be found: every call then answers its fallback.
    bool bind(JavaVM* vm, JNIEnv* env, jclass hostClass);
    void unbind(JNIEnv* env);

    void share() override;
    void comment() override;
    void showParentsMail() override;
    bool checkCanSaveImg() override;
    std::string getCaptureImgPath() override;
    void flushCameraEnviroment(const std::string& path) override;
    void sendEmail(const std::string& path) override;
    void ExitGame() override;
    void hideBannerAD() override;
    void showInterstitialAd() override;
    bool hasNaiveAd() override;
    void showNativeAd(int x, int y, int width, int height) override;
    void hideNativeAd() override;
    bool hasVideoAd() override;
    void playVideo(const std::string& key) override;

private:
    JNIEnv* env();
    // The static method, or null (exception cleared) when the class lacks it.
    jmethodID find(JNIEnv* env, const char* name, const char* signature);
    void callVoid(const char* name);
    void callVoidWithText(const char* name, const std::string& text);
    bool callBool(const char* name, bool fallback);

    JavaVM* vm_ = nullptr;
    jclass hostClass_ = nullptr;  // global reference
    std::set<std::string> reported_;
};

}  // namespace jnihost
