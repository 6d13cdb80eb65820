#include <SDL/SDL_mixer.h>

#include <sys/stat.h>
#include <cstdlib>

#include "sound/mixer_sound_system.h"

namespace tessary {

namespace {

// Where Debian's General MIDI soundfont packages put their fonts; the first present one is used.
constexpr const char *kSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
};

bool isFile(const char *path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

void chooseMidiSoundFont() {
    // Some builds of SDL_mixer read only their own default, so a font named by the user is passed on.
    const char *named = std::getenv("SDL_SOUNDFONTS");
    if (named && *named) {
        Mix_SetSoundFonts(named);
        return;
    }
    for (const char *font : kSoundFonts) {
        if (!isFile(font)) continue;
        Mix_SetSoundFonts(font);
        return;
    }
}

}  // namespace tessary
