#pragma once
// Bounds of every URL transfer, shared by all calls; tests shorten them.

#include <cstdint>
#include <functional>
#include <string>

struct URLSettings {
    static inline int connectTimeoutMs = 20000;
    // Longest time without a byte from the peer.
    static inline int silenceTimeoutMs = 60000;
    static inline uint64_t maxBodyBytes = uint64_t{2} << 30;
    // Longest status or reply line accepted from a server.
    static inline unsigned maxReplyLine = 8192;
    // Certificates trusted for HTTPS besides the system's; "" for none.
    static inline std::string caFile;
    // Runs at least every 100 ms while a transfer waits; throws (a
    // CURLException) to cancel it.
    static inline std::function<void()> waitHook;
};
