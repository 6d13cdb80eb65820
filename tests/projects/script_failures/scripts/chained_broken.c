/* Appends its own marker line to report.txt whenever it runs. */
FILE *f = fopen("report.txt", "a");
fprintf(f, "chained after broken\n");
fclose(f);
