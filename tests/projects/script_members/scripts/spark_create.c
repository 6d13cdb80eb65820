/* Logs Spark's place and its creator's score, then shifts Spark five pixels right. */
FILE *f = fopen("report.txt", "a");
fprintf(f, "spark %s x %g y %g creator %s score %g\n", clonename, x, y, creator.name, creator.score);
x = x + 5;
fclose(f);
