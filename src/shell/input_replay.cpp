/*
 * Turns a text file of input lines into SDL events, each tagged with a frame number, and pushes
 * them onto SDL's queue as frames pass. parse rejects the whole input at the first bad line and
 * sorts what it read by frame. queueFor walks the sorted events with a cursor, so each event is
 * pushed once and parsing must come first.
 */
#include "shell/input_replay.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "game/keyboard_state.h"

namespace tessary {

namespace {

// 1..255, or the three buttons by their names.
int buttonByName(const std::string &name) {
    if (name == "left") return SDL_BUTTON_LEFT;
    if (name == "middle") return SDL_BUTTON_MIDDLE;
    if (name == "right") return SDL_BUTTON_RIGHT;
    // std::stoi throws when the name does not start with a number, which is caught below; used
    // counts the characters it read, so "3x" is refused. 0 and negative numbers pass here and are
    // refused by the caller's check for less than 1.
    int number = 0;
    try {
        size_t used = 0;
        number = std::stoi(name, &used);
        if (used != name.size()) return -1;
    } catch (...) {
        return -1;
    }
    return number <= 255 ? number : -1;
}

// Fills event from the words after the kind. It returns false for an unknown kind or a missing or
// unreadable argument, and the caller then reports the whole line.
bool parseEvent(std::istringstream &words, const std::string &kind, SDL_Event &event) {
    int a = 0, b = 0, c = 0;
    std::string name;
    if (kind == "key-down" || kind == "key-up") {
        if (!(words >> name) || (a = keyByName(name)) < 0) return false;
        event.type = kind == "key-down" ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.type = event.type;
        event.key.state = kind == "key-down" ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLKey(a);
        return true;
    }
    if (kind == "mouse-move") {
        if (!(words >> a >> b)) return false;
        event.type = SDL_MOUSEMOTION;
        event.motion.type = SDL_MOUSEMOTION;
        // Clamped to fit the 16-bit fields: -5 becomes 0 and 70000 becomes 65535.
        event.motion.x = Uint16(std::clamp(a, 0, 0xFFFF));
        event.motion.y = Uint16(std::clamp(b, 0, 0xFFFF));
        return true;
    }
    if (kind == "mouse-down" || kind == "mouse-up") {
        if (!(words >> name) || (a = buttonByName(name)) < 1 || !(words >> b >> c)) return false;
        event.type = kind == "mouse-down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.type = event.type;
        event.button.button = Uint8(a);
        event.button.state = kind == "mouse-down" ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = Uint16(std::clamp(b, 0, 0xFFFF));
        event.button.y = Uint16(std::clamp(c, 0, 0xFFFF));
        return true;
    }
    if (kind == "quit") {
        event.type = SDL_QUIT;
        event.quit.type = SDL_QUIT;
        return true;
    }
    return false;
}

}  // namespace

bool InputReplay::parse(std::istream &in, std::string &error) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;
        ReplayEvent replay;
        std::string kind, extra;
        long frame = -1;
        try {
            // A first word that is not a number leaves frame at -1, and the line is reported as
            // unreadable below.
            frame = std::stol(first);
        } catch (...) {}
        if (frame < 0 || !(words >> kind) || !parseEvent(words, kind, replay.event) || (words >> extra)) {
            error = "input line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
        replay.frame = uint32_t(frame);
        events_.push_back(replay);
    }
    // A stable sort, so events of the same frame keep their file order.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ReplayEvent &a, const ReplayEvent &b) { return a.frame < b.frame; });
    return true;
}

bool InputReplay::load(const std::string &path, std::string &error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open input file " + path;
        return false;
    }
    return parse(in, error);
}

bool InputReplay::queueFor(uint32_t frame) {
    bool queued = false;
    // Takes every event up to frame, not only those of it: with events at frames 3, 3 and 5,
    // queueFor(4) pushes both frame-3 events and queueFor(5) pushes the last.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        SDL_Event event = events_[next_++].event;
        SDL_PushEvent(&event);
        queued = true;
    }
    return queued;
}

}  // namespace tessary
