/*
 * Keeps one pointer to the current host; a host that is destroyed while current clears it, so
 * calls reach the fallback.
 */
#include "Platform/Host.h"

namespace {

Host* gHost = nullptr;

Host& fallbackHost() {
    static Host host;  // answers every fallback
    return host;
}

}  // namespace

Host::~Host() {
    if (gHost == this) gHost = nullptr;
}

Host* Host::get() { return gHost ? gHost : &fallbackHost(); }

Host* Host::set(Host* host) {
    Host* previous = gHost;
    // The fallback is stored as null, so installing what get() returned works in both cases.
    gHost = host == &fallbackHost() ? nullptr : host;
    return previous;
}
