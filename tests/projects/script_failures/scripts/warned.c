// The pointer conversion draws a warning, so this script never runs: x stays where it was.
FILE *f = fopen("report.txt", "a");
int *p = &y;
x = 3;
fprintf(f, "warned ran\n");
fclose(f);
