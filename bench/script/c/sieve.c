/* The plain C build of the sieve benchmark: the same program text, with the C headers. */
#include "prelude.h"
#include "../programs/sieve.c"
