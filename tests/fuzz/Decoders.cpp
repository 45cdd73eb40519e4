// The engine takes stb_image and tinyobjloader from Debian's shared libraries, which carry
// no coverage hooks or sanitizer checks. The fuzz build compiles them from the same headers here; the
// targets that link this take these definitions in place of the shared libraries', so the fuzzer sees
// into the decoders and a fault inside them is caught where it happens.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>
