/* Appends its one line to report.txt each time it runs. */
FILE *f = fopen("report.txt", "a");
fprintf(f, "chained after always\n");
fclose(f);
