/*
 * Makes random 16-byte identities and converts them to and from 36-character text. ToString and
 * TryParse share one layout, with dashes before bytes 4, 6, 8 and 10, so text from one reads back
 * as the same bytes.
 */
#include "engine/Core/Guid.h"

#include <mutex>
#include <random>

#include <fmt/format.h>

namespace engine {

Guid Guid::NewGuid() {
    static std::mutex lock;
    static std::mt19937_64 generator{std::random_device{}() ^ (static_cast<uint64_t>(std::random_device{}()) << 32)};
    Guid g;
    std::lock_guard guard(lock);
    do {
        for (int i = 0; i < 16; i += 8) {
            uint64_t r = generator();
            for (int k = 0; k < 8; ++k) g.bytes[i + k] = static_cast<uint8_t>(r >> (8 * k));
        }
        // Bytes 6 and 8 carry the version and variant bits and the rest stays random: 0xAB in byte
        // 6 becomes 0x4B, and 0xFF in byte 8 becomes 0xBF.
        g.bytes[6] = static_cast<uint8_t>((g.bytes[6] & 0x0F) | 0x40);
        g.bytes[8] = static_cast<uint8_t>((g.bytes[8] & 0x3F) | 0x80);
    } while (g.IsEmpty());
    return g;
}

bool Guid::IsEmpty() const {
    for (uint8_t b : bytes)
        if (b) return false;
    return true;
}

std::string Guid::ToString() const {
    std::string s;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        s += fmt::format("{:02x}", bytes[i]);
    }
    return s;
}

bool Guid::TryParse(std::string_view text, Guid& out) {
    if (text.size() != 36) return false;
    Guid g;
    int nibbles = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
            continue;
        }
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else return false;
        // Each digit shifts the one before it up, so '3' then 'f' gives 0x03, then 0x3F.
        g.bytes[nibbles / 2] = static_cast<uint8_t>((g.bytes[nibbles / 2] << 4) | v);
        ++nibbles;
    }
    out = g;
    return true;
}

}  // namespace engine
