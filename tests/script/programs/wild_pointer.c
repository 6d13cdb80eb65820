/* A store through an unsafe pointer outside script memory is refused with a run-time message; the
   console goes on with the next unit and ends normally. */
*(int *unsafe)0x7fff0000 = 1;
printf("this statement is not reached\n");
