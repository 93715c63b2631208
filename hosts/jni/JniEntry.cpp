// The library's entries: the load entry (native start), the native methods
// of the host activity class and of the surface class.
#include <jni.h>

#include <string>

#include "GameMain.h"
#include "JniHost.h"
#include "JniStrings.h"
#include "JniSurface.h"
#include "Platform/Host.h"
#include "Platform/MavSDK.h"
#include "stage/base/Log.h"

#ifndef PIZZERIA_JNI_ACTIVITY_CLASS
// The #ifndef lets a build pass its own class name. FindClass takes the slashed form, so a dotted
// name would not be found.
#define PIZZERIA_JNI_ACTIVITY_CLASS "org/pizzeria/game/AppActivity"
#endif
#ifndef PIZZERIA_JNI_SURFACE_CLASS
#define PIZZERIA_JNI_SURFACE_CLASS "org/pizzeria/game/GameSurface"
#endif

namespace {

constexpr const char* kTag = "jni";
// Static storage keeps this object at one address while the library is loaded, so the pointer
// handed to Host::set stays valid until JNI_OnUnload takes it back.
jnihost::JniHost gHost;

// ---- the host activity's natives (any thread)

void JNICALL watchVideoComplete(JNIEnv* env, jobject, jint result, jstring key) {
    // A null key arrives as an empty string, because toUtf8 answers empty for null.
    MavSDK::watchVideoComplete(static_cast<int>(result), jnihost::toUtf8(env, key));
}

// Answers a new two-element array, width first and height second. Java receives null when the
// array cannot be allocated; the exception is cleared, so nothing is thrown at the caller.
jfloatArray JNICALL getContentDesignSize(JNIEnv* env, jobject) {
    const stage::Size size = MavSDK::getContentDesignSize();
    jfloatArray pair = env->NewFloatArray(2);
    if (!pair) {
        jnihost::clearException(env, "getContentDesignSize");
        return nullptr;
    }
    const jfloat values[2] = {size.width, size.height};
    env->SetFloatArrayRegion(pair, 0, 2, values);
    return pair;
}

// ---- the surface's natives (the game thread)

jboolean JNICALL surfaceStart(JNIEnv* env, jclass, jint width, jint height, jstring resourceRoot,
                              jstring writableFolder) {
    // A null folder becomes an empty string, which leaves the default for that folder in place.
    return jnihost::surfaceStart(width, height, jnihost::toUtf8(env, resourceRoot),
                                 jnihost::toUtf8(env, writableFolder))
               ? JNI_TRUE
               : JNI_FALSE;
}

jboolean JNICALL surfaceFrame(JNIEnv*, jclass) { return jnihost::surfaceFrame() ? JNI_TRUE : JNI_FALSE; }
void JNICALL surfacePause(JNIEnv*, jclass) { jnihost::surfacePause(); }
void JNICALL surfaceResume(JNIEnv*, jclass) { jnihost::surfaceResume(); }

// The phase number goes through unchecked here; jnihost::surfaceTouch maps it and drops unknown
// values.
void JNICALL surfaceTouch(JNIEnv*, jclass, jint phase, jint id, jfloat x, jfloat y) {
    jnihost::surfaceTouch(phase, id, x, y);
}

void JNICALL surfaceBackKey(JNIEnv*, jclass) { jnihost::surfaceBackKey(); }

// Registers each method on its own, so a class lacking one still gets the others.
int registerEach(JNIEnv* env, jclass cls, const char* className, const JNINativeMethod* methods, int count) {
    int done = 0;
    for (int i = 0; i < count; ++i) {
        // A method the class does not declare leaves a NoSuchMethodError pending. It has to be
        // cleared before the next round, since RegisterNatives may not be called with an exception
        // pending. With six entries and one undeclared, the loop still registers the other five
        // and returns 5.
        if (env->RegisterNatives(cls, &methods[i], 1) == JNI_OK && !env->ExceptionCheck()) {
            ++done;
            continue;
        }
        env->ExceptionClear();
        STAGE_LOG_WARN(kTag, "%s declares no native %s %s", className, methods[i].name, methods[i].signature);
    }
    return done;
}

// Gives a local reference that the caller deletes, or null with the exception cleared.
jclass findClass(JNIEnv* env, const char* name) {
    jclass cls = env->FindClass(name);
    if (!cls || env->ExceptionCheck()) {
        env->ExceptionClear();
        STAGE_LOG_WARN(kTag, "class %s not found", name);
        return nullptr;
    }
    return cls;
}

}  // namespace

// Runs on the thread that loads the library. The order matters: strings are bound first because
// natives and host calls convert texts, then the natives are registered and gHost is bound, and
// the game's native start comes last. A missing class or method is only logged; the sole failure
// that refuses the load is having no JNIEnv.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    if (!jnihost::bindStrings(env)) STAGE_LOG_ERROR(kTag, "java.lang.String is not usable; texts reach the host empty");

    // Each signature must agree with the C++ parameter list by hand, since the cast to void* drops
    // the type check. For example (ILjava/lang/String;)V stands for jint and jstring with no
    // result, after the implicit env and object.
    static const JNINativeMethod activityNatives[] = {
        {const_cast<char*>("watchVideoComplete"), const_cast<char*>("(ILjava/lang/String;)V"),
         reinterpret_cast<void*>(watchVideoComplete)},
        {const_cast<char*>("getContentDesignSize"), const_cast<char*>("()[F"),
         reinterpret_cast<void*>(getContentDesignSize)},
    };
    static const JNINativeMethod surfaceNatives[] = {
        {const_cast<char*>("start"), const_cast<char*>("(IILjava/lang/String;Ljava/lang/String;)Z"),
         reinterpret_cast<void*>(surfaceStart)},
        {const_cast<char*>("frame"), const_cast<char*>("()Z"), reinterpret_cast<void*>(surfaceFrame)},
        {const_cast<char*>("pause"), const_cast<char*>("()V"), reinterpret_cast<void*>(surfacePause)},
        {const_cast<char*>("resume"), const_cast<char*>("()V"), reinterpret_cast<void*>(surfaceResume)},
        {const_cast<char*>("touch"), const_cast<char*>("(IIFF)V"), reinterpret_cast<void*>(surfaceTouch)},
        {const_cast<char*>("backKey"), const_cast<char*>("()V"), reinterpret_cast<void*>(surfaceBackKey)},
    };

    jclass activity = findClass(env, PIZZERIA_JNI_ACTIVITY_CLASS);
    if (activity) {
        // The count is written out here, so it must follow the number of rows in activityNatives.
        registerEach(env, activity, PIZZERIA_JNI_ACTIVITY_CLASS, activityNatives, 2);
        gHost.bind(vm, env, activity);
        env->DeleteLocalRef(activity);
    } else {
        gHost.bind(vm, env, nullptr);  // every host call answers its fallback
    }
    if (jclass surface = findClass(env, PIZZERIA_JNI_SURFACE_CLASS)) {
        registerEach(env, surface, PIZZERIA_JNI_SURFACE_CLASS, surfaceNatives,
                     static_cast<int>(sizeof surfaceNatives / sizeof surfaceNatives[0]));
        env->DeleteLocalRef(surface);
    }

    // Installed before gameNativeStart, so code run by the native start already finds this host.
    Host::set(&gHost);
    gameNativeStart();
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    // Without an env the cleanup still runs, but only forgets its handles, as deleting a global
    // reference needs an env.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) env = nullptr;
    // Another host may have been installed since; only our own pointer is withdrawn.
    if (Host::get() == &gHost) Host::set(nullptr);
    gHost.unbind(env);
    if (env) jnihost::unbindStrings(env);
}
