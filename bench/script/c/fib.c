/* The plain C build of the fib benchmark: the same program text, with the C headers. */
#include "prelude.h"
#include "../programs/fib.c"
