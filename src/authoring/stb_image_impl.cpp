// The one place the PNG decoder of the writers is compiled.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
