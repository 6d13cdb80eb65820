// The first game's actor variables and global-code macros are gone.
FILE *f = fopen("report.txt", "a");
#ifdef BONUS
fprintf(f, "second sizeof %d BONUS still defined\n", sizeof(Actor));
#else
fprintf(f, "second sizeof %d\n", sizeof(Actor));
#endif
fclose(f);
