/* The plain C build of the sieve1m benchmark: the same program text, with the C headers. */
#include "prelude.h"
#include "../programs/sieve1m.c"
