#pragma once
// Reading stored path records: name, dimension, key count, frame count, the editor's settings,
// the keys (48 bytes each) and one trailing byte. The record is the same in both layouts of the
// game file; only the name's layout follows the stored-string state.

#include <SDL/SDL.h>

#include <cstdint>
#include <memory>

#include "actors/motion_path.h"
#include "data/guarded_read_stream.h"

namespace tessary {

constexpr size_t kStoredPathKeySize = 48;

// One record at the stream's position. Null when the record is cut short or claims more keys than
// the stream holds; `in` then carries the reason.
std::unique_ptr<MotionPath> readPath(GuardedReadStream &in);

// The record at an absolute position of `stream`, which is left where it was. Null (with the SDL
// error set) when it cannot be read.
std::unique_ptr<MotionPath> readPathAt(SDL_RWops *stream, uint32_t position);

}  // namespace tessary
