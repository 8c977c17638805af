// The desktop links Debian's libstb, which holds the implementations; the web build compiles
// the one it uses from the same header.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
