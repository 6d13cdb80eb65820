/* Appends the running actor's x and y to report.txt each run. */
FILE *f = fopen("report.txt", "a");
fprintf(f, "sibling x %g y %g\n", x, y);
fclose(f);
