// Stands in for time(), CTime and GetTickCount. Differs: both clocks can be driven by tests, and
// CTime::Format returns plain ASCII (the caption and the print-out take narrow text).
#include "platform/clock.h"
#include "platform/host.h"

#include <chrono>
#include <clocale>
#include <locale.h>
#include <time.h>
#include <vector>

namespace platform {
namespace {

DrivenClock* g_driven = nullptr;
constexpr int64_t kNsPerMs = 1'000'000;

// With a driven clock: both clocks move on by ns, whole milliseconds carried out of subMs.
void AdvanceDriven(int64_t ns) {
    const int64_t total = g_driven->subMs + ns;
    g_driven->wallMs += total / kNsPerMs;
    g_driven->monotonicMs += total / kNsPerMs;
    g_driven->subMs = total % kNsPerMs;
}

// Base letters of U+00C0..U+00FF and U+0100..U+017F; the few that become two letters are below.
constexpr std::string_view kLatin1 = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
constexpr std::string_view kLatinExtA = "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlL"
                                        "lLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

// The ASCII spelling of one code point, or null.
const char* AsciiOf(char32_t c, char (&one)[2]) {
    switch (c) {
    case 0xC6: return "AE";
    case 0xE6: return "ae";
    case 0xDE: return "Th";
    case 0xFE: return "th";
    case 0xDF: return "ss";
    case 0x152: return "OE";
    case 0x153: return "oe";
    case 0xA0: case 0x2009: case 0x202F: return " ";   // the spaces some locales put in dates
    default: break;
    }
    if (c < 0x80) one[0] = char(c);
    else if (c >= 0xC0 && c <= 0xFF) one[0] = kLatin1[c - 0xC0];
    else if (c >= 0x100 && c <= 0x17F) one[0] = kLatinExtA[c - 0x100];
    else return nullptr;
    one[1] = 0;
    return one;
}

// Reads one UTF-8 code point at text[i]; false if the bytes there are not UTF-8.
bool NextCodePoint(std::string_view text, size_t& i, char32_t& c) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    int extra = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + size_t(extra) >= text.size()) return false;
    c = extra == 0 ? b0 : b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[i + size_t(k)]);
        if ((b & 0xC0) != 0x80) return false;
        c = (c << 6) | (b & 0x3F);
    }
    i += size_t(extra) + 1;
    return true;
}

std::string FormatIn(locale_t loc, const char* format, const std::tm& tm) {
    if (!*format) return {};
    std::vector<char> buf(128);
    for (;;) {
        size_t n = loc ? strftime_l(buf.data(), buf.size(), format, &tm, loc)
                       : std::strftime(buf.data(), buf.size(), format, &tm);
        if (n > 0 || buf.size() >= 4096) return std::string(buf.data(), n);
        buf.resize(buf.size() * 2);   // 0 means "did not fit" (or an empty result)
    }
}

// The date and time names follow the user's locale, read from the environment into a locale
// object of its own: the process's locale is never changed here, as other threads run by now.
locale_t UserTimeLocale() {
    static const locale_t user = newlocale(LC_TIME_MASK, "", nullptr);
    return user;
}

} // namespace

bool ToAsciiText(std::string_view text, std::string& ascii) {
    ascii.clear();
    for (size_t i = 0; i < text.size();) {
        char32_t c = 0;
        char one[2];
        if (!NextCodePoint(text, i, c)) return false;
        const char* spelled = AsciiOf(c, one);
        if (!spelled) return false;
        ascii += spelled;
    }
    return true;
}

void UseDrivenClock(DrivenClock* clock) { g_driven = clock; }
DrivenClock* CurrentDrivenClock() { return g_driven; }

int64_t WallClockMs() {
    if (!g_driven) {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    const int64_t now = g_driven->wallMs;
    g_driven->wallMs += g_driven->advancePerReadMs;
    g_driven->monotonicMs += g_driven->advancePerReadMs;
    return now;
}

int64_t MonotonicMs() {
    if (g_driven) return g_driven->monotonicMs;
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t MonotonicNs() {
    if (g_driven) return g_driven->monotonicMs * kNsPerMs + g_driven->subMs;
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// The real clock's pauses are the host's (Host::PauseUntil), on the clock MonotonicNs reads.
void SleepMs(int64_t ms) {
    if (ms <= 0) return;
    if (g_driven) return AdvanceDriven(ms * kNsPerMs);
    TheHost().PauseUntil(MonotonicNs() + ms * kNsPerMs);
}

void SleepUntilMonotonicNs(int64_t deadlineNs) {
    if (g_driven) {
        if (const int64_t left = deadlineNs - MonotonicNs(); left > 0) AdvanceDriven(left);
        return;
    }
    TheHost().PauseUntil(deadlineNs);
}

} // namespace platform

CTime CTime::GetCurrentTime() {
    const int64_t ms = platform::WallClockMs();
    return CTime(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));   // whole seconds, rounded down
}

CString CTime::Format(const char* pFormat) const {
    std::tm tm{};
    const std::time_t t = static_cast<std::time_t>(m_time);
    if (!pFormat || !localtime_r(&t, &tm)) return CString();
    std::string ascii;
    if (platform::ToAsciiText(platform::FormatIn(platform::UserTimeLocale(), pFormat, tm), ascii)) return CString(ascii);
    // A locale whose names have no ASCII spelling: the C locale's names instead of question
    // marks; what is still not ASCII after that came from the format itself.
    locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    std::string plain = platform::FormatIn(c, pFormat, tm);
    if (c) freelocale(c);
    for (char& ch : plain)
        if (static_cast<unsigned char>(ch) >= 0x80) ch = '?';
    return CString(plain);
}

DWORD GetTickCount() { return static_cast<DWORD>(platform::MonotonicMs()); }
