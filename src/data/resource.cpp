/*
 * Maps a resource kind to its type name through static strings built once, so the returned
 * reference stays valid; unknown kinds get the default-constructed name.
 */
#include "data/resource.h"

namespace tessary {

const RtString &resourceTypeName(uint32_t kind) {
    static const RtString sprite("Sprite"), canvas("Canvas"), font("Font"), textData("TextData"),
        binaryData("BinaryData"), none;
    switch (kind) {
    case ResourceKindSprite: return sprite;
    case ResourceKindCanvas: return canvas;
    case ResourceKindFont: return font;
    case ResourceKindTextData: return textData;
    case ResourceKindBinaryData: return binaryData;
    default: return none;
    }
}

}  // namespace tessary
