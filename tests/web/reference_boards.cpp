// The browser tests' reference: plays one whole game on the headless host from a known seed and
// writes what the browser edition must show at each step. The headless host draws every pixel
// as the desktop does outside text (the hosts' agreement test holds it to that) and its text
// with the same engine and faces as the browser host, so the browser's canvas must equal these
// pictures everywhere except where real time shows: the running countdown's digits, and the
// frame a demonstration spin rests on.
//
// Usage: reference_boards SEED WIDTH HEIGHT OUTDIR [first|keys]   (first: the first board only;
// keys: the same game played with the keys alone)
// Writes OUTDIR/<step>.ppm for each step and OUTDIR/script.json: the client size, the countdown
// digits' and the wheel's rectangles, each step's click (client pixel, or none), whether the
// countdown must have run out before it, the parts that follow real time on the page (the
// running countdown's digits, the wheel where a demonstration spin left it), the sounds asked
// for during it (resource numbers), with each sound's length in the browser voice's samples and
// a hash of them, and the words a screen reader was told during it. Played with keys, each step's click is the
// keys that stand for it instead (as the browser test presses them: "ArrowLeft", "Enter",
// "Space", or one character): the cursor moved to the control under the click and pressed, or
// the control's own character.
#include "app/vespol_app.h"
#include "game/vespol_view.h"
#include "harness/game_fixture.h"
#include "hosts/headless/headless_host.h"
#include "platform/accessibility.h"
#include "platform/host.h"
#include "platform/resources.h"
#include "platform/sound.h"
#include "platform/wave_decode.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// A wild card is the deck's card of value 0.
bool IsWild(int card) { return g_nCardValue[card] == 0; }

struct Step {
    std::string name;
    std::optional<POINT> click;
    bool afterTimeUp = false; // taken once the countdown has run out
    std::vector<RECT> skip;   // parts that follow real time on the page: left out there
    std::vector<int> sounds;
    std::vector<std::string> keys;   // played with keys: what stands for the click
    std::vector<std::string> said;
    std::vector<std::string> parts;   // the board's parts as a screen reader finds them
    std::string focus;                // the one under the keyboard's cursor
    RECT focusRect{};
};

class Player {
public:
    Player(unsigned seed, SIZE client, std::string out, bool keys) : m_out(std::move(out)), m_keys(keys) {
        m_fixture.Clock().wallMs = int64_t(seed) * 1000;   // the game seeds its deal from time()
        m_fixture.Clock().advancePerReadMs = 250;
        if (!m_fixture.Start(m_app, client)) Fail("the game did not start");
        m_view = dynamic_cast<CVespolView*>(m_fixture.View());
        if (!m_view) Fail("no game view");
        m_client = client;
        Record("setup", std::nullopt);
    }

    CVespolView& View() { return *m_view; }

    // A point inside deck slot k (0..39) and inside box b (1..18) of the value strip.
    POINT Slot(int k) const { return POINT{m_view->m_nDeckLeft + 16 * k + 3, m_view->m_nDeckTop + 60}; }
    POINT Box(int b) const { return POINT{m_view->m_rcWildStrip.left + 38 * (b - 1) + 10, m_view->m_rcWildStrip.top + 5}; }

    // A full slot whose card is (or is not) wild; -1 if none.
    int FullSlot(bool wild) const {
        for (int k = 0; k < 40; ++k)
            if (m_view->m_bSlotFull[k] && IsWild(m_view->m_nDeckOrder[k]) == wild) return k;
        return -1;
    }

    // The click at p, or with keys `keys` (none: the cursor moved to the control under p, and
    // Enter or, with `space`, Space).
    void Click(const std::string& name, POINT p, bool afterTimeUp = false, std::vector<std::string> keys = {},
               bool space = false) {
        if (!m_keys) {
            m_fixture.Click(p.x, p.y);
            keys.clear();
        } else {
            // Sent as they are chosen: where the cursor goes depends on where it is.
            std::vector<std::string> sent = m_asked;
            for (const std::string& k : m_asked) Send(k);
            m_asked.clear();
            if (keys.empty()) {
                if (const std::string id = ControlAt(p); !id.empty())
                    for (const std::string& k : MoveTo(id)) sent.push_back(k);
                keys.push_back(space ? "Space" : "Enter");
            }
            for (const std::string& k : keys) Send(k);
            sent.insert(sent.end(), keys.begin(), keys.end());
            keys = std::move(sent);
        }
        // After a first pick or a first wild value the click-rate guard refuses every click
        // until the countdown has moved on a tick.
        const bool guarded = m_view->m_bTimerRunning && m_view->m_nCountdownAtPick - m_view->m_nCountdown < 1;
        if (guarded) m_fixture.Tick();
        Record(name, p, afterTimeUp, keys);
    }

    // Keys said to the board before the next step's own (a question that changes no picture).
    void Ask(const std::string& key) { m_asked.push_back(key); }

    // Lets the countdown run out (it stands at a hand boundary).
    void RunOut() {
        for (int i = 0; i < 100000 && !m_view->m_bTimeUp; ++i)
            if (!m_fixture.Tick()) Fail("the countdown stopped before it ran out");
        if (!m_view->m_bTimeUp) Fail("the countdown did not run out");
    }

    void Write() const {
        std::string json = "{\"client\":[" + std::to_string(m_client.cx) + "," + std::to_string(m_client.cy) + "]";
        json += ",\"countdown\":" + Rect(m_view->m_rcCountdownText) + ",\"wheel\":" + Rect(m_view->m_rcWheel);
        std::map<int, size_t> samples;
        json += ",\"steps\":[";
        for (size_t i = 0; i < m_steps.size(); ++i) {
            const Step& s = m_steps[i];
            json += (i ? "," : "") + std::string("{\"name\":\"") + s.name + "\",\"click\":" +
                    (s.click ? "[" + std::to_string(s.click->x) + "," + std::to_string(s.click->y) + "]" : "null") +
                    ",\"afterTimeUp\":" + (s.afterTimeUp ? "true" : "false") +
                    ",\"skip\":[";
            for (size_t k = 0; k < s.skip.size(); ++k) json += (k ? "," : "") + Rect(s.skip[k]);
            json += "],\"sounds\":[";
            for (size_t k = 0; k < s.sounds.size(); ++k) {
                json += (k ? "," : "") + std::to_string(s.sounds[k]);
                samples[s.sounds[k]] = Samples(s.sounds[k]).size();
            }
            json += "],\"keys\":" + Strings(s.keys) + ",\"said\":" + Strings(s.said) + ",\"parts\":" +
                    Strings(s.parts) + ",\"focus\":" + Strings({s.focus}) + ",\"focusRect\":" + Rect(s.focusRect) + "}";
        }
        json += "],\"samples\":{";
        bool first = true;
        for (const auto& [id, count] : samples) {
            json += (first ? "\"" : ",\"") + std::to_string(id) + "\":" + std::to_string(count);
            first = false;
        }
        json += "},\"sampleHashes\":{";
        first = true;
        for (const auto& entry : samples) {
            json += (first ? "\"" : ",\"") + std::to_string(entry.first) + "\":" + std::to_string(SamplesHash(Samples(entry.first)));
            first = false;
        }
        json += "}}\n";
        std::ofstream(m_out + "/script.json") << json;
    }

    [[noreturn]] static void Fail(const std::string& why) {
        std::fprintf(stderr, "reference_boards: %s\n", why.c_str());
        std::exit(1);
    }

private:
    void Record(const std::string& name, std::optional<POINT> click, bool afterTimeUp = false,
                std::vector<std::string> keys = {}) {
        Step step;
        step.name = name;
        step.click = click;
        step.afterTimeUp = afterTimeUp;
        step.keys = std::move(keys);
        // The running countdown's digits; and the wheel after a demonstration spin on the set-up
        // screen, which comes to rest where the real clock let it turn to.
        if (m_view->m_bTimerRunning) step.skip.push_back(m_view->m_rcCountdownText);
        m_demoSpun = m_view->m_nPhase == 0 && (m_demoSpun || name.starts_with("speed_"));
        if (m_demoSpun) step.skip.push_back(m_view->m_rcWheel);
        const std::vector<int> all = m_fixture.SoundNumbers();
        step.sounds.assign(all.begin() + long(m_soundsSeen), all.end());
        m_soundsSeen = all.size();
        const std::vector<std::string>& said = platform::headless::Said();
        step.said.assign(said.begin() + long(m_saidSeen), said.end());
        m_saidSeen = said.size();
        // Each part shown as "name: value" (the value alone for a line of text, the name alone
        // for a control); "name: *" where the page shows real time (the running countdown).
        if (const platform::AccessibleDescription* d = platform::LastDescription(m_view)) {
            for (const platform::AccessiblePart& part : d->parts) {
                const std::string text = part.value.empty()  ? (part.pressable ? part.name : "")
                                         : part.name.empty() ? part.value
                                                             : part.name + ": " + part.value;
                const bool realTime = std::any_of(step.skip.begin(), step.skip.end(), [&](const RECT& r) {
                    return r.left == part.rect.left && r.top == part.rect.top && r.right == part.rect.right &&
                           r.bottom == part.rect.bottom;
                });
                if (!text.empty()) step.parts.push_back(realTime ? part.name + ": *" : text);
                if (part.id == d->focus) {
                    step.focus = text;
                    step.focusRect = part.rect;
                }
            }
        }
        m_steps.push_back(step);
        WritePicture(name);
    }

    void WritePicture(const std::string& name) const {
        const TestImage image = m_fixture.Pixels();
        std::ofstream out(m_out + "/" + name + ".ppm", std::ios::binary);
        out << "P6\n" << image.width() << " " << image.height() << "\n255\n";
        std::vector<char> row(size_t(image.width()) * 3);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const TestRgb p = image.pixel(x, y);
                row[3 * size_t(x)] = char(p >> 16 & 0xFF);
                row[3 * size_t(x) + 1] = char(p >> 8 & 0xFF);
                row[3 * size_t(x) + 2] = char(p & 0xFF);
            }
            out.write(row.data(), std::streamsize(row.size()));
        }
        if (!out) Fail("could not write " + name + ".ppm");
    }

    static std::string Strings(const std::vector<std::string>& list) {
        std::string out = "[";
        for (const std::string& text : list) {
            if (out.size() > 1) out += ",";
            out += "\"";
            for (const char c : text) {
                if (c == '"' || c == '\\') out += '\\';
                out += c;
            }
            out += "\"";
        }
        return out + "]";
    }

    static std::string Rect(const RECT& r) {
        return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom) + "]";
    }

    // The sound's length as the browser's voice plays it (decoded at the voice's rate).
    static std::vector<int16_t> Samples(int id) {
        const platform::ResourceEntry* e = platform::FindResourceEntry("sound", unsigned(id));
        if (!e) Fail("no sound " + std::to_string(id));
        auto decoded = platform::DecodeWaveMono(e->data, e->size, platform::HostVoice::kRate);
        if (!decoded) Fail("sound " + std::to_string(id) + " does not decode");
        return std::move(*decoded);
    }
    // FNV-1a over the samples as 16-bit words: what the page's voice is handed, told apart.
    static uint32_t SamplesHash(const std::vector<int16_t>& samples) {
        uint32_t h = 2166136261u;
        for (const int16_t s : samples) h = (h ^ uint16_t(s)) * 16777619u;
        return h;
    }

    // The pressable part of the board's description under p (the smallest, as a card's strip lies
    // within the board); none where a click presses no control of its own (the row's empty
    // slots, which end a set like its cards).
    std::string ControlAt(POINT p) const {
        const platform::AccessibleDescription* d = platform::LastDescription(m_view);
        if (!d) Fail("the board was not described");
        const platform::AccessiblePart* best = nullptr;
        const auto area = [](const RECT& r) { return long(r.right - r.left) * long(r.bottom - r.top); };
        for (const platform::AccessiblePart& part : d->parts) {
            const RECT& r = part.rect;
            if (part.pressable && p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom &&
                (!best || area(r) < area(best->rect)))
                best = &part;
        }
        return best ? best->id : std::string();
    }

    // The keys that bring the cursor to `id`, sent: Up and Down between rows, Home or End to a
    // row's end, Left and Right along it.
    std::vector<std::string> MoveTo(const std::string& id) {
        std::vector<std::string> keys;
        for (int i = 0; i < 80; ++i) {
            const platform::AccessibleDescription* d = platform::LastDescription(m_view);
            if (d->focus == id) return keys;
            const auto find = [&](const std::string& which) {
                for (const platform::AccessiblePart& part : d->parts)
                    if (part.id == which) return part;
                Fail("no part " + which + " in the description");
            };
            const platform::AccessiblePart here = find(d->focus), there = find(id);
            std::string key;
            if (there.rect.top >= here.rect.bottom) key = "ArrowDown";
            else if (there.rect.bottom <= here.rect.top) key = "ArrowUp";
            else {
                int left = 0, right = 0, between = 0;   // controls of the row to the target's left and right
                for (const platform::AccessiblePart& part : d->parts) {
                    if (!part.pressable || part.rect.top != there.rect.top) continue;
                    left += part.rect.left < there.rect.left;
                    right += part.rect.left > there.rect.left;
                    between += (part.rect.left - here.rect.left) * (part.rect.left - there.rect.left) < 0;
                }
                if (left == 0 && between > 0) key = "Home";
                else if (right == 0 && between > 0) key = "End";
                else key = there.rect.left < here.rect.left ? "ArrowLeft" : "ArrowRight";
            }
            Send(key);
            keys.push_back(key);
        }
        Fail("the cursor did not reach " + id);
    }

    void Send(const std::string& key) {
        static const std::map<std::string, UINT> kVirtual = {
            {"ArrowLeft", VK_LEFT}, {"ArrowRight", VK_RIGHT}, {"ArrowUp", VK_UP}, {"ArrowDown", VK_DOWN},
            {"Home", VK_HOME},      {"End", VK_END},          {"Enter", VK_RETURN}, {"Space", VK_SPACE},
            {"Escape", VK_ESCAPE}};
        if (const auto it = kVirtual.find(key); it != kVirtual.end()) platform::headless::Key(m_view, it->second);
        else if (key.size() == 1) platform::headless::Char(m_view, key[0]);
        else Fail("no key " + key);
        m_fixture.RunUntilIdle();
    }

    CVespolApp m_app;
    GameFixture m_fixture;
    CVespolView* m_view = nullptr;
    SIZE m_client{};
    std::string m_out;
    std::vector<Step> m_steps;
    size_t m_soundsSeen = 0;
    size_t m_saidSeen = 0;
    bool m_demoSpun = false;
    bool m_keys = false;
    std::vector<std::string> m_asked;   // keys for the next step, sent before it
};

// A hand of two numbered cards (with keys, the first pressed with Space).
void PlainHand(Player& p, const std::string& name, bool space) {
    p.Click(name + "_pick", p.Slot(p.FullSlot(false)), false, {}, space);
    p.Click(name + "_done", p.Slot(p.FullSlot(false)));
}

} // namespace

int main(int argc, char** argv) {
    const bool firstOnly = argc == 6 && std::string(argv[5]) == "first";
    const bool keys = argc == 6 && std::string(argv[5]) == "keys";
    if (argc != 5 && !firstOnly && !keys) {
        std::fprintf(stderr, "usage: %s SEED WIDTH HEIGHT OUTDIR [first|keys]\n", argv[0]);
        return 2;
    }
    platform::headless::Install();
    Player p(unsigned(std::strtoul(argv[1], nullptr, 10)), SIZE{std::atoi(argv[2]), std::atoi(argv[3])}, argv[4], keys);
    CVespolView& v = p.View();
    if (firstOnly) {   // only the first board: a refusal screen, say
        p.Write();
        platform::ShutdownSound();
        return 0;
    }

    // The set-up buttons: a faster wheel (and its demonstration spin), then the countdown's
    // start raised and taken back (with keys, by its own characters).
    const auto centre = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    p.Click("speed_up", centre(v.m_rcSpeedUp));
    p.Click("countdown_up", centre(v.m_rcCountdownUp), false, {"+"});
    p.Click("countdown_down", centre(v.m_rcCountdownDown), false, {"-"});
    // Hand 1: the click on the row that starts play is the first pick (slot 0, whatever it
    // holds: the deal is made by that click); a numbered second card.
    p.Click("hand1_pick", p.Slot(0));
    if (v.m_nPhase == 3) p.Click("hand1_value", p.Box(3), false, {"3"});   // a wild card is worth 3
    p.Click("hand1_done", p.Slot(p.FullSlot(false)));
    // Hand 2: a wild first card, given -7 (box 16; with keys, minus taken back with Escape,
    // then minus seven), then a numbered one. Before it, the total score asked for.
    const int wild = p.FullSlot(true);
    if (wild < 0) Player::Fail("no wild card left for the second hand");
    p.Ask("t");
    p.Click("hand2_pick", p.Slot(wild));
    p.Click("hand2_value", p.Box(16), false, {"-", "Escape", "-", "7"});
    p.Click("hand2_done", p.Slot(p.FullSlot(false)));
    // Hands 3 to 7: numbered cards; then the click that ends the set.
    for (int hand = 3; hand <= 7; ++hand) PlainHand(p, "hand" + std::to_string(hand), hand % 2 == 1);
    p.Click("set_end", p.Slot(0));
    // The countdown runs out at the hand boundary; the next click on the row shows the game
    // over picture, and the click after that starts a new game.
    p.RunOut();
    p.Click("game_over", p.Slot(0), true);
    p.Click("new_game", POINT{10, 10});
    if (v.m_nPhase != 0) Player::Fail("the last click did not start a new game");
    p.Write();
    platform::ShutdownSound();
    return 0;
}
