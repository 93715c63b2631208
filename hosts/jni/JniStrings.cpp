/*
 * Converts texts between UTF-8 bytes and Java strings by way of a Java byte array, using String's
 * own constructor and getBytes. bindStrings() caches the class, the two methods and the charset
 * name that both conversions share, and a null gStringClass marks the unbound state in which they
 * give null or empty. Failures end in clearException(), so callers can go on making JNI calls.
 */
#include "JniStrings.h"

#include "stage/base/Log.h"

namespace jnihost {
namespace {

constexpr const char* kTag = "jni";

jclass gStringClass = nullptr;         // global reference
jmethodID gStringFromBytes = nullptr;  // String(byte[], String)
jmethodID gStringGetBytes = nullptr;   // byte[] getBytes(String)
jstring gUtf8Name = nullptr;           // global reference to "UTF-8"

}  // namespace

bool clearException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    STAGE_LOG_WARN(kTag, "%s: Java exception cleared", what);
    return true;
}

// A repeated call returns true at once. Each lookup runs only if the one before left no exception,
// because JNI lookups may not be made with one pending; a failure part way undoes everything
// through unbindStrings.
bool bindStrings(JNIEnv* env) {
    if (gStringClass) return true;
    jclass local = env->FindClass("java/lang/String");
    if (!local) {
        clearException(env, "java.lang.String");
        return false;
    }
    // FindClass gives a local reference that dies when the native call returns, so a global one is
    // kept for later calls and other threads.
    gStringClass = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    gStringFromBytes = env->GetMethodID(gStringClass, "<init>", "([BLjava/lang/String;)V");
    if (!clearException(env, "String(byte[], String)"))
        gStringGetBytes = env->GetMethodID(gStringClass, "getBytes", "(Ljava/lang/String;)[B");
    jstring name = nullptr;
    if (!clearException(env, "String.getBytes(String)")) name = env->NewStringUTF("UTF-8");
    if (clearException(env, "the name UTF-8") || !gStringFromBytes || !gStringGetBytes || !name) {
        unbindStrings(env);
        return false;
    }
    gUtf8Name = static_cast<jstring>(env->NewGlobalRef(name));
    env->DeleteLocalRef(name);
    return true;
}

// Copes with a half-finished bind, as each reference is tested before it is deleted. Needs a valid
// env when there is something to delete.
void unbindStrings(JNIEnv* env) {
    if (gUtf8Name) env->DeleteGlobalRef(gUtf8Name);
    if (gStringClass) env->DeleteGlobalRef(gStringClass);
    gUtf8Name = nullptr;
    gStringClass = nullptr;
    gStringFromBytes = gStringGetBytes = nullptr;
}

// NewStringUTF would expect JNI's modified UTF-8, which encodes characters beyond U+FFFF
// differently. The byte array takes standard UTF-8: a two-byte "é" becomes a byte[2] and then a
// string of one char.
jstring toJavaString(JNIEnv* env, const std::string& utf8) {
    if (!gStringClass) return nullptr;
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(utf8.size()));
    if (!bytes) {
        clearException(env, "text to Java");
        return nullptr;
    }
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(utf8.size()), reinterpret_cast<const jbyte*>(utf8.data()));
    auto text = static_cast<jstring>(env->NewObject(gStringClass, gStringFromBytes, bytes, gUtf8Name));
    env->DeleteLocalRef(bytes);
    if (clearException(env, "text to Java")) return nullptr;
    return text;
}

std::string toUtf8(JNIEnv* env, jstring text) {
    if (!text || !gStringClass) return {};
    auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(text, gStringGetBytes, gUtf8Name));
    if (clearException(env, "text from Java") || !bytes) return {};
    // Sized by the array's byte count, not the string's char count, so multi-byte characters fit
    // and embedded zero bytes are kept.
    std::string out(static_cast<size_t>(env->GetArrayLength(bytes)), '\0');
    env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(out.size()), reinterpret_cast<jbyte*>(out.data()));
    env->DeleteLocalRef(bytes);
    if (clearException(env, "text from Java")) return {};
    return out;
}

}  // namespace jnihost
