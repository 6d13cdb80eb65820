/* The plain C build of the fib27 benchmark: the same program text, with the C headers. */
#include "prelude.h"
#include "../programs/fib27.c"
