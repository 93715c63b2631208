#pragma once
// Texts between the game (UTF-8 bytes) and Java strings, the way the host
// activity expects them: new String(bytes, "UTF-8") one way and
// getBytes("utf-8") the other. Any thread attached to the VM.
#include <jni.h>

#include <string>

namespace jnihost {

// Caches java.lang.String and its methods; call once with the loading thread's env.
bool bindStrings(JNIEnv* env);
void unbindStrings(JNIEnv* env);

// A new local reference, or null (pending exception cleared) on failure.
jstring toJavaString(JNIEnv* env, const std::string& utf8);
// The string's UTF-8 bytes; empty for null or on failure (exception cleared).
std::string toUtf8(JNIEnv* env, jstring text);

// Clears a pending exception; true when there was one (logged with `what`).
bool clearException(JNIEnv* env, const char* what);

}  // namespace jnihost
