// How a file name is shown in a message: the user's bytes, with what would upset a terminal
// escaped.
#include "PathText.h"

namespace ulvamir {

namespace {

void escapeByte(unsigned char byte, std::string& out) {
    static const char* const kHex = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

// The length of the well-formed UTF-8 sequence at text[at], or 0 when it is not one
// (overlong forms, surrogates and values beyond U+10FFFF are not).
std::size_t sequenceAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else
        return 0;
    if (at + length > text.size())
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

} // namespace

std::string PathText::shown(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t at = 0; at < path.size();) {
        const auto c = static_cast<unsigned char>(path[at]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++at;
            continue;
        }
        if (c < 0x80) {
            switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case 0x1B:
                out += "\\e";
                break;
            default:
                escapeByte(c, out);
            }
            ++at;
            continue;
        }
        const std::size_t length = sequenceAt(path, at);
        if (length == 0) {
            escapeByte(c, out);
            ++at;
            continue;
        }
        // U+0080..U+009F, the C1 controls, are C2 80..C2 9F.
        const bool control = c == 0xC2 && static_cast<unsigned char>(path[at + 1]) <= 0x9F;
        for (std::size_t i = 0; i < length; ++i) {
            if (control)
                escapeByte(static_cast<unsigned char>(path[at + i]), out);
            else
                out += path[at + i];
        }
        at += length;
    }
    return out;
}

} // namespace ulvamir
