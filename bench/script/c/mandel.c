/* The plain C build of the mandel benchmark: the same program text, with the C headers. */
#include "prelude.h"
#include "../programs/mandel.c"
