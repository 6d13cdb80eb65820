/* The plain C build of the strings benchmark: the same program text, with the C headers. */
#include "prelude.h"
#include "../programs/strings.c"
