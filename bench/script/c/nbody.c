/* The plain C build of the nbody benchmark: the same program text, with the C headers. */
#include "prelude.h"
#include "../programs/nbody.c"
