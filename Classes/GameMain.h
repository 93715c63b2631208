#pragma once
// The game's native start: the host calls gameNativeStart() once when it
// loads the library (the JNI host from its load entry). It creates the one
// application object and keeps it until the library is unloaded. A second
// call (an activity recreated while the library stays loaded) keeps the live
// object and creates nothing.
class AppDelegate;

void gameNativeStart();
// The application object, or null before gameNativeStart().
AppDelegate* gameApplication();
