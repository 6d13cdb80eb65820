/* The plain C build of the sort benchmark: the same program text, with the C headers. */
#include "prelude.h"
#include "../programs/sort.c"
