/* The plain C build of the tree benchmark: the same program text, with the C headers. */
#include "prelude.h"
#include "../programs/tree.c"
