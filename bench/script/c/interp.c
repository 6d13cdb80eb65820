/* The plain C build of the interp benchmark: the same program text, with the C headers. */
#include "prelude.h"
#include "../programs/interp.c"
