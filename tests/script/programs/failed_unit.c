/* The unit before this one declared a variable, a function and a struct, then failed: none of them
   is left behind. */
leftover = 2;
helper();
struct Shape s;
