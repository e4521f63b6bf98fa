// Stands in for USER's wsprintfA; knowingly differs: no %S, %C, %p or I64 sizes, and a null %s
// prints "(null)" rather than faulting. Integers follow C printf's flag rules (a precision
// disables the 0 flag), so "%04.4i" of -5 is "-0005".
#include "platform/wsprintf.h"

#include <cstdarg>
#include <cstring>
#include <string>

namespace {

constexpr size_t kMaxOutput = 1024;   // wsprintf's buffer limit, terminator included

struct Conversion {
    bool left = false, zero = false, alt = false;
    int width = 0;
    int precision = -1;   // -1: none given
    bool longSize = false;
    char type = 0;
};

// Parses the part of a conversion after '%'; returns where the conversion ends.
const char* ParseConversion(const char* p, Conversion& s) {
    for (;; ++p) {
        if (*p == '-') s.left = true;
        else if (*p == '0') s.zero = true;
        else if (*p == '#') s.alt = true;
        else break;
    }
    while (*p >= '0' && *p <= '9') s.width = s.width * 10 + (*p++ - '0');
    if (*p == '.') {
        s.precision = 0;
        for (++p; *p >= '0' && *p <= '9'; ++p) s.precision = s.precision * 10 + (*p - '0');
    }
    if (*p == 'l' || *p == 'h') s.longSize = (*p++ == 'l');
    s.type = *p;
    return *p ? p + 1 : p;
}

// Digits of a magnitude in base 10 or 16, at least `precision` of them.
std::string Digits(unsigned long magnitude, int base, bool upper, int precision) {
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string d;
    for (; magnitude; magnitude /= unsigned(base)) d.insert(d.begin(), set[magnitude % unsigned(base)]);
    int minDigits = precision < 0 ? 1 : precision;
    if (int(d.size()) < minDigits) d.insert(0, size_t(minDigits - int(d.size())), '0');
    return d;
}

// Pads sign + prefix + digits to the field width: zeros after the prefix, or blanks.
std::string Pad(const std::string& prefix, const std::string& body, const Conversion& s, bool zeroAllowed) {
    int len = int(prefix.size() + body.size());
    if (len >= s.width) return prefix + body;
    std::string fill(size_t(s.width - len), ' ');
    if (s.left) return prefix + body + fill;
    if (s.zero && zeroAllowed) return prefix + std::string(fill.size(), '0') + body;
    return fill + prefix + body;
}

std::string FormatInteger(const Conversion& s, va_list& ap) {
    bool isSigned = s.type == 'd' || s.type == 'i';
    unsigned long magnitude;
    std::string prefix;
    if (isSigned) {
        long v = s.longSize ? va_arg(ap, long) : va_arg(ap, int);
        if (v < 0) prefix = "-";
        magnitude = v < 0 ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    } else {
        magnitude = s.longSize ? va_arg(ap, unsigned long) : va_arg(ap, unsigned int);
    }
    int base = (s.type == 'x' || s.type == 'X') ? 16 : 10;
    if (base == 16 && s.alt && magnitude) prefix = s.type == 'X' ? "0X" : "0x";
    // C: a zero value with precision 0 prints no digits.
    std::string digits = (s.precision == 0 && magnitude == 0) ? "" : Digits(magnitude, base, s.type == 'X', s.precision);
    return Pad(prefix, digits, s, s.precision < 0);
}

std::string FormatString(const Conversion& s, va_list& ap) {
    const char* str = va_arg(ap, const char*);
    std::string body = str ? str : "(null)";
    if (s.precision >= 0 && int(body.size()) > s.precision) body.resize(size_t(s.precision));
    return Pad("", body, s, false);
}

} // namespace

int wsprintfA(char* lpOut, const char* lpFmt, ...) {
    va_list ap;
    va_start(ap, lpFmt);
    std::string out;
    for (const char* p = lpFmt; *p;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        Conversion s;
        p = ParseConversion(p + 1, s);
        switch (s.type) {
        case 'd': case 'i': case 'u': case 'x': case 'X': out += FormatInteger(s, ap); break;
        case 's': out += FormatString(s, ap); break;
        case 'c': out += Pad("", std::string(1, char(va_arg(ap, int))), s, false); break;
        case 0: break;
        default: out += s.type; break;   // "%%" and unknown types print the character itself
        }
    }
    va_end(ap);
    if (out.size() > kMaxOutput - 1) out.resize(kMaxOutput - 1);
    std::memcpy(lpOut, out.c_str(), out.size() + 1);
    return int(out.size());
}
