// Every frame: the frame counter and the x written back by the run before.
FILE *f = fopen("report.txt", "a");
fprintf(f, "probe frame %d x %g\n", frame, x);
x = x + 1;
fclose(f);
