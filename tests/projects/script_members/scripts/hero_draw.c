/* Logs each frame Hero's and Enemy's members, calling bump, which adds one to its total. */
FILE *f = fopen("report.txt", "a");
fprintf(f, "frame %d hero x %g score %g label %s enemy score %g hits %d bump %d\n", frame, x, score, label,
        Enemy.score, Enemy.hits, bump(1));
fclose(f);
