/* The C library headers that the script engine provides without an include. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
