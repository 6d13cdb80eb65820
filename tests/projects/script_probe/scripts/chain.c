/* Appends this actor's clone name and x to report.txt each run. */
FILE *f = fopen("report.txt", "a");
fprintf(f, "chain %s %g\n", clonename, x);
fclose(f);
